# Compiles GameAudio with the working stand-ins of the Android media classes and runs its check.
# Run with -DJAVAC=... -DJAVA=... -DFAKES=<folder> -DSOURCE=<GameAudio.java> -DCHECK=<folder> -DOUT=<scratch>.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(GLOB_RECURSE fakes ${FAKES}/*.java)
file(GLOB_RECURSE checks ${CHECK}/*.java)
execute_process(COMMAND ${JAVAC} --release 8 -Xlint:all -Werror -d ${OUT} ${fakes} ${SOURCE} ${checks}
                RESULT_VARIABLE compiled)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "GameAudio and its check do not compile with the stand-ins")
endif()
execute_process(COMMAND ${JAVA} -cp ${OUT} com.dorvika.pellovastrin.GameAudioCheck RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "GameAudio's check failed")
endif()
