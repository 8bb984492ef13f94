# The bridge tests run against a real JVM: they link the game's shared library (one copy of the
# bridge's state, the same one the JVM loads through System.load) and the JVM itself. The Java
# classes under java/ stand in for the app's own.
find_package(Java 17 REQUIRED COMPONENTS Development)
set(JNI_TEST_CLASS_DIR ${CMAKE_CURRENT_BINARY_DIR}/jni_classes)
file(GLOB_RECURSE JNI_TEST_JAVA CONFIGURE_DEPENDS ${dir}/java/*.java)
add_custom_command(
  OUTPUT ${JNI_TEST_CLASS_DIR}/classes.stamp
  COMMAND ${Java_JAVAC_EXECUTABLE} --release 17 -d ${JNI_TEST_CLASS_DIR} ${JNI_TEST_JAVA}
  COMMAND ${CMAKE_COMMAND} -E touch ${JNI_TEST_CLASS_DIR}/classes.stamp
  DEPENDS ${JNI_TEST_JAVA}
  COMMENT "Compiling the test host classes")
add_custom_target(jni_test_classes DEPENDS ${JNI_TEST_CLASS_DIR}/classes.stamp)
add_dependencies(${target} jni_test_classes)

target_link_libraries(${target} PRIVATE marblejni ${JAVA_JVM_LIBRARY} ${CMAKE_DL_LIBS})

# The surface entry points draw for real: a GL context through EGL on Mesa, as the GLES tests make it.
if(NOT TARGET PkgConfig::EGL)
  pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
endif()
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/gles/EglPbuffer.cpp)
target_link_libraries(${target} PRIVATE PkgConfig::EGL marble_glesv2 PkgConfig::STB)
target_compile_definitions(${target} PRIVATE MARBLE_JNI_CLASS_DIR="${JNI_TEST_CLASS_DIR}"
                           MARBLE_JNI_LIBRARY="$<TARGET_FILE:marblejni>")

# The golden plays are played by the library's own copy of the game (GoldenPlaysTest). Nothing in
# the app calls that code, so the linker would leave it out of the library: in the suite's build
# only, the library carries it.
target_sources(marblejni PRIVATE ${CMAKE_SOURCE_DIR}/Classes/replay/HeadlessReplay.cpp
                                 ${CMAKE_SOURCE_DIR}/Classes/replay/GoldenPlays.cpp)
