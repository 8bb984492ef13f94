/*
 * Holds the local references of one static Java call and releases them together in the destructor.
 */
#include "jni/JniStaticCall.h"

JniStaticCall::JniStaticCall(const char* className, const char* methodName, const char* signature)
    : methodName_(methodName)
{
    // The result can be ignored: a failed look-up leaves `info_` reset, and its null env is what
    // ok() tests.
    JniHelper::getStaticMethodInfo(info_, className, methodName, signature);
}

JniStaticCall::~JniStaticCall()
{
    if (!info_.env) return;
    for (jstring s : strings_)
        if (s) info_.env->DeleteLocalRef(s);
    info_.env->DeleteLocalRef(info_.classID);
}

bool JniStaticCall::threw() { return JniHelper::clearException(info_.env, methodName_); }

jstring JniStaticCall::string(const char* text)
{
    if (!info_.env) return nullptr;
    jstring s = JniHelper::newStringUTF8(info_.env, text);
    if (s) strings_.push_back(s);
    return s;
}
