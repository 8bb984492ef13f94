# The app's Java sources (android/) compiled against small stubs of the Android classes they use, so
# they cannot rot on a machine without the Android SDK.
find_package(Java 17 REQUIRED COMPONENTS Runtime Development)
add_test(NAME AndroidJava.sourcesCompileAgainstTheStubs
         COMMAND ${CMAKE_COMMAND} -DJAVAC=${Java_JAVAC_EXECUTABLE} -DSTUBS=${dir}/stubs
                 -DSOURCES=${CMAKE_SOURCE_DIR}/android -DOUT=${CMAKE_CURRENT_BINARY_DIR}/android_java
                 -P ${dir}/CompileJava.cmake)
set_tests_properties(AndroidJava.sourcesCompileAgainstTheStubs PROPERTIES FIXTURES_SETUP android_classes)

# What the library calls on the app's classes (jni/'s host and sound calls) against those classes.
get_filename_component(java_bin ${Java_JAVAC_EXECUTABLE} REALPATH)
get_filename_component(java_bin ${java_bin} DIRECTORY)
find_program(MARBLE_JAVAP javap HINTS ${java_bin} REQUIRED)
add_test(NAME AndroidJava.appHasEveryMethodTheLibraryCalls
         COMMAND ${CMAKE_COMMAND} -DJAVAP=${MARBLE_JAVAP} -DCLASSES=${CMAKE_CURRENT_BINARY_DIR}/android_java/app
                 -DJNI=${CMAKE_SOURCE_DIR}/jni -P ${dir}/CalledMethodsCheck.cmake)
set_tests_properties(AndroidJava.appHasEveryMethodTheLibraryCalls PROPERTIES FIXTURES_REQUIRED android_classes)

# The phone build's switch: what it configures (building it is the phone toolchain's business).
add_test(NAME AndroidBuild.phoneOnlyConfigurationLeavesSdlOut
         COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/phone_only
                 -P ${dir}/PhoneOnlyConfigure.cmake)

# GameAudio's own logic (effects waiting for their loads, the game's ids, one music player) run on a
# plain JVM over working stand-ins of MediaPlayer and SoundPool.
add_test(NAME AndroidJava.gameAudioPlaysThroughMediaPlayerAndSoundPool
         COMMAND ${CMAKE_COMMAND} -DJAVAC=${Java_JAVAC_EXECUTABLE} -DJAVA=${Java_JAVA_EXECUTABLE}
                 -DFAKES=${dir}/fakes -DCHECK=${dir}/check
                 -DSOURCE=${CMAKE_SOURCE_DIR}/android/app/src/main/java/com/dorvika/pellovastrin/GameAudio.java
                 -DOUT=${CMAKE_CURRENT_BINARY_DIR}/game_audio_check -P ${dir}/RunGameAudioCheck.cmake)

# The phone build compiled for arm64 and armv7 with the stand-in Android toolchain (compile only),
# from the libraries' Debian sources, as Gradle would configure it. It builds on its own flags, so a
# sanitizer build would only repeat it.
if(NOT SANITIZE)
set(phone_third_party ${CMAKE_BINARY_DIR}/phone-third-party)
add_test(NAME AndroidBuild.thirdPartySourcesUnpackWithoutTouchingAptSources
         COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DDEST=${phone_third_party}
                 -P ${dir}/FetchThirdParty.cmake)
set_tests_properties(AndroidBuild.thirdPartySourcesUnpackWithoutTouchingAptSources PROPERTIES
                     FIXTURES_SETUP phone_sources SKIP_REGULAR_EXPRESSION "skipped:" TIMEOUT 600)
foreach(abi arm64-v8a armeabi-v7a)
  add_test(NAME AndroidBuild.compilesForThePhone.${abi}
           COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DABI=${abi} -DTHIRD_PARTY=${phone_third_party}
                   -DOUT=${CMAKE_CURRENT_BINARY_DIR}/phone_${abi} -DJOBS=2 -P ${dir}/PhoneCompile.cmake)
  # Two compile jobs each.
  set_tests_properties(AndroidBuild.compilesForThePhone.${abi} PROPERTIES FIXTURES_REQUIRED phone_sources
                       SKIP_REGULAR_EXPRESSION "skipped:" PROCESSORS 2 TIMEOUT 900)
