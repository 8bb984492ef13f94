// The phone's audio backend against a real JVM: each call reaches GameAudio's method with the file
// resolved to a path and the arguments intact, answers come back, and a failing or missing Java side
// leaves the game silent, never stuck with a pending exception.
#include "JvmEnvironment.h"
#include "LogCapture.h"
#include "engine/audio/Audio.h"
#include "engine/resources/FileUtils.h"
#include "jni/JniAudioBackend.h"
#include "jni/JniHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using jnitest::LogCapture;

namespace {

using Calls = std::vector<std::u16string>;
// JNI's FindClass wants slashes between the package parts, not dots.
constexpr const char* kClass = "com/dorvika/pellovastrin/GameAudio";

// Returns the calls recorded since the last take and empties the list. Tests also call it just to
// drop what came before.
Calls takeAudioCalls() { return jnitest::takeCalls(kClass); }

// Calls one of the test class's static setters.
void javaSetter(const char* name, const char* signature, jvalue value)
{
    JNIEnv* env = jnitest::env();
    jclass audio = env->FindClass(kClass);
    // A failed ASSERT in a helper leaves only the helper; the test that called it goes on.
    ASSERT_NE(audio, nullptr);
    jmethodID method = env->GetStaticMethodID(audio, name, signature);
    ASSERT_NE(method, nullptr) << name;
    // The A form takes an array of arguments. These setters have one parameter each, so the
    // address of a single value will do.
    env->CallStaticVoidMethodA(audio, method, &value);
    ASSERT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(audio);
}
// jvalue is a union, so the member filled in must match the signature: z for a boolean here, i for
// an int in the next helper.
void answerMusicPlaying(bool playing)
{
    jvalue v;
    v.z = playing ? JNI_TRUE : JNI_FALSE;
    javaSetter("answerMusicPlaying", "(Z)V", v);
}
void answerPlayEffect(int id)
{
    jvalue v;
    v.i = id;
    javaSetter("answerPlayEffect", "(I)V", v);
}
// Makes the named Java method throw when it is called. An empty name matches no method and so
// switches the failure off.
void failIn(const char* method)
{
    JNIEnv* env = jnitest::env();
    jvalue v;
    v.l = env->NewStringUTF(method);
    javaSetter("failIn", "(Ljava/lang/String;)V", v);
    // The string is needed only for the call, so its local reference is given back at once.
    env->DeleteLocalRef(v.l);
}

// Sounds resolve against a resource root of the test's own; the Java side is reset around each test.
class AudioBackend : public jnitest::JvmTest {
protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so the JNI helpers run inside its
        // set-up.
        JvmTest::SetUp();
        keptRoot_ = engine::FileUtils::getInstance()->resourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot("/data/game/assets");
        answerMusicPlaying(false);
        answerPlayEffect(1);
        failIn("");
        // Starts each test with an empty call list.
        takeAudioCalls();
    }
    void TearDown() override
    {
        // A failure left switched on would otherwise carry over into the next test, since the Java
        // class keeps its state.
        failIn("");
        takeAudioCalls();
        engine::FileUtils::getInstance()->setResourceRoot(keptRoot_);
        JvmTest::TearDown();
    }

    std::string keptRoot_;
};

// javaCall is the text the Java side records: the method name, then each argument after a colon.
struct AudioCase {
    const char* label;
    std::function<void(JniAudioBackend&)> call;
    const char16_t* javaCall;
};

TEST_F(AudioBackend, EveryCallReachesItsJavaMethodWithTheFileResolved)
{
    // Relative names gain the resource root, while one that starts with a slash stays as it is.
    // The two UTF-8 bytes C3 A9 must arrive as the single character U+00E9. The volumes 0.25 and
    // 1.0 are exact in binary, so their text has no rounding digits.
    const AudioCase cases[] = {
        {"preloadMusic", [](JniAudioBackend& b) { b.preloadMusic("sound/bgsnd.mp3"); },
         u"preloadMusic:/data/game/assets/sound/bgsnd.mp3"},
        {"playMusic looped", [](JniAudioBackend& b) { b.playMusic("sound/bgsnd.mp3", true); },
         u"playMusic:/data/game/assets/sound/bgsnd.mp3:true"},
        {"playMusic once", [](JniAudioBackend& b) { b.playMusic("sound/gamebg1.mp3", false); },
         u"playMusic:/data/game/assets/sound/gamebg1.mp3:false"},
        {"absolute name kept", [](JniAudioBackend& b) { b.playMusic("/sdcard/x.mp3", true); }, u"playMusic:/sdcard/x.mp3:true"},
        {"stopMusic", [](JniAudioBackend& b) { b.stopMusic(); }, u"stopMusic"},
        {"pauseMusic", [](JniAudioBackend& b) { b.pauseMusic(); }, u"pauseMusic"},
        {"resumeMusic", [](JniAudioBackend& b) { b.resumeMusic(); }, u"resumeMusic"},
        {"setMusicVolume", [](JniAudioBackend& b) { b.setMusicVolume(0.25f); }, u"setMusicVolume:0.25"},
        {"preloadEffect", [](JniAudioBackend& b) { b.preloadEffect("sound/btnsnd.mp3"); },
         u"preloadEffect:/data/game/assets/sound/btnsnd.mp3"},
        {"playEffect", [](JniAudioBackend& b) { b.playEffect("sound/btnsnd.mp3"); },
         u"playEffect:/data/game/assets/sound/btnsnd.mp3"},
        {"non-ASCII name", [](JniAudioBackend& b) { b.playEffect("sound/caf\xC3\xA9.mp3"); },
         u"playEffect:/data/game/assets/sound/caf\u00E9.mp3"},
        {"stopEffect", [](JniAudioBackend& b) { b.stopEffect(17); }, u"stopEffect:17"},
        {"stopAllEffects", [](JniAudioBackend& b) { b.stopAllEffects(); }, u"stopAllEffects"},
        {"setEffectsVolume", [](JniAudioBackend& b) { b.setEffectsVolume(1.0f); }, u"setEffectsVolume:1.0"},
    };
    JniAudioBackend backend;
    for (const AudioCase& c : cases) {
        // A new capture for each case, so that a line logged by one is not blamed on the next.
        LogCapture log;
        c.call(backend);
        // Comparing whole lists also catches an extra call, not just a wrong one.
        EXPECT_EQ(takeAudioCalls(), Calls{c.javaCall}) << c.label;
        EXPECT_TRUE(log.lines.empty()) << c.label << ": " << (log.lines.empty() ? "" : log.lines.front());
    }
}

