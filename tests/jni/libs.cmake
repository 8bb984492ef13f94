# The bridge tests run against a real JVM: they link the game's shared library (one copy of the
# bridge's state, the same one the JVM loads through System.load) and the JVM itself.
find_package(Java 17 REQUIRED COMPONENTS Development)
set(JNI_TEST_CLASS_DIR ${CMAKE_CURRENT_BINARY_DIR}/jni_classes)
set(JNI_TEST_HOST ${dir}/java/com/dorvika/pellovastrin/TopActivity.java)
add_custom_command(
  OUTPUT ${JNI_TEST_CLASS_DIR}/com/dorvika/pellovastrin/TopActivity.class
  COMMAND ${Java_JAVAC_EXECUTABLE} --release 17 -d ${JNI_TEST_CLASS_DIR} ${JNI_TEST_HOST}
  DEPENDS ${JNI_TEST_HOST}
  COMMENT "Compiling the test host activity")
add_custom_target(jni_test_classes DEPENDS ${JNI_TEST_CLASS_DIR}/com/dorvika/pellovastrin/TopActivity.class)
add_dependencies(${target} jni_test_classes)

target_link_libraries(${target} PRIVATE marblejni ${JAVA_JVM_LIBRARY} ${CMAKE_DL_LIBS})
target_compile_definitions(${target} PRIVATE MARBLE_JNI_CLASS_DIR="${JNI_TEST_CLASS_DIR}"
                           MARBLE_JNI_LIBRARY="$<TARGET_FILE:marblejni>")
