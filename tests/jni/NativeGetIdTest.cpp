// The host asks for identifiers through its native method, bound by System.load of the library.
#include "JvmEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using NativeGetID = jnitest::JvmTest;

struct IdCase {
    int id;
    const char16_t* answer;
};

TEST_F(NativeGetID, JavaGetsTheTablesAnswers)
{
    const IdCase cases[] = {
        {65561, u"play"},
        {65558, u"com.dorvika.tilecascade"},
        {65559, u"https://games.dorvika.example/more/list.json"},
        {65560, u"https://games.dorvika.example/notice/latest.json"},
        // Kept scrambled in the library, unscrambled per call.
        {65556, u"kvb-7f3a91c2e5d04b68"},
        {65557, u"kvi-2c8e5a07b1f943d6"},
        {65562, u"kvw-0d4f6b92a3e71c58"},
        {65572, u"kvw-key-9b1e4a7c52"},
        {65573, u"pub-5318270946"},
        {65577, u"kva-stat-4e62d0"},
        // Neighbours of the table and odd values.
        {65555, u"ERROR:OOPS!empty"},
        {65563, u"ERROR:OOPS!empty"},
        {65578, u"ERROR:OOPS!empty"},
        {0, u"ERROR:OOPS!empty"},
        {-65561, u"ERROR:OOPS!empty"},
    };
    JNIEnv* env = jnitest::env();
    ASSERT_NE(env, nullptr);
    jclass host = env->FindClass("com/dorvika/pellovastrin/TopActivity");
    ASSERT_NE(host, nullptr);
    jmethodID askID = env->GetStaticMethodID(host, "askID", "(I)Ljava/lang/String;");
    ASSERT_NE(askID, nullptr);
    for (const IdCase& c : cases) {
        auto answer = static_cast<jstring>(env->CallStaticObjectMethod(host, askID, static_cast<jint>(c.id)));
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            ADD_FAILURE() << "askID(" << c.id << ") threw";
            continue;
        }
        EXPECT_EQ(jnitest::toU16(env, answer), c.answer) << "id " << c.id;
        env->DeleteLocalRef(answer);
    }
    // Asking twice gives the same answer: unscrambling leaves the stored data alone.
    auto again = static_cast<jstring>(env->CallStaticObjectMethod(host, askID, static_cast<jint>(65556)));
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(jnitest::toU16(env, again), u"kvb-7f3a91c2e5d04b68");
    env->DeleteLocalRef(again);
    env->DeleteLocalRef(host);
}

} // namespace
