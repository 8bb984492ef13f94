# Compiles the app's Java sources against the Android stubs, strictly (every lint warning is an
# error). Run with -DJAVAC=... -DSTUBS=<stub folder> -DSOURCES=<android/ folder> -DOUT=<scratch folder>.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/stubs ${OUT}/app)
file(GLOB_RECURSE stub_sources ${STUBS}/*.java)
file(GLOB_RECURSE app_sources ${SOURCES}/*.java)
if(NOT app_sources)
  message(FATAL_ERROR "no Java sources under ${SOURCES}")
endif()
execute_process(COMMAND ${JAVAC} --release 8 -nowarn -d ${OUT}/stubs ${stub_sources} RESULT_VARIABLE stubs_result)
if(NOT stubs_result EQUAL 0)
  message(FATAL_ERROR "the Android stubs do not compile")
endif()
execute_process(COMMAND ${JAVAC} --release 8 -Xlint:all -Werror -cp ${OUT}/stubs -d ${OUT}/app ${app_sources}
                RESULT_VARIABLE app_result)
if(NOT app_result EQUAL 0)
  message(FATAL_ERROR "the app's Java sources do not compile against the Android stubs")
endif()
