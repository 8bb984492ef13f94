# desktop: the game input test drives a game scene through the program's own input mapping.
target_link_libraries(${target} PRIVATE desktop game engine_sdl engine)
if(SANITIZE) # see tests/desktop/libs.cmake
  set(test_environment "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endif()
