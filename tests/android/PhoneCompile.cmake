# The phone build of the native library for one ABI, as Gradle's assembleDebug would start it (a
# debug build with the arguments android/app/build.gradle passes, the libraries from their unpacked
# sources), configured with the stand-in toolchain (cmake/PhoneStandIn.toolchain.cmake) and
# compiled: every source file of the library, the libraries' own included. Nothing links: the
# stand-in has no bionic.
# Run with -DSOURCE=<repository> -DABI=arm64-v8a|armeabi-v7a -DTHIRD_PARTY=<unpacked sources>
#          -DOUT=<scratch folder> -DJOBS=N.
# Prints "skipped:" when this machine lacks the stand-in's packages.
set(needed /usr/include/android/nativehelper/jni.h /usr/include/android/android/log.h
           /usr/lib/llvm-14/include/c++/v1/vector /usr/include/GLES2/gl2.h)
if(ABI STREQUAL "armeabi-v7a")
  list(APPEND needed /usr/arm-linux-gnueabihf/include/stdio.h)
else()
  list(APPEND needed /usr/aarch64-linux-gnu/include/stdio.h)
endif()
find_program(clang NAMES clang-14 clang)
find_program(ninja NAMES ninja)
foreach(file ${needed})
  if(NOT EXISTS ${file})
    message("skipped: ${file} is missing (setup.sh installs the phone packages)")
    return()
  endif()
endforeach()
if(NOT clang OR NOT ninja)
  message("skipped: clang or ninja is missing (setup.sh installs the phone packages)")
  return()
endif()
if(NOT EXISTS ${THIRD_PARTY}/libjpeg_turbo)
  message(FATAL_ERROR "no unpacked library sources in ${THIRD_PARTY} (android/fetch-third-party.sh)")
endif()

# Gradle's arguments, read from build.gradle so that this check follows it.
file(READ ${SOURCE}/android/app/build.gradle gradle)
string(REGEX MATCH "arguments ([^\n]*(\n *\"[^\n]*)*)" _ "${gradle}")
string(REGEX MATCHALL "\"-D[^\"]+\"" quoted "${CMAKE_MATCH_1}")
set(arguments "")
foreach(argument ${quoted})
  string(REPLACE "\"" "" argument "${argument}")
  string(REPLACE "\${rootDir}/third_party" "${THIRD_PARTY}" argument "${argument}")
  list(APPEND arguments "${argument}")
endforeach()
if(NOT arguments MATCHES "MARBLE_PHONE_ONLY=ON" OR NOT arguments MATCHES "MARBLE_THIRD_PARTY_DIR=${THIRD_PARTY}")
  message(FATAL_ERROR "cannot read the CMake arguments from android/app/build.gradle: ${arguments}")
endif()

file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${OUT} -G Ninja -Wno-dev
                        -DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/PhoneStandIn.toolchain.cmake -DANDROID_ABI=${ABI}
                        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ${arguments}
                RESULT_VARIABLE configured OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the phone build for ${ABI} does not configure:\n${log}")
endif()

# Nothing of the build machine's own libraries: no pkg-config answer, no host header or library path.
file(READ ${OUT}/CMakeCache.txt cache)
string(REGEX MATCHALL "\n(PUGIXML|STB|LIBPNG|LIBJPEG)_FOUND:INTERNAL=1" host_found "${cache}")
if(host_found)
  message(FATAL_ERROR "the phone build for ${ABI} took libraries from the host's pkg-config:${host_found}")
endif()
file(READ ${OUT}/compile_commands.json commands)
string(REGEX MATCHALL "(-I|-isystem |-L)/usr/[^ \"]*" host_paths "${commands}")
# (The build's own folders may lie under /usr too.)
list(FILTER host_paths EXCLUDE REGEX "^(-I|-isystem |-L)(${OUT}|${SOURCE})/")
file(READ ${OUT}/build.ninja ninja_rules)
string(REGEX MATCHALL "/usr/lib/x86_64-linux-gnu/[^ \n]*" host_libraries "${ninja_rules}")
if(host_paths OR host_libraries)
  list(REMOVE_DUPLICATES host_paths)
  list(REMOVE_DUPLICATES host_libraries)
  message(FATAL_ERROR "the phone build for ${ABI} uses the host's files: ${host_paths} ${host_libraries}")
endif()

# Every source file of the library and its libraries, by object file; the archives and the shared
# library would need the phone's linker.
string(JSON count LENGTH "${commands}")
if(count LESS 100)
  message(FATAL_ERROR "only ${count} files to compile for ${ABI}")
endif()
math(EXPR last "${count} - 1")
set(objects "")
set(ours 0)
foreach(i RANGE ${last})
  string(JSON command GET "${commands}" ${i} command)
  if(NOT command MATCHES " -o ([^ ]+) -c ")
    message(FATAL_ERROR "no object file in ${command}")
  endif()
  list(APPEND objects ${CMAKE_MATCH_1})
  string(JSON file GET "${commands}" ${i} file)
  if(file MATCHES "^${SOURCE}/(engine|Classes|jni)/")
    math(EXPR ours "${ours} + 1")
  endif()
endforeach()
foreach(wanted "jni/JniEntry.cpp" "jni/JniHelper.cpp" "engine/backends/GlesRenderer.cpp" "Classes/app/")
  if(NOT commands MATCHES "\"file\": \"${SOURCE}/${wanted}")
    message(FATAL_ERROR "the phone build for ${ABI} does not compile ${wanted}")
  endif()
endforeach()
execute_process(COMMAND ${ninja} -C ${OUT} -j ${JOBS} ${objects}
                RESULT_VARIABLE compiled OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT compiled EQUAL 0)
  string(REGEX MATCHALL "[^\n]*error:[^\n]*" errors "${log}")
  string(REPLACE ";" "\n" errors "${errors}")
  message(FATAL_ERROR "the phone build for ${ABI} does not compile:\n${errors}\n\n${log}")
endif()
# The desktop build stops at a warning in the game's own code; the phone's compiler may see others
# (32-bit ARM's narrower long and size_t), which stop this check too.
string(REGEX MATCHALL "[^\n]*warning:[^\n]*" warnings "${log}")
set(own_warnings ${warnings})
list(FILTER own_warnings INCLUDE REGEX "^${SOURCE}/(engine|Classes|jni)/")
list(LENGTH warnings warning_count)
message(STATUS "${ABI}: ${count} files compiled (${ours} of the game's own), ${warning_count} warnings")
foreach(warning ${warnings})
  message(STATUS "  ${warning}")
endforeach()
if(own_warnings)
  message(FATAL_ERROR "the game's own code has warnings for ${ABI}")
endif()
file(REMOVE_RECURSE ${OUT})
