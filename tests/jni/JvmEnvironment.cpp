#include "JvmEnvironment.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// The JVM relies on its own SIGSEGV handler, and it never frees much of what it allocates; nor do
// the EGL and GL drivers the surface tests load. Our own allocations are still checked for leaks.
extern "C" const char* __asan_default_options() { return "handle_segv=0"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\n"
           "leak:libEGL_mesa.so\nleak:libGLdispatch.so\nleak:swrast_dri.so\nleak:libLLVM\nleak:libgbm.so\n";
}
#endif

namespace jnitest {

namespace {

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;
std::atomic<int> g_jniWarnings{0};

// Everything the JVM prints passes here, so checked-JNI warnings can fail the test that caused them.
jint JNICALL jvmPrint(FILE* stream, const char* format, va_list args)
{
    char text[4096];
    va_list copy;
    va_copy(copy, args);
    std::vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    if (std::strstr(text, "WARNING in native method") || std::strstr(text, "FATAL ERROR in native method")) {
        ++g_jniWarnings;
    }
    return std::vfprintf(stream, format, args);
}

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string classPath = std::string("-Djava.class.path=") + MARBLE_JNI_CLASS_DIR;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            // Strict argument checking: bad text or a call with an exception pending is fatal or
            // reported here instead of passing silently.
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&jvmPrint)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, &env, &args), JNI_OK) << "the test JVM did not start";
        g_env = static_cast<JNIEnv*>(env);

        jclass host = g_env->FindClass("com/dorvika/pellovastrin/TopActivity");
        ASSERT_NE(host, nullptr) << "test host class missing from " << MARBLE_JNI_CLASS_DIR;
        jmethodID load = g_env->GetStaticMethodID(host, "loadGameLibrary", "(Ljava/lang/String;)V");
        ASSERT_NE(load, nullptr);
        jstring path = g_env->NewStringUTF(MARBLE_JNI_LIBRARY);
        g_env->CallStaticVoidMethod(host, load, path);
        if (g_env->ExceptionCheck()) {
            g_env->ExceptionDescribe();
            FAIL() << "System.load of " << MARBLE_JNI_LIBRARY << " failed";
        }
        g_env->DeleteLocalRef(path);
        g_env->DeleteLocalRef(host);
    }

    void TearDown() override
    {
        if (g_vm) g_vm->DestroyJavaVM();
        g_vm = nullptr;
        g_env = nullptr;
    }
};

// Registered before main runs; gtest_main then sets it up once around all tests.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

} // namespace

JNIEnv* env()
{
    EXPECT_NE(g_env, nullptr) << "no JVM";
    return g_env;
}

JavaVM* vm() { return g_vm; }

int jniWarningCount() { return g_jniWarnings.load(); }

std::u16string toU16(JNIEnv* env, jstring text)
{
    if (!text) return {};
    const jchar* chars = env->GetStringChars(text, nullptr);
    std::u16string result(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(env->GetStringLength(text)));
    env->ReleaseStringChars(text, chars);
    return result;
}

std::vector<std::u16string> takeHostCalls() { return takeCalls("com/dorvika/pellovastrin/TopActivity"); }

std::vector<std::u16string> takeCalls(const char* className)
{
    std::vector<std::u16string> calls;
    JNIEnv* e = env();
    if (!e) return calls;
    jclass host = e->FindClass(className);
    if (!host) {
        e->ExceptionClear();
        ADD_FAILURE() << className << " is not on the test class path";
        return calls;
    }
    jmethodID take = e->GetStaticMethodID(host, "takeCalls", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(e->CallStaticObjectMethod(host, take));
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        ADD_FAILURE() << className << ".takeCalls threw";
        e->DeleteLocalRef(host);
        return calls;
    }
    for (jsize i = 0; i < e->GetArrayLength(array); ++i) {
        auto item = static_cast<jstring>(e->GetObjectArrayElement(array, i));
        calls.push_back(toU16(e, item));
        e->DeleteLocalRef(item);
    }
    e->DeleteLocalRef(array);
    e->DeleteLocalRef(host);
    return calls;
}

} // namespace jnitest
