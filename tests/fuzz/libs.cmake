# The fuzz targets' bodies reach the engine and the game's utilities; their seeds include the
# generated assets. With MARBLE_FUZZ=ON (clang only) each body also becomes a libFuzzer program,
# fuzz_<target>; `./setup.sh fuzz [SECONDS]` builds and runs them.
target_link_libraries(${target} PRIVATE game engine)
add_dependencies(${target} assets)
if(MARBLE_FUZZ)
  foreach(body plist spriteSheet particles settings kivUtility image levelFile)
    string(REGEX REPLACE "([A-Z])" "_\\1" fuzzer ${body})
    string(TOLOWER "fuzz_${fuzzer}" fuzzer)
    # Of the game only its utilities and the track library (level files) are fuzzed: not the whole game library.
    add_executable(${fuzzer} ${dir}/LibFuzzerMain.cpp ${dir}/FuzzTargets.cpp ${CMAKE_SOURCE_DIR}/Classes/host/KivUtility.cpp)
    target_include_directories(${fuzzer} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${fuzzer} PRIVATE MARBLE_FUZZ_BODY=${body})
    target_link_libraries(${fuzzer} PRIVATE track engine)
    target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
    marble_strict(${fuzzer})
  endforeach()
endif()
