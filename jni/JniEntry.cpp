// Entry points the Java side calls into the game library.
#include "Classes/host/KivBridge.h"
#include "Classes/app/AppEntry.h"
#include "jni/JniHelper.h"
#include "jni/JniAudioBackend.h"
#include "jni/JniHostBridge.h"

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"

#include <memory>
#include <string>

extern "C" {

// Library-load hook: keep the VM for every later call into the host, and route the game's host
// calls through it before any of them can happen.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    JniHelper::setJavaVM(vm);
    static JniHostBridge hostBridge;
    KivBridge::setHostBridge(&hostBridge);
    return JNI_VERSION_1_4;
}

// TopActivity.nativeGetID(int): the host asks for one of the identifiers the library keeps.
JNIEXPORT jstring JNICALL Java_com_dorvika_pellovastrin_TopActivity_nativeGetID(JNIEnv* env, jobject /*caller*/,
                                                                               jint id)
{
    std::string text = KivBridge::getID(static_cast<int>(id));
    return JniHelper::newStringUTF8(env, text.c_str());
}

// GameRenderer.nativeInit(int, int): the drawing surface was created (first start, or a lost context
// made again).
JNIEXPORT void JNICALL Java_com_dorvika_pellovastrin_GameRenderer_nativeInit(JNIEnv* /*env*/, jobject /*caller*/,
                                                                             jint width, jint height)
{
    // The phone's sound goes through the activity's players, installed before the game first plays.
    if (!engine::Director::getInstance()->getOpenGLView())
        engine::Audio::getInstance()->setBackend(std::make_unique<JniAudioBackend>());
    appentry::surfaceCreated(static_cast<int>(width), static_cast<int>(height));
}

// GameRenderer.nativeOnPause() / nativeOnResume(): the app left or regained the foreground.
JNIEXPORT void JNICALL Java_com_dorvika_pellovastrin_GameRenderer_nativeOnPause(JNIEnv* /*env*/, jobject /*caller*/)
{
    appentry::enterBackground();
}

JNIEXPORT void JNICALL Java_com_dorvika_pellovastrin_GameRenderer_nativeOnResume(JNIEnv* /*env*/, jobject /*caller*/)
{
    appentry::enterForeground();
}

} // extern "C"
