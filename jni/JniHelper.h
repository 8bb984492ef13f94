#pragma once
// Our small layer over the Java native interface.
//
// It keeps the Java VM handed to the library when it is loaded, gives each native thread its
// JNIEnv (attaching the thread on first use and detaching it when the thread ends), looks static
// methods up and turns UTF-8 text into Java strings. Without a VM (the library loaded outside a JVM) every
// lookup fails with one log line, so callers simply skip the call.
#include <jni.h>

#include <string>

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;   // a local reference: delete it when done
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    // The VM every later call uses; null forgets it (calls are then skipped).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's env, or null when there is no VM or attaching fails (logged).
    static JNIEnv* getEnv();

    // Finds the static method `methodName` with JNI `signature` on the class `className`
    // ("com/example/Name"). On success fills `info` and returns true; the caller deletes
    // info.classID. On failure returns false after clearing the pending Java exception and
    // writing one log line.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    // Clears an exception thrown by a Java call so the env stays usable; logs one line naming
    // `what` and returns true when there was one.
    static bool clearException(JNIEnv* env, const char* what);

    // A new Java string from zero-terminated UTF-8 text (null counts as empty). Invalid bytes
    // are replaced by U+FFFD, never handed to the VM raw. Null only if the VM is out of memory.
    static jstring newStringUTF8(JNIEnv* env, const char* text);

    // The UTF-16 form of zero-terminated UTF-8 text. Every maximal invalid subsequence (stray
    // continuation byte, truncated or overlong sequence, encoded surrogate, value above U+10FFFF)
    // becomes one U+FFFD.
    static std::u16string utf8ToUtf16(const char* text);
};
