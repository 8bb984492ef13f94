# The app's Java sources (android/) compiled against small stubs of the Android classes they use, so
# they cannot rot on a machine without the Android SDK.
find_package(Java 17 REQUIRED COMPONENTS Runtime Development)
add_test(NAME AndroidJava.sourcesCompileAgainstTheStubs
         COMMAND ${CMAKE_COMMAND} -DJAVAC=${Java_JAVAC_EXECUTABLE} -DSTUBS=${dir}/stubs
                 -DSOURCES=${CMAKE_SOURCE_DIR}/android -DOUT=${CMAKE_CURRENT_BINARY_DIR}/android_java
                 -P ${dir}/CompileJava.cmake)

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
