#pragma once
// One real JVM per test process (a process can create only one), with the test host activity on
// its class path and the game library loaded into it through System.load, as the app does.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace jnitest {

// The env of the test thread; the test fails (and null is returned) when the JVM did not start.
JNIEnv* env();
JavaVM* vm();

// The calls a recording test class ("com/dorvika/pellovastrin/GameAudio") has seen since the last
// take (its static takeCalls()), as UTF-16 strings.
std::vector<std::u16string> takeCalls(const char* className);
// The host activity's recorded calls since the last take.
std::vector<std::u16string> takeHostCalls();

// Number of JNI misuse warnings the JVM has printed so far (it runs with -Xcheck:jni).
int jniWarningCount();

// Base of the JVM tests: fails a test during which the JVM reported a JNI misuse, such as a call
// made while an exception was pending.
class JvmTest : public ::testing::Test {
protected:
    void SetUp() override { warningsBefore_ = jniWarningCount(); }
    void TearDown() override
    {
        EXPECT_EQ(jniWarningCount(), warningsBefore_) << "the JVM reported JNI misuse (see its output)";
    }

private:
    int warningsBefore_ = 0;
};

// UTF-16 contents of a Java string (empty for null).
std::u16string toU16(JNIEnv* env, jstring text);

} // namespace jnitest