TEST_F(AudioBackend, AnswersComeBackFromJava)
{
    JniAudioBackend backend;
    // False is the answer SetUp gave to Java.
    EXPECT_FALSE(backend.isMusicPlaying());
    answerMusicPlaying(true);
    EXPECT_TRUE(backend.isMusicPlaying());

    // Ids from zero up pass through unchanged. A negative answer becomes 0, the same value a
    // failed call gives.
    const std::pair<int, int> effectIds[] = {{1, 1}, {4711, 4711}, {0, 0}, {-3, 0}};  // Java's answer, ours
    for (const auto& [javaId, expected] : effectIds) {
        answerPlayEffect(javaId);
        EXPECT_EQ(backend.playEffect("sound/btnsnd.mp3"), expected) << "Java answered " << javaId;
    }
}

// The game's audio API on top: its volume clamping and file checks stay in front of the JNI calls,
// and replacing the backend stops what the phone plays.
TEST_F(AudioBackend, AudioApiDrivesThePhoneAndStopsItWhenReplaced)
{
    engine::Audio* audio = engine::Audio::getInstance();
    audio->setBackend(std::make_unique<JniAudioBackend>());
    // A new backend is told both volumes straight away, before anything is played.
    EXPECT_EQ(takeAudioCalls(), (Calls{u"setMusicVolume:1.0", u"setEffectsVolume:1.0"}));
    // Clamped to 1.0, as the next list of calls shows.
    audio->setBackgroundMusicVolume(3.0f);
    audio->playBackgroundMusic("sound/bgsnd.mp3");
    {
        LogCapture log;
        // An empty name is stopped before it reaches Java, so no playEffect appears in the list
        // below. The capture just keeps any log line out of the test output.
        audio->playEffect("");
    }
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    EXPECT_EQ(takeAudioCalls(), (Calls{u"setMusicVolume:1.0", u"playMusic:/data/game/assets/sound/bgsnd.mp3:true",
                                       u"pauseMusic", u"resumeMusic"}));
    // Effects stop first, then the music, while the old backend can still pass the calls on.
    audio->setBackend(nullptr);
    EXPECT_EQ(takeAudioCalls(), (Calls{u"stopAllEffects", u"stopMusic"}));
    // The next use of the API then starts with a new object instead of this test's volumes.
    engine::Audio::destroyInstance();
}

TEST_F(AudioBackend, JavaExceptionIsClearedAndTheQueryAnswersNothing)
{
    JNIEnv* env = jnitest::env();
    ASSERT_NE(env, nullptr);
    JniAudioBackend backend;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"playEffect", [&] { EXPECT_EQ(backend.playEffect("sound/boom.mp3"), 0); }},
        {"isMusicPlaying", [&] { EXPECT_FALSE(backend.isMusicPlaying()); }},
        {"playMusic", [&] { backend.playMusic("sound/bgsnd.mp3", true); }},
    };
    // With true and 9 as the normal answers, the false and 0 expected above can come only from the
    // failure.
    answerMusicPlaying(true);
    answerPlayEffect(9);
    for (const auto& [method, call] : cases) {
        failIn(method);
        takeAudioCalls();
        LogCapture log;
        call();
        EXPECT_FALSE(env->ExceptionCheck()) << method << ": exception left pending";
        // Clears what a failed check would leave behind, because most JNI calls are not allowed
        // while an exception is pending.
        env->ExceptionClear();
        EXPECT_EQ(log.lines.size(), 1u) << method;
        // The Java method records the call before it throws, so this shows that the failure
        // happened in Java and not on the way there.
        EXPECT_EQ(takeAudioCalls().size(), 1u) << method;
        failIn("");
        // The next call goes through as usual.
        backend.stopMusic();
        EXPECT_EQ(takeAudioCalls(), Calls{u"stopMusic"}) << method;
    }
}

TEST_F(AudioBackend, WithoutVmEverythingIsSilent)
{
    JavaVM* kept = JniHelper::getJavaVM();
    // The VM pointer is shared by the whole process, so it has to be put back before any later JNI
    // use.
    JniHelper::setJavaVM(nullptr);
    {
        LogCapture log;
        JniAudioBackend backend;
        backend.playMusic("sound/bgsnd.mp3", true);
        EXPECT_EQ(backend.playEffect("sound/btnsnd.mp3"), 0);
        EXPECT_FALSE(backend.isMusicPlaying());
        // One line for each of the three calls; constructing the backend logs nothing.
        EXPECT_EQ(log.lines.size(), 3u);
    }
    JniHelper::setJavaVM(kept);
    // Read after the VM is back, to show that none of the calls got through.
    EXPECT_TRUE(takeAudioCalls().empty());
}

} // namespace
