# A stand-in for the Android NDK's toolchain, made from Debian packages, so that the phone build can
# be compile-checked on a machine without the NDK:
#   clang's Android target (aarch64-linux-android21, armv7a-linux-androideabi21), Android's own jni.h
#   and android/log.h, LLVM's libc++ headers, the Khronos GLES2 headers, and the arm64/armhf C
#   library headers in place of bionic's.
# It compiles only: bionic's start files and libraries (libc.so, libc++_static, liblog, libGLESv2)
# are not there, so nothing links. The real phone build is the NDK's, driven by android/app/build.gradle.
#   cmake -S . -B out -DCMAKE_TOOLCHAIN_FILE=cmake/PhoneStandIn.toolchain.cmake -DANDROID_ABI=arm64-v8a
# ANDROID_ABI: arm64-v8a (default) or armeabi-v7a. Like the NDK's toolchain file this sets ANDROID,
# ANDROID_ABI, ANDROID_PLATFORM and ANDROID_STL for the project.
set(ANDROID_ABI arm64-v8a CACHE STRING "arm64-v8a or armeabi-v7a")
set(ANDROID_PLATFORM android-21 CACHE STRING "The lowest Android API level (the app's minSdk)")
set(ANDROID_STL c++_static CACHE STRING "Only c++_static (the app's choice)")
set(ANDROID TRUE)

if(ANDROID_ABI STREQUAL "arm64-v8a")
  set(target aarch64-linux-android21)
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(c_headers /usr/aarch64-linux-gnu/include)
elseif(ANDROID_ABI STREQUAL "armeabi-v7a")
  set(target armv7a-linux-androideabi21)
  set(CMAKE_SYSTEM_PROCESSOR armv7-a)
  set(c_headers /usr/arm-linux-gnueabihf/include)
else()
  message(FATAL_ERROR "the stand-in phone toolchain knows arm64-v8a and armeabi-v7a, not '${ANDROID_ABI}'")
endif()

# Not CMake's own Android platform: that one insists on a real NDK.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_VERSION 21)
find_program(MARBLE_STANDIN_CLANG NAMES clang-14 clang REQUIRED)
find_program(MARBLE_STANDIN_CLANGXX NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_C_COMPILER ${MARBLE_STANDIN_CLANG})
set(CMAKE_CXX_COMPILER ${MARBLE_STANDIN_CLANGXX})
set(CMAKE_C_COMPILER_TARGET ${target})
set(CMAKE_CXX_COMPILER_TARGET ${target})
set(CMAKE_ASM_COMPILER_TARGET ${target})
# No linker: every check compiles to a static library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# The sysroot is a folder of links, made once per build folder; try_compile projects reuse it.
if(NOT MARBLE_STANDIN_SYSROOT)
  set(MARBLE_STANDIN_SYSROOT ${CMAKE_BINARY_DIR}/phone-sysroot)
endif()
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MARBLE_STANDIN_SYSROOT ANDROID_ABI ANDROID_PLATFORM ANDROID_STL)
set(include ${MARBLE_STANDIN_SYSROOT}/usr/include)
if(NOT EXISTS ${include}/jni.h)
  file(MAKE_DIRECTORY ${include}/gnu)
  set(pieces
      ${c_headers}|.
      /usr/include/android/nativehelper/jni.h|jni.h
      /usr/include/android/android/log.h|android/log.h
      /usr/lib/llvm-14/include/c++/v1|c++/v1
      /usr/include/GLES2|GLES2
      /usr/include/KHR|KHR
      # The NDK's sysroot has zlib; its header stands in for it (nothing links).
      /usr/include/zlib.h|zlib.h
      /usr/include/zconf.h|zconf.h)
  foreach(piece ${pieces})
    string(REPLACE "|" ";" piece "${piece}")
    list(GET piece 0 from)
    list(GET piece 1 to)
    if(NOT EXISTS ${from})
      message(FATAL_ERROR "the stand-in phone sysroot needs ${from} (see setup.sh's phone packages)")
    endif()
    if(to STREQUAL ".")
      # The C library headers, one link per entry, so that the Android pieces can sit beside them.
      file(GLOB entries RELATIVE ${from} ${from}/*)
      foreach(entry ${entries})
        if(NOT entry STREQUAL "gnu")
          file(CREATE_LINK ${from}/${entry} ${include}/${entry} SYMBOLIC)
        endif()
      endforeach()
      # Android's 32-bit ARM passes floats in integer registers (softfp); the armhf headers only
      # have the hard-float variant of this list of unimplemented functions, which is the same.
      file(GLOB entries RELATIVE ${from}/gnu ${from}/gnu/*)
      foreach(entry ${entries})
        file(CREATE_LINK ${from}/gnu/${entry} ${include}/gnu/${entry} SYMBOLIC)
      endforeach()
      if(EXISTS ${from}/gnu/stubs-hard.h AND NOT EXISTS ${from}/gnu/stubs-soft.h)
        file(CREATE_LINK ${from}/gnu/stubs-hard.h ${include}/gnu/stubs-soft.h SYMBOLIC)
      endif()
    else()
      get_filename_component(parent ${include}/${to} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${from} ${include}/${to} SYMBOLIC)
    endif()
  endforeach()
endif()

set(CMAKE_SYSROOT ${MARBLE_STANDIN_SYSROOT})
# What the NDK's toolchain adds to every compile.
set(ndk_flags "-DANDROID -fdata-sections -ffunction-sections -funwind-tables -fstack-protector-strong")
set(CMAKE_C_FLAGS_INIT "${ndk_flags}")
set(CMAKE_CXX_FLAGS_INIT "${ndk_flags} -stdlib=libc++")
# Nothing outside the sysroot is found for the phone, the host's libraries least of all.
set(CMAKE_FIND_ROOT_PATH ${MARBLE_STANDIN_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The NDK's zlib, as its sysroot would have it (compile only: the library is never read).
set(ZLIB_INCLUDE_DIR ${include} CACHE PATH "")
set(ZLIB_LIBRARY ${MARBLE_STANDIN_SYSROOT}/usr/lib/libz.so CACHE FILEPATH "")
