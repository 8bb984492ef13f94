# The fuzz targets' bodies reach the engine and the game's utilities; their seeds include the
# generated assets. With MARBLE_FUZZ=ON (clang only) each body also becomes a libFuzzer program,
# fuzz_<target>; `./setup.sh fuzz [SECONDS]` builds and runs them.
target_link_libraries(${target} PRIVATE game engine)
add_dependencies(${target} assets)
if(MARBLE_FUZZ)
  # The third-party sources are built here with the fuzzer's instrumentation, so it sees inside the
  # picture decoders. stb is only the asset generator's and the screenshots' PNG and JPEG writer,
  # whose shifts UBSan refuses while the assets are made; it stays uninstrumented, as Debian's is.
  if(TARGET marble_stb_implementation)
    target_compile_options(marble_stb_implementation PRIVATE -fno-sanitize=all -fsanitize-coverage=0)
  endif()
  foreach(body plist spriteSheet particles settings kivUtility image levelFile replay)
    string(REGEX REPLACE "([A-Z])" "_\\1" fuzzer ${body})
    string(TOLOWER "fuzz_${fuzzer}" fuzzer)
    # The replay target plays a level: every fuzzer links the game library (the level files are
    # in its track library).
    add_executable(${fuzzer} ${dir}/LibFuzzerMain.cpp ${dir}/FuzzTargets.cpp)
    target_include_directories(${fuzzer} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${fuzzer} PRIVATE MARBLE_FUZZ_BODY=${body})
    target_link_libraries(${fuzzer} PRIVATE game engine)
    target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
    marble_strict(${fuzzer})
  endforeach()
endif()