endforeach()
endif()

# The app's own Java classes run on the JDK over fake Android classes (fakes/), against the real
# native library, with the GL view's context from Mesa (fakes/android/opengl/EglStandIn.c). Not
# under the sanitizers: a plain JVM cannot load an instrumented library.
if(NOT SANITIZE)
  find_package(JNI REQUIRED)
  pkg_check_modules(STANDIN_EGL REQUIRED IMPORTED_TARGET egl glesv2)
  add_library(eglstandin SHARED ${dir}/fakes/android/opengl/EglStandIn.c)
  target_include_directories(eglstandin SYSTEM PRIVATE ${JNI_INCLUDE_DIRS})
  target_link_libraries(eglstandin PRIVATE PkgConfig::STANDIN_EGL)
  marble_strict(eglstandin)
  add_test(NAME AndroidApp.runsOnTheJdkOverFakeAndroidClasses
           COMMAND ${CMAKE_COMMAND} -DJAVAC=${Java_JAVAC_EXECUTABLE} -DJAVA=${Java_JAVA_EXECUTABLE}
                   -DFAKES=${dir}/fakes -DAPP=${CMAKE_SOURCE_DIR}/android/app/src/main/java -DRUN=${dir}/apprun
                   "-DLIBRARY_PATH=$<TARGET_FILE_DIR:marblejni>:$<TARGET_FILE_DIR:eglstandin>"
                   -DASSETS=${MARBLE_ASSET_DIR} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/app_run -P ${dir}/RunApp.cmake)
  set_tests_properties(AndroidApp.runsOnTheJdkOverFakeAndroidClasses PROPERTIES
                       SKIP_REGULAR_EXPRESSION "skipped:" TIMEOUT 300)
endif()
# The fakes have the stubs' signatures wherever the compiled app reaches into the platform.
add_test(NAME AndroidJava.fakesHaveThePlatformSignaturesTheAppUses
         COMMAND ${CMAKE_COMMAND} -DJAVAC=${Java_JAVAC_EXECUTABLE} -DJAVA=${Java_JAVA_EXECUTABLE}
                 -DFAKES=${dir}/fakes -DCHECKER=${dir}/apicheck
                 -DAPP_CLASSES=${CMAKE_CURRENT_BINARY_DIR}/android_java/app
                 -DSTUB_CLASSES=${CMAKE_CURRENT_BINARY_DIR}/android_java/stubs
                 -DOUT=${CMAKE_CURRENT_BINARY_DIR}/fake_api_check -P ${dir}/FakeApiCheck.cmake)
set_tests_properties(AndroidJava.fakesHaveThePlatformSignaturesTheAppUses PROPERTIES FIXTURES_REQUIRED android_classes)

# The APK's packaging steps with the Debian tools: aapt2 link against the platform's framework
# resources, zipalign, apksigner with a throwaway key. The APK has no dex and no native library.
# Nothing in it is built with the sanitizers' flags, so that build leaves it out too.
if(NOT SANITIZE)
get_filename_component(java_home_bin ${Java_JAVA_EXECUTABLE} REALPATH)
get_filename_component(java_home_bin ${java_home_bin} DIRECTORY)
find_program(MARBLE_KEYTOOL keytool HINTS ${java_home_bin})
add_test(NAME AndroidPackage.packsAlignsAndSignsWithoutDexOrNativeLibraries
         COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DASSETS=${MARBLE_ASSET_DIR} -DICONS=${MARBLE_ANDROID_RES}
                 -DKEYTOOL=${MARBLE_KEYTOOL} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/apk -P ${dir}/PackApk.cmake)
set_tests_properties(AndroidPackage.packsAlignsAndSignsWithoutDexOrNativeLibraries PROPERTIES
                     SKIP_REGULAR_EXPRESSION "skipped:" TIMEOUT 300)
endif()
