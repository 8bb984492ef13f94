# The app's Java sources (android/) compiled against small stubs of the Android classes they use, so
# they cannot rot on a machine without the Android SDK.
find_package(Java 17 REQUIRED COMPONENTS Development)
add_test(NAME AndroidJava.sourcesCompileAgainstTheStubs
         COMMAND ${CMAKE_COMMAND} -DJAVAC=${Java_JAVAC_EXECUTABLE} -DSTUBS=${dir}/stubs
                 -DSOURCES=${CMAKE_SOURCE_DIR}/android -DOUT=${CMAKE_CURRENT_BINARY_DIR}/android_java
                 -P ${dir}/CompileJava.cmake)

# The phone build's switch: what it configures (building it is the phone toolchain's business).
add_test(NAME AndroidBuild.phoneOnlyConfigurationLeavesSdlOut
         COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/phone_only
                 -P ${dir}/PhoneOnlyConfigure.cmake)
