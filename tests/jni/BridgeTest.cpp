// The bridge against a real JVM: every call reaches the right host method with the right argument,
// and whatever goes wrong on the Java side is skipped or cleared without breaking later calls.
#include "Classes/host/KivBridge.h"
#include "JvmEnvironment.h"
#include "LogCapture.h"
#include "jni/JavaCalls.h"
#include "jni/JniHelper.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using jnitest::LogCapture;
using jnitest::takeHostCalls;

namespace {

using Bridge = jnitest::JvmTest;

using Calls = std::vector<std::u16string>;

// One call and the text the host should record for it: the method name, then any arguments after
// colons. hostCall is null in the cases where nothing should arrive.
struct BridgeCase {
    const char* label;
    std::function<void()> call;
    const char16_t* hostCall;
};

TEST_F(Bridge, LibraryLoadKeptTheVm)
{
    ASSERT_NE(jnitest::vm(), nullptr);
    EXPECT_EQ(JniHelper::getJavaVM(), jnitest::vm());
    // A JNIEnv belongs to one thread, so on the test's own thread both ways of asking must give
    // the same pointer.
    EXPECT_EQ(JniHelper::getEnv(), jnitest::env());
}

TEST_F(Bridge, LibraryLoadHookAnswersVersion14)
{
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so this looks at
    // the loaded copy and does not bring in a second one. The handle still counts as a reference,
    // which dlclose gives back.
    void* library = dlopen(MARBLE_JNI_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the game library is not loaded";
    auto onLoad = reinterpret_cast<jint (*)(JavaVM*, void*)>(dlsym(library, "JNI_OnLoad"));
    ASSERT_NE(onLoad, nullptr);
    // The hook is called again by hand with the same VM, so the stored pointer must come out
    // unchanged.
    EXPECT_EQ(onLoad(jnitest::vm(), nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(JniHelper::getJavaVM(), jnitest::vm());
    dlclose(library);
}

TEST_F(Bridge, EveryKivBridgeMethodReachesItsHostMethod)
{
    takeHostCalls();
    // The cases include an empty text, a negative number and a non-ASCII title, which must all
    // arrive unaltered. An empty text still leaves the colon in the record, which tells it apart
    // from a call without arguments.
    const BridgeCase cases[] = {
        {"startBanner", [] { KivBridge::startBanner(); }, u"CPP_startBanner"},
        {"showBanner", [] { KivBridge::showBanner(); }, u"CPP_showBanner"},
        {"hideBanner", [] { KivBridge::hideBanner(); }, u"CPP_hideBanner"},
        {"showOfferWall", [] { KivBridge::showOfferWall(); }, u"CPP_showOfferWall"},
        {"showMoreGames", [] { KivBridge::showMoreGames("com.dorvika.tilecascade"); },
         u"CPP_showMoreGames:com.dorvika.tilecascade"},
        {"showMoreGames empty", [] { KivBridge::showMoreGames(""); }, u"CPP_showMoreGames:"},
        {"showMore", [] { KivBridge::showMore(); }, u"CPP_showMore"},
        {"showInterstitial", [] { KivBridge::showInterstitial(); }, u"CPP_showInterstitial"},
        {"exit", [] { KivBridge::exit(); }, u"CPP_exit"},
        {"gotoMarket", [] { KivBridge::gotoMarket(); }, u"CPP_gotoMarket"},
        {"openUrl", [] { KivBridge::openUrl(); }, u"CPP_openUrl"},
        {"resetBannerPosition", [] { KivBridge::resetBannerPosition(2); }, u"CPP_resetBannerPosition:2"},
        {"resetBannerPosition negative", [] { KivBridge::resetBannerPosition(-7); },
         u"CPP_resetBannerPosition:-7"},
        {"shareLevelFile", [] { KivBridge::shareLevelFile("/data/files/levels/dunes.level", "Dunes \u00e9"); },
         u"CPP_shareLevelFile:/data/files/levels/dunes.level:Dunes \u00e9"},
    };
    for (const BridgeCase& c : cases) {
        LogCapture log;
        c.call();
        // The list must hold exactly this one call, so a method that reached two host methods
        // would fail as well.
        EXPECT_EQ(takeHostCalls(), Calls{c.hostCall}) << c.label;
        EXPECT_TRUE(log.lines.empty()) << c.label << ": " << (log.lines.empty() ? "" : log.lines.front());
    }
}

// The C-named calls for other native code must be exported by the library the host loads.
TEST_F(Bridge, ExportedCallsReachTheirHostMethods)
{
    void* library = dlopen(MARBLE_JNI_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    // These reach host methods without the CPP_ prefix that KivBridge uses. The two Admob calls
    // keep their JNI ending on the host side, while the other five drop it.
    const std::pair<const char*, const char16_t*> cases[] = {
        {"showMoreJNI", u"showMore"},         {"showInterstitialJNI", u"showInterstitial"},
        {"displayExitDialogJNI", u"displayExitDialog"}, {"showAdmobJNI", u"showAdmobJNI"},
        {"hideAdmobJNI", u"hideAdmobJNI"},    {"gotoMarketJNI", u"gotoMarket"},
        {"openUrlJNI", u"openUrl"},
    };
    takeHostCalls();
    for (const auto& [symbol, hostCall] : cases) {
        auto call = reinterpret_cast<void (*)()>(dlsym(library, symbol));
        // Stops the test here, since calling a null pointer would crash the whole run.
        ASSERT_NE(call, nullptr) << symbol << " is not exported";
        call();
        EXPECT_EQ(takeHostCalls(), Calls{hostCall}) << symbol;
    }
    // These are looked up but not called. Finding them under the plain name shows that they have C
    // linkage; the last one follows the naming pattern by which the JVM finds a native method, so
    // renaming its Java package or class means renaming it too.
    for (const char* symbol : {"callStaticJavaFunctionByName", "callStaticJavaFunctionByNameINT",
                               "callStaticJavaFunctionByNameSTRING",
                               "Java_com_dorvika_pellovastrin_TopActivity_nativeGetID"}) {
        EXPECT_NE(dlsym(library, symbol), nullptr) << symbol << " is not exported";
    }
    dlclose(library);
}

TEST_F(Bridge, MissingMethodIsSkippedWithTheExceptionCleared)
{
    // JNI looks a method up by name and signature together, so a right name with the wrong kind of
    // argument is as missing as an unknown one. The null cases must end the same way: one log line
    // and no host call.
    const BridgeCase cases[] = {
        {"unknown name", [] { callStaticJavaFunctionByName("CPP_noSuchMethod"); }, nullptr},
        {"int argument to a ()V method", [] { callStaticJavaFunctionByNameINT("CPP_showBanner", 3); }, nullptr},
        {"text to a ()V method", [] { callStaticJavaFunctionByNameSTRING("CPP_hideBanner", "x"); }, nullptr},
        {"no argument to an (I)V method", [] { callStaticJavaFunctionByName("CPP_resetBannerPosition"); },
         nullptr},
        {"null name", [] { callStaticJavaFunctionByName(nullptr); }, nullptr},
        {"null text", [] { KivBridge::showMoreGames(nullptr); }, nullptr},
    };
    JNIEnv* env = jnitest::env();
    ASSERT_NE(env, nullptr);
    takeHostCalls();
    for (const BridgeCase& c : cases) {
        LogCapture log;
        c.call();
        EXPECT_FALSE(env->ExceptionCheck()) << c.label << ": exception left pending";
        // Keeps a failed check from spoiling the cases that follow, as a pending exception would
        // block their JNI calls.
        env->ExceptionClear();
        EXPECT_EQ(log.lines.size(), 1u) << c.label;
        // Nothing may arrive, not even a call with a default argument in place of the wrong one.
        EXPECT_TRUE(takeHostCalls().empty()) << c.label;
        // The env is still good for the next call.
        KivBridge::showBanner();
        EXPECT_EQ(takeHostCalls(), Calls{u"CPP_showBanner"}) << c.label;
    }
}

TEST_F(Bridge, MissingClassIsReportedAndCleared)
{
    JNIEnv* env = jnitest::env();
    ASSERT_NE(env, nullptr);
    LogCapture log;
    JniMethodInfo info;
    // A failed FindClass leaves an exception pending in the VM, and the lookup itself has to clear
    // it before it returns false.
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "com/dorvika/pellovastrin/NoSuchActivity", "CPP_showBanner",
                                                "()V"));
    EXPECT_FALSE(env->ExceptionCheck());
    // After a failed lookup the info carries no env that a caller could go on to use.
    EXPECT_EQ(info.env, nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    // The log line has to name the class, or the cause could not be told from it.
    EXPECT_NE(log.lines[0].find("NoSuchActivity"), std::string::npos) << log.lines[0];
}

TEST_F(Bridge, ExceptionThrownByTheHostIsCleared)
{
    JNIEnv* env = jnitest::env();
    ASSERT_NE(env, nullptr);
    takeHostCalls();
    LogCapture log;
    // This host method records its call and then throws.
    callStaticJavaFunctionByName("CPP_fail");
    EXPECT_FALSE(env->ExceptionCheck());
    env->ExceptionClear();
    EXPECT_EQ(log.lines.size(), 1u);
    KivBridge::hideBanner();
    // The first entry shows that the failing call did reach the host, the second that the env
    // still works after the exception was cleared.
    EXPECT_EQ(takeHostCalls(), (Calls{u"CPP_fail", u"CPP_hideBanner"}));
}

// A native thread that never came from Java gets attached for its calls and detached at its end
// (a thread left attached would also keep the VM from shutting down).
TEST_F(Bridge, CallFromAnotherThreadAttachesAndDetachesIt)
{
    JNIEnv* env = jnitest::env();
    ASSERT_NE(env, nullptr);
    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID activeCount = env->GetStaticMethodID(threadClass, "activeCount", "()I");
    ASSERT_NE(activeCount, nullptr);
    // Thread.activeCount gives the live threads of the caller's thread group and its subgroups. It
    // is taken before the worker starts, to compare with later.
    const jint threadsBefore = env->CallStaticIntMethod(threadClass, activeCount);
    ASSERT_FALSE(env->ExceptionCheck());
    takeHostCalls();
    // Two calls on one thread, so the second also covers a thread that has already made a call.
    std::thread worker([] {
        KivBridge::showOfferWall();
        KivBridge::resetBannerPosition(1);
    });
    // Returns once the thread has ended, so the count below is taken after its exit clean-up.
    worker.join();
    EXPECT_EQ(takeHostCalls(), (Calls{u"CPP_showOfferWall", u"CPP_resetBannerPosition:1"}));
    EXPECT_EQ(env->CallStaticIntMethod(threadClass, activeCount), threadsBefore) << "the worker is still attached";
    ASSERT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(threadClass);
}

// Without a VM (the library loaded outside a JVM) a call does nothing but write one line.
TEST_F(Bridge, WithoutVmCallsAreSkipped)
{
    // Empties the list while the VM is still set, so that the final check sees only what this test
    // caused.
    takeHostCalls();
    JavaVM* kept = JniHelper::getJavaVM();
    JniHelper::setJavaVM(nullptr);
    {
        LogCapture log;
        KivBridge::showBanner();
        KivBridge::showMoreGames("com.dorvika.tilecascade");
        // One line for each skipped call, with or without an argument.
        EXPECT_EQ(log.lines.size(), 2u);
    }
    // Put back before the next line, which asks the Java side for its list, and for the tests that
    // follow.
    JniHelper::setJavaVM(kept);
    EXPECT_TRUE(takeHostCalls().empty());
}

} // namespace
