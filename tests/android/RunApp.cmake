# Compiles the app's Java sources with the fake Android classes and the run program, then runs the
# app twice on one files folder (a first start, the next start) in a JVM with checked JNI, over the
# real native library and a GL context from Mesa. Any JNI warning fails it.
# Run with -DJAVAC=... -DJAVA=... -DFAKES=<folder> -DAPP=<the app's java folder> -DRUN=<folder>
#          -DLIBRARY_PATH=<folders of libmarblejni.so and libeglstandin.so> -DASSETS=<generated assets>
#          -DOUT=<scratch folder>.
if(NOT EXISTS ${ASSETS}/jklmainpage.plist)
  message("skipped: no generated assets in ${ASSETS}")
  return()
endif()
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/classes ${OUT}/apk-assets)
file(GLOB_RECURSE sources ${FAKES}/*.java ${APP}/*.java ${RUN}/*.java)
execute_process(COMMAND ${JAVAC} --release 8 -Xlint:all -Werror -d ${OUT}/classes ${sources} RESULT_VARIABLE compiled)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "the app, the fake Android classes and the run program do not compile together")
endif()
# The APK's assets/ folder: the generated files under game/, as Gradle packs them.
file(CREATE_LINK ${ASSETS} ${OUT}/apk-assets/game SYMBOLIC)

# The fake GL view itself first: the app run relies on its order.
execute_process(COMMAND ${JAVA} -Xcheck:jni -Djava.library.path=${LIBRARY_PATH} -cp ${OUT}/classes
                        com.dorvika.pellovastrin.run.GlViewOrderCheck
                RESULT_VARIABLE ran OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 60)
message("--- the fake GL view\n${output}")
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the fake GL view does not call the renderer in the platform's order")
endif()

foreach(start first again)
  execute_process(COMMAND ${JAVA} -Xcheck:jni -Djava.awt.headless=true -Djava.library.path=${LIBRARY_PATH}
                          -cp ${OUT}/classes com.dorvika.pellovastrin.run.AppRun
                          ${start} ${OUT}/files ${OUT}/apk-assets ${OUT}/pictures
                  RESULT_VARIABLE ran OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 120)
  message("--- ${start} start\n${output}")
  if(NOT ran EQUAL 0)
    message(FATAL_ERROR "the app's ${start} start failed (${ran}); its pictures are in ${OUT}/pictures")
  endif()
  string(REGEX MATCHALL "[^\n]*(WARNING|FATAL ERROR) in native method[^\n]*" jni_warnings "${output}")
  string(REGEX MATCHALL "[^\n]*WARNING: JNI[^\n]*" jni_capacity "${output}")
  if(jni_warnings OR jni_capacity)
    message(FATAL_ERROR "checked JNI warned in the ${start} start:\n${jni_warnings}${jni_capacity}")
  endif()
endforeach()
# Kept only when a check failed (its pictures show what was drawn).
file(REMOVE_RECURSE ${OUT})
