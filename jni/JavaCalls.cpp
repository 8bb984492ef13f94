#include "jni/JavaCalls.h"

#include "engine/base/Log.h"
#include "jni/JniHelper.h"

namespace {

// Runs one host call: the look-up, the call made by `invoke`, then the clean-up that a thread
// which never returns to Java needs (local references are only freed when deleted).
template <class Invoke>
void callHost(const char* name, const char* signature, Invoke invoke)
{
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, kHostActivityClass, name, signature)) return;
    invoke(info);
    JniHelper::clearException(info.env, name);
    info.env->DeleteLocalRef(info.classID);
}

} // namespace

extern "C" {

void callStaticJavaFunctionByName(const char* name)
{
    callHost(name, "()V", [](JniMethodInfo& info) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID);
    });
}

void callStaticJavaFunctionByNameINT(const char* name, int value)
{
    callHost(name, "(I)V", [value](JniMethodInfo& info) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(value));
    });
}

void callStaticJavaFunctionByNameSTRING(const char* name, const char* text)
{
    if (!text) {
        engine::log("JavaCalls: %s called without text; skipped", name ? name : "(null)");
        return;
    }
    callHost(name, "(Ljava/lang/String;)V", [text](JniMethodInfo& info) {
        jstring jtext = JniHelper::newStringUTF8(info.env, text);
        if (!jtext) return;
        info.env->CallStaticVoidMethod(info.classID, info.methodID, jtext);
        info.env->DeleteLocalRef(jtext);
    });
}

void showMoreJNI() { callStaticJavaFunctionByName("showMore"); }
void showInterstitialJNI() { callStaticJavaFunctionByName("showInterstitial"); }
void displayExitDialogJNI() { callStaticJavaFunctionByName("displayExitDialog"); }
void showAdmobJNI() { callStaticJavaFunctionByName("showAdmobJNI"); }
void hideAdmobJNI() { callStaticJavaFunctionByName("hideAdmobJNI"); }
void gotoMarketJNI() { callStaticJavaFunctionByName("gotoMarket"); }
void openUrlJNI() { callStaticJavaFunctionByName("openUrl"); }

} // extern "C"
