// The GL view's native methods called from Java, as the app's renderer calls them, with a real GL
// context (EGL on Mesa) and the generated assets: the first surface starts the game with the phone's
// sound (menu music through GameAudio) and the banner request, frames draw the first screen, and a
// surface made again in a new context draws it again without starting the game twice.
#include "JvmEnvironment.h"
#include "LogCapture.h"
#include "gles/EglPbuffer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using SurfaceEntry = jnitest::JvmTest;
using glestest::EglPbuffer;
using glestest::Picture;

constexpr int kW = 640, kH = 360;

double litShare(const Picture& p)
{
    std::size_t lit = 0;
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4)
        if (p.rgba[i] + p.rgba[i + 1] + p.rgba[i + 2] > 24) ++lit;
    return p.rgba.empty() ? 0 : double(lit) / double(p.rgba.size() / 4);
}

std::u16string u16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

int count(const std::vector<std::u16string>& calls, const std::u16string& call)
{
    return int(std::count(calls.begin(), calls.end(), call));
}

TEST_F(SurfaceEntry, FirstSurfaceStartsTheGameWithThePhonesSoundAndALaterOneRestoresIt)
{
    const char* env = std::getenv("MARBLE_ASSETS");
    const std::string assets = env && env[0] ? env : MARBLE_ASSET_DIR;
    if (!std::filesystem::exists(assets + "/jklmainpage.plist")) GTEST_SKIP() << "no generated assets in " << assets;
    EglPbuffer surface(kW, kH);
    ASSERT_EQ(surface.error(), "");
    JNIEnv* e = jnitest::env();
    ASSERT_NE(e, nullptr);
    jclass activity = e->FindClass("com/dorvika/pellovastrin/TopActivity");
    jclass renderer = e->FindClass("com/dorvika/pellovastrin/GameRenderer");
    ASSERT_NE(activity, nullptr);
    ASSERT_NE(renderer, nullptr);
    jmethodID setPaths = e->GetStaticMethodID(activity, "nativeSetPaths", "(Ljava/lang/String;Ljava/lang/String;)V");
    jmethodID init = e->GetStaticMethodID(renderer, "nativeInit", "(II)V");
    jmethodID resize = e->GetStaticMethodID(renderer, "nativeResize", "(II)V");
    jmethodID render = e->GetStaticMethodID(renderer, "nativeRender", "()Z");
    ASSERT_TRUE(setPaths && init && resize && render);

    const std::string settings = std::string(MARBLE_BINARY_DIR) + "/UserDefault-entry-" + std::to_string(getpid()) + ".xml";
    std::filesystem::remove(settings);
    jstring root = e->NewStringUTF(assets.c_str());
    jstring file = e->NewStringUTF(settings.c_str());
    e->CallStaticVoidMethod(activity, setPaths, root, file);
    ASSERT_FALSE(e->ExceptionCheck());
    e->DeleteLocalRef(root);
    e->DeleteLocalRef(file);
    jnitest::takeHostCalls();
    jnitest::takeCalls("com/dorvika/pellovastrin/GameAudio");

    jnitest::LogCapture log;
    // Checked JNI wants every call's exception looked at before the next call.
    auto surfaceMade = [&] {
        e->CallStaticVoidMethod(renderer, init, kW, kH);
        EXPECT_FALSE(e->ExceptionCheck());
        e->CallStaticVoidMethod(renderer, resize, kW, kH);
        EXPECT_FALSE(e->ExceptionCheck());
    };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(e->CallStaticBooleanMethod(renderer, render), JNI_TRUE);
            EXPECT_FALSE(e->ExceptionCheck());
        }
        return surface.read();
    };
    surfaceMade();
    const Picture first = frames(5);
    glestest::keepPicture("jni entry first screen", first);
    EXPECT_GT(litShare(first), 0.3) << "the first screen is not drawn";
    EXPECT_EQ(count(jnitest::takeHostCalls(), u"CPP_startBanner"), 1);
    const auto sound = jnitest::takeCalls("com/dorvika/pellovastrin/GameAudio");
    EXPECT_EQ(count(sound, u"playMusic:" + u16(assets) + u"/sound/bgsnd.mp3:true"), 1)
        << "the menu music did not reach GameAudio (" << sound.size() << " sound calls)";

    // The context is lost and made again: the game goes on where it was, drawn anew.
    ASSERT_TRUE(surface.recreate()) << surface.error();
    surfaceMade();
    const Picture again = frames(2);
    EXPECT_GT(litShare(again), 0.3) << "nothing drawn after the surface was made again";
    EXPECT_EQ(count(jnitest::takeHostCalls(), u"CPP_startBanner"), 0) << "the game started twice";
    e->DeleteLocalRef(activity);
    e->DeleteLocalRef(renderer);
    std::filesystem::remove(settings);
}

} // namespace
