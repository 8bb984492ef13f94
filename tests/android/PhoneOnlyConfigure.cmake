# Configures the repository as the phone build does (MARBLE_PHONE_ONLY) in a scratch folder and
# checks what it would build: the app's native library with the OpenGL ES renderer, and nothing that
# needs SDL. Run with -DSOURCE=<repository> -DOUT=<scratch folder>.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${OUT} -DMARBLE_PHONE_ONLY=ON
                RESULT_VARIABLE configured OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the phone-only configuration fails:\n${log}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${OUT} --target help OUTPUT_VARIABLE targets)
# The engine comes as one library per folder of it.
foreach(wanted marblejni engine_gles jnibridge game engine_base engine_input engine_stage engine_resources engine_audio
               engine_render engine_nodes engine_actions engine_director)
  if(NOT targets MATCHES "\\.\\.\\. ${wanted}\n")
    message(FATAL_ERROR "the phone-only build has no ${wanted} target:\n${targets}")
  endif()
endforeach()
foreach(unwanted engine_sdl desktop marble-chain assetgen)
  if(targets MATCHES "\\.\\.\\. ${unwanted}\n")
    message(FATAL_ERROR "the phone-only build still has ${unwanted}")
  endif()
endforeach()
file(READ ${OUT}/CMakeCache.txt cache)
if(cache MATCHES "SDL2_LIBRARIES:INTERNAL=[^\n]*SDL")
  message(FATAL_ERROR "the phone-only configuration looked for SDL")
endif()
# Replays must end the same on the phone as on the desktop: no fused multiply-adds (arm64 has them).
file(READ ${OUT}/compile_commands.json commands)
string(REGEX MATCHALL "\"command\": \"[^\n]*" compiles "${commands}")
foreach(compile ${compiles})
  if(NOT compile MATCHES "-ffp-contract=off")
    message(FATAL_ERROR "a phone compile without -ffp-contract=off: ${compile}")
  endif()
endforeach()
if(NOT compiles)
  message(FATAL_ERROR "no compile commands in ${OUT}/compile_commands.json")
endif()
file(REMOVE_RECURSE ${OUT})
