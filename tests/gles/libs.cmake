# The OpenGL ES renderer drawn for real through EGL on Mesa (no display needed), compared with the
# SDL renderer's pictures of the same scenes.
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
target_link_libraries(${target} PRIVATE phonesurface engine_gles engine_sdl game engine PkgConfig::EGL)
# The system's GL drivers keep a few kilobytes for the life of a process that made a context: the
# leak checker leaves only those libraries out (tests/lsan.supp), as for the window tests.
if(SANITIZE)
  set(test_environment "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endif()
