target_link_libraries(${target} PRIVATE game engine_sdl engine)
# These tests draw through SDL's GL drivers, which keep a few kilobytes for the life of the process;
# the leak checker would call that ours.
if(SANITIZE)
  set(test_environment "ASAN_OPTIONS=detect_leaks=0")
endif()
