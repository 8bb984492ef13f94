target_link_libraries(${target} PRIVATE desktop desktop_host game engine_sdl engine PkgConfig::STB mp3lame)
# The screenshot and command-line tests run the real program.
add_dependencies(${target} marble-chain)
# The system's GL, EGL and D-Bus libraries keep a few kilobytes for the life of any process that
# opens a window; the suppressions name those libraries, the programs they run inherit them.
if(SANITIZE)
  set(test_environment "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endif()
# The install and package tests run cmake --install and cpack over this build.
target_compile_definitions(${target} PRIVATE MARBLE_CMAKE="${CMAKE_COMMAND}" MARBLE_CPACK="${CMAKE_CPACK_COMMAND}"
                                             MARBLE_VERSION="${PROJECT_VERSION}")
