// Text handed to Java: valid UTF-8 arrives intact, invalid bytes arrive as U+FFFD and never reach
// the VM raw (a raw hand-over shows up here as mangled text, not always as a VM error).
#include "Classes/host/KivBridge.h"
#include "JvmEnvironment.h"
#include "jni/JniHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Text = jnitest::JvmTest;

struct TextCase {
    const char* label;
    const char* utf8;
    std::u16string utf16;
};

const std::vector<TextCase>& textCases()
{
    static const std::vector<TextCase> cases = {
        {"empty", "", u""},
        {"ascii", "com.dorvika.tilecascade", u"com.dorvika.tilecascade"},
        {"two-byte", "caf\xC3\xA9", u"caf\u00E9"},
        {"three-byte", "\xE2\x82\xAC 5", u"\u20AC 5"},
        {"four-byte becomes a surrogate pair", "\xF0\x9F\x8E\xB1", u"\U0001F3B1"},
        {"highest code points", "\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uFFFF\U0010FFFF"},
        {"stray continuation byte", "a\x80" "b", u"a\uFFFDb"},
        {"lead byte without continuation", "\xC3(", u"\uFFFD("},
        {"sequence cut by the end", "ab\xE2\x82", u"ab\uFFFD"},
        {"four-byte sequence cut short", "\xF0\x9F\x8Ex", u"\uFFFDx"},
        {"overlong two-byte", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"modified-UTF-8 zero", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"bytes never used", "\xF5\x80\xFF\xFE", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        // One replacement per maximal invalid subpart, the Unicode standard's own example.
        {"maximal subparts", "a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d",
         u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
    };
    return cases;
}

TEST_F(Text, Utf8BecomesUtf16WithInvalidBytesReplaced)
{
    for (const TextCase& c : textCases()) {
        EXPECT_EQ(JniHelper::utf8ToUtf16(c.utf8), c.utf16) << c.label;
    }
    EXPECT_TRUE(JniHelper::utf8ToUtf16(nullptr).empty());
}

TEST_F(Text, HostReceivesTheTextIntactOrReplaced)
{
    jnitest::takeHostCalls();
    for (const TextCase& c : textCases()) {
        KivBridge::showMoreGames(c.utf8);
        std::vector<std::u16string> calls = jnitest::takeHostCalls();
        ASSERT_EQ(calls.size(), 1u) << c.label;
        EXPECT_EQ(calls[0], u"CPP_showMoreGames:" + c.utf16) << c.label;
    }
}

} // namespace
