// The checks that log and let the program go on: ENGINE_FAIL_IF logs only when its failure holds,
// with the function and line, and answers whether it held.
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FailIf, LogsAndAnswersOnlyWhenTheFailureHolds)
{
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    engine::setLogQuiet(true);
    const int* none = nullptr;
    const int one = 1;
    const int* some = &one;
    EXPECT_TRUE(ENGINE_FAIL_IF(!none, "pointer should not be null"));
    EXPECT_FALSE(ENGINE_FAIL_IF(!some, "pointer should not be null"));
    const int line = __LINE__ + 1;
    EXPECT_TRUE(ENGINE_FAIL_IF(one > 0, "one is positive"));
    engine::setLogQuiet(false);
    engine::setLogSink({});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("pointer should not be null"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("one is positive"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("line " + std::to_string(line)), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("TestBody"), std::string::npos) << "names the function: " << lines[1];
}

} // namespace
