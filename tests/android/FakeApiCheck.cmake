# Compiles the fake Android classes and checks them against the stubs for every platform member the
# compiled app uses (apicheck/FakeApiCheck.java).
# Run with -DJAVAC=... -DJAVA=... -DFAKES=<folder> -DCHECKER=<folder> -DAPP_CLASSES=... -DSTUB_CLASSES=...
#          -DOUT=<scratch folder>.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/fakes ${OUT}/checker)
file(GLOB_RECURSE fakes ${FAKES}/*.java)
execute_process(COMMAND ${JAVAC} --release 8 -nowarn -d ${OUT}/fakes ${fakes} RESULT_VARIABLE fakes_built)
execute_process(COMMAND ${JAVAC} --release 17 -Xlint:all -Werror -d ${OUT}/checker ${CHECKER}/FakeApiCheck.java
                RESULT_VARIABLE checker_built)
if(NOT fakes_built EQUAL 0 OR NOT checker_built EQUAL 0)
  message(FATAL_ERROR "the fake Android classes or their check do not compile")
endif()
execute_process(COMMAND ${JAVA} -cp ${OUT}/checker FakeApiCheck ${APP_CLASSES} ${STUB_CLASSES} ${OUT}/fakes
                RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the fake Android classes differ from the stubs where the app uses them")
endif()
file(REMOVE_RECURSE ${OUT})
