#include "jni/JniHelper.h"

#include "engine/base/Log.h"

#include <atomic>

namespace {

// The VM is set from the library-load hook and read from whichever thread calls the host.
std::atomic<JavaVM*> g_vm{nullptr};

// A thread that we attached must detach before it ends, or the VM waits for it at shutdown.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment()
    {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// AttachCurrentThread's out-parameter is void** in the JDK's jni.h and JNIEnv** in Android's: this
// converts to whichever the header declares.
struct EnvOut {
    JNIEnv** env;
    operator JNIEnv**() const { return env; }
    operator void**() const { return reinterpret_cast<void**>(env); }
};

constexpr char16_t kReplacement = 0xFFFD;

// Length of the UTF-8 sequence led by `lead` and the allowed range of its second byte, which
// excludes overlong forms, surrogates and values above U+10FFFF. Zero length: not a lead byte.
struct LeadInfo {
    int length;
    unsigned char low;
    unsigned char high;
};

LeadInfo leadInfo(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

void appendCodePoint(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) { g_vm.store(vm); }

JavaVM* JniHelper::getJavaVM() { return g_vm.load(); }

JNIEnv* JniHelper::getEnv()
{
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        engine::log("JniHelper: GetEnv failed (%d)", static_cast<int>(status));
        return nullptr;
    }
    if (vm->AttachCurrentThread(EnvOut{&env}, nullptr) != JNI_OK) {
        engine::log("JniHelper: could not attach this thread to the Java VM");
        return nullptr;
    }
    t_attachment.vm = vm;
    return env;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature)
{
    info = JniMethodInfo{};
    if (!className || !methodName || !signature) {
        engine::log("JniHelper: static method lookup without class, name or signature");
        return false;
    }
    JNIEnv* env = getEnv();
    if (!env) {
        engine::log("JniHelper: no Java VM, %s.%s%s not called", className, methodName, signature);
        return false;
    }
    jclass classID = env->FindClass(className);
    if (!classID) {
        env->ExceptionClear();
        engine::log("JniHelper: class %s not found, %s%s not called", className, methodName, signature);
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
    if (!methodID) {
        env->ExceptionClear();
        env->DeleteLocalRef(classID);
        engine::log("JniHelper: static method %s.%s%s not found", className, methodName, signature);
        return false;
    }
    info.env = env;
    info.classID = classID;
    info.methodID = methodID;
    return true;
}

bool JniHelper::clearException(JNIEnv* env, const char* what)
{
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    engine::log("JniHelper: %s threw a Java exception; cleared", what ? what : "a Java call");
    return true;
}

jstring JniHelper::newStringUTF8(JNIEnv* env, const char* text)
{
    if (!env) return nullptr;
    // NewStringUTF takes modified UTF-8 and may abort the VM on bad input; UTF-16 is unambiguous.
    std::u16string utf16 = utf8ToUtf16(text);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is UTF-16");
    jstring result = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    if (!result) clearException(env, "NewString");
    return result;
}

std::u16string JniHelper::utf8ToUtf16(const char* text)
{
    std::u16string out;
    if (!text) return out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (s[i]) {
        unsigned char lead = s[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        LeadInfo li = leadInfo(lead);
        if (li.length == 0 || s[i + 1] < li.low || s[i + 1] > li.high) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        char32_t cp = lead & (0xFF >> (li.length + 1));
        int used = 1;
        // The terminating zero is no continuation byte, so a cut-off sequence stops here too.
        while (used < li.length && (used == 1 || (s[i + used] & 0xC0) == 0x80)) {
            cp = (cp << 6) | (s[i + used] & 0x3F);
            ++used;
        }
        i += used;
        if (used == li.length) appendCodePoint(out, cp);
        else out.push_back(kReplacement);
    }
    return out;
}
