// Entry points the Java side calls into the game library.
#include "Classes/host/KivBridge.h"
#include "jni/JniAudioBackend.h"
#include "jni/JniHelper.h"
#include "jni/JniHostBridge.h"
#include "jni/PhoneSurface.h"

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"

#include <chrono>
#include <memory>
#include <string>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace {

double steadySeconds()
{
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

std::string utf8(JNIEnv* env, jstring text)
{
    if (!text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string result = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return result;
}

} // namespace

extern "C" {

// Library-load hook: keep the VM for every later call into the host, and route the game's host
// calls through it before any of them can happen.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    JniHelper::setJavaVM(vm);
    static JniHostBridge hostBridge;
    KivBridge::setHostBridge(&hostBridge);
#ifdef __ANDROID__
    // stderr goes nowhere on the phone: the log lines go to logcat.
    engine::setLogQuiet(true);
    engine::setLogSink([](const std::string& line) { __android_log_write(ANDROID_LOG_INFO, "MarbleChain", line.c_str()); });
#endif
    return JNI_VERSION_1_4;
}

// TopActivity.nativeGetID(int): the host asks for one of the identifiers the library keeps.
JNIEXPORT jstring JNICALL Java_com_dorvika_pellovastrin_TopActivity_nativeGetID(JNIEnv* env, jclass /*caller*/, jint id)
{
    std::string text = KivBridge::getID(static_cast<int>(id));
    return JniHelper::newStringUTF8(env, text.c_str());
}

// TopActivity.nativeSetPaths(String, String): where the unpacked game files are and where the
// settings file goes, before the surface exists.
JNIEXPORT void JNICALL Java_com_dorvika_pellovastrin_TopActivity_nativeSetPaths(JNIEnv* env, jclass /*caller*/,
                                                                               jstring resourceRoot, jstring settingsFile)
{
    PhoneSurface::instance().setPaths(utf8(env, resourceRoot), utf8(env, settingsFile));
}

// GameRenderer.nativeInit(int, int): the drawing surface was created (first start, or a lost context
// made again).
JNIEXPORT void JNICALL Java_com_dorvika_pellovastrin_GameRenderer_nativeInit(JNIEnv* /*env*/, jclass /*caller*/,
                                                                             jint width, jint height)
{
    // The phone's sound goes through the activity's players, installed before the game first plays.
    if (!engine::Director::getInstance()->getOpenGLView())
        engine::Audio::getInstance()->setBackend(std::make_unique<JniAudioBackend>());
    PhoneSurface::instance().surfaceCreated(static_cast<int>(width), static_cast<int>(height));
}

JNIEXPORT void JNICALL Java_com_dorvika_pellovastrin_GameRenderer_nativeResize(JNIEnv* /*env*/, jclass /*caller*/,
                                                                               jint width, jint height)
{
    PhoneSurface::instance().surfaceChanged(static_cast<int>(width), static_cast<int>(height));
}

// GameRenderer.nativeRender(): one display frame; false once the game has ended.
JNIEXPORT jboolean JNICALL Java_com_dorvika_pellovastrin_GameRenderer_nativeRender(JNIEnv* /*env*/, jclass /*caller*/)
{
    return PhoneSurface::instance().drawFrame(steadySeconds()) ? JNI_TRUE : JNI_FALSE;
}

// GameRenderer.nativeOnPause() / nativeOnResume(): the app left or regained the foreground.
JNIEXPORT void JNICALL Java_com_dorvika_pellovastrin_GameRenderer_nativeOnPause(JNIEnv* /*env*/, jclass /*caller*/)
{
    PhoneSurface::instance().enterBackground();
}

JNIEXPORT void JNICALL Java_com_dorvika_pellovastrin_GameRenderer_nativeOnResume(JNIEnv* /*env*/, jclass /*caller*/)
{
    PhoneSurface::instance().enterForeground();
}

// GameRenderer.nativeTouch*(int id, float x, float y): one finger, in view pixels from the top-left.
JNIEXPORT void JNICALL Java_com_dorvika_pellovastrin_GameRenderer_nativeTouchBegan(JNIEnv* /*env*/, jclass /*caller*/,
                                                                                   jint id, jfloat x, jfloat y)
{
    PhoneSurface::instance().touch(PhoneSurface::TouchPhase::Began, int(id), float(x), float(y));
}

JNIEXPORT void JNICALL Java_com_dorvika_pellovastrin_GameRenderer_nativeTouchMoved(JNIEnv* /*env*/, jclass /*caller*/,
                                                                                   jint id, jfloat x, jfloat y)
{
    PhoneSurface::instance().touch(PhoneSurface::TouchPhase::Moved, int(id), float(x), float(y));
}

JNIEXPORT void JNICALL Java_com_dorvika_pellovastrin_GameRenderer_nativeTouchEnded(JNIEnv* /*env*/, jclass /*caller*/,
                                                                                   jint id, jfloat x, jfloat y)
{
    PhoneSurface::instance().touch(PhoneSurface::TouchPhase::Ended, int(id), float(x), float(y));
}

JNIEXPORT void JNICALL Java_com_dorvika_pellovastrin_GameRenderer_nativeTouchCancelled(JNIEnv* /*env*/,
                                                                                       jclass /*caller*/, jint id,
                                                                                       jfloat x, jfloat y)
{
    PhoneSurface::instance().touch(PhoneSurface::TouchPhase::Cancelled, int(id), float(x), float(y));
}

// GameRenderer.nativeBackKey(): the hardware back key.
JNIEXPORT void JNICALL Java_com_dorvika_pellovastrin_GameRenderer_nativeBackKey(JNIEnv* /*env*/, jclass /*caller*/)
{
    PhoneSurface::instance().backKey();
}

} // extern "C"
