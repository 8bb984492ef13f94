#pragma once
// One call of a static Java method, from look-up to clean-up.
//
// The constructor looks the method up (JniHelper::getStaticMethodInfo: a missing VM, class or
// method writes one log line and leaves the call not ok). The caller makes the call itself through
// env(), classID() and methodID(), then asks threw(), which clears an exception the Java side threw
// (one log line) so the thread's env stays usable. The destructor deletes the class reference: a
// thread that never returns to Java would otherwise keep every local reference it made.
#include "jni/JniHelper.h"

#include <vector>

class JniStaticCall {
public:
    JniStaticCall(const char* className, const char* methodName, const char* signature);
    ~JniStaticCall();
    JniStaticCall(const JniStaticCall&) = delete;
    JniStaticCall& operator=(const JniStaticCall&) = delete;

    bool ok() const { return info_.env != nullptr; }
    JNIEnv* env() const { return info_.env; }
    jclass classID() const { return info_.classID; }
    jmethodID methodID() const { return info_.methodID; }

    // True when the call threw; the exception is cleared and logged, and its result must not be used.
    bool threw();

    // A Java string made from UTF-8 `text` for this call's arguments, deleted with the call; null
    // when the call is not ok or the VM is out of memory.
    jstring string(const char* text);

private:
    JniMethodInfo info_;
    const char* methodName_;
    std::vector<jstring> strings_;
};
