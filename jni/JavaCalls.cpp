/*
 * Turns plain C calls into static void calls on the host activity. Each exported function picks
 * the JNI signature that fits its arguments and gives callHost a lambda; callHost does the
 * look-up, runs the lambda and then checks for a Java exception. No state is kept between calls,
 * and no result reaches the caller.
 */
#include "jni/JavaCalls.h"

#include "engine/base/Log.h"
#include "jni/JniStaticCall.h"

namespace {

// Runs one host call: the look-up, the call made by `invoke`, then the clean-up.
template <class Invoke>
void callHost(const char* name, const char* signature, Invoke invoke)
{
    JniStaticCall call(kHostActivityClass, name, signature);
    if (!call.ok()) return;
    invoke(call);
    // Runs even when invoke returned early because a string could not be made; the answer is
    // dropped since callers get no result.
    call.threw();
}

} // namespace

extern "C" {

void callStaticJavaFunctionByName(const char* name)
{
    callHost(name, "()V", [](JniStaticCall& call) {
        call.env()->CallStaticVoidMethod(call.classID(), call.methodID());
    });
}

void callStaticJavaFunctionByNameINT(const char* name, int value)
{
    callHost(name, "(I)V", [value](JniStaticCall& call) {
        call.env()->CallStaticVoidMethod(call.classID(), call.methodID(), static_cast<jint>(value));
    });
}

void callStaticJavaFunctionByNameSTRING(const char* name, const char* text)
{
    // Tested before callHost, so a null text costs no look-up; the log line needs its own
    // substitute for a null name.
    if (!text) {
        engine::log("JavaCalls: %s called without text; skipped", name ? name : "(null)");
        return;
    }
    callHost(name, "(Ljava/lang/String;)V", [text](JniStaticCall& call) {
        jstring jtext = call.string(text);
        if (!jtext) return;
        call.env()->CallStaticVoidMethod(call.classID(), call.methodID(), jtext);
    });
}

void callStaticJavaFunctionByNameSTRING2(const char* name, const char* first, const char* second)
{
    if (!first || !second) {
        engine::log("JavaCalls: %s called without its two texts; skipped", name ? name : "(null)");
        return;
    }
    callHost(name, "(Ljava/lang/String;Ljava/lang/String;)V", [first, second](JniStaticCall& call) {
        jstring a = call.string(first);
        if (!a) return;
        jstring b = call.string(second);
        if (!b) return;
        call.env()->CallStaticVoidMethod(call.classID(), call.methodID(), a, b);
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
