// Entry points the Java side calls into the game library.
#include "Classes/KivBridge.h"
#include "jni/JniHelper.h"

#include <string>

extern "C" {

// Library-load hook: keep the VM for every later call into the host.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

// TopActivity.nativeGetID(int): the host asks for one of the identifiers the library keeps.
JNIEXPORT jstring JNICALL Java_com_dorvika_pellovastrin_TopActivity_nativeGetID(JNIEnv* env, jobject /*caller*/,
                                                                               jint id)
{
    std::string text = KivBridge::getID(static_cast<int>(id));
    return JniHelper::newStringUTF8(env, text.c_str());
}

} // extern "C"
