/*
 * Checks reading and writing numbers as text in two forms, the usual functions and the portable
 * ones in detail, which must agree. Reading runs one table of texts through both forms for double
 * and float; writing is compared with fixed texts and then over a sweep whose results are read
 * back. A successful read returns the position after the last character used, leaving the rest to
 * the caller, and a failed one returns null.
 */
#include "engine/base/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct ParseCase {
    const char* text;
    int used;      // characters read; -1: no number
    double value;  // when read
};

// What the settings store, property lists and sheets meet: plain, signed, exponents, partial reads,
// and the forms from_chars refuses.
const std::vector<ParseCase> kParseCases = {
    {"0", 1, 0},          {"42", 2, 42},          {"-3.25", 5, -3.25},    {".5", 2, 0.5},
    {"5.", 2, 5},         {"1e3", 3, 1000},       {"2.5E-2", 6, 0.025},   {"1e", 1, 1},
    {"12,34", 2, 12},     {"7}", 1, 7},           {"0x1A", 1, 0},         {"-0x10", 2, 0},
    {"1e999", -1, 0},     {"+1", -1, 0},          {" 1", -1, 0},          {"-", -1, 0},
    {"", -1, 0},          {"abc", -1, 0},         {"--1", -1, 0},         {"inf", 3, INFINITY},
    {"-infinity", 9, -INFINITY},
};

// Runs the table through one parser. Number has to be named by the caller because it cannot be
// deduced from parse; expected values are converted to it, so 0.025 is compared as a float for the
// float parsers.
template <class Number, class Parse>
void expectParses(Parse parse, const char* which)
{
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(std::string(which) + " \"" + c.text + "\"");
        // No row expects -77, so a parser that writes to out before failing is noticed.
        Number out = Number(-77);
        const char* end = c.text + std::strlen(c.text);
        const char* next = parse(c.text, end, out);
        if (c.used < 0) {
            EXPECT_EQ(next, nullptr);
            EXPECT_EQ(out, Number(-77)); // untouched on failure
            continue;
        }
        ASSERT_NE(next, nullptr);
        // An exponent without digits is not part of the number, so "1e" uses 1 character, and
        // "0x1A" stops at the x after using 1.
        EXPECT_EQ(next - c.text, c.used);
        EXPECT_EQ(out, Number(c.value));
    }
}

TEST(NumberText, readsLikeFromCharsInBothForms)
{
    using Double = const char* (*)(const char*, const char*, double&);
    using Float = const char* (*)(const char*, const char*, float&);
    // An overloaded name cannot be passed to a template by itself; the cast to a pointer type
    // picks the double or the float version.
    expectParses<double>(Double(parseNumberText), "double");
    expectParses<float>(Float(parseNumberText), "float");
    expectParses<double>(Double(detail::parseNumberTextPortable), "portable double");
    expectParses<float>(Float(detail::parseNumberTextPortable), "portable float");
}

TEST(NumberText, nanIsReadAsNan)
{
    for (auto parse : {static_cast<const char* (*)(const char*, const char*, float&)>(parseNumberText),
                       static_cast<const char* (*)(const char*, const char*, float&)>(detail::parseNumberTextPortable)}) {
        // NaN is not equal to itself, so it cannot be a row in the table, where results are
        // compared for equality.
        float out = 0;
        const char text[] = "nan";
        EXPECT_EQ(parse(text, text + 3, out), text + 3);
        EXPECT_TRUE(std::isnan(out));
    }
}

TEST(NumberText, writesTheShortestTextThatReadsBack)
{
    struct Case {
        float value;
        const char* text;
    };
    // The text has the fewest digits that still give the same float: 0.1f needs one, the smallest
    // normal float needs eight. Minus zero keeps its sign.
    const std::vector<Case> cases = {
        {0.0f, "0"},       {-0.0f, "-0"},     {0.5f, "0.5"},         {0.1f, "0.1"},        {100.0f, "100"},
        {1e10f, "1e+10"},  {1e-7f, "1e-07"},  {123456.0f, "123456"}, {0.001f, "0.001"},    {-2.75f, "-2.75"},
        {3.4028235e38f, "3.4028235e+38"},     {1.17549435e-38f, "1.1754944e-38"},          {INFINITY, "inf"},
        {-INFINITY, "-inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(floatText(c.value), c.text);
        EXPECT_EQ(detail::floatTextPortable(c.value), c.text);
    }
    // The spelling of NaN is left open; the two forms just have to match.
    EXPECT_EQ(detail::floatTextPortable(NAN), floatText(NAN));
}

TEST(NumberText, portableWritingMatchesTheStandardOnASweep)
{
    srand48(7);
    // The first 1000 values are eighths from 0 to 124.875, which a float holds exactly. The others
    // scale a number between -0.5 and 0.5 by a power of ten from -8 to 8. The fixed seed repeats
    // the same sequence on each run.
    for (int i = 0; i < 3000; ++i) {
        // Spread over many magnitudes, both signs, and the plain values the game stores.
        const float value = i < 1000 ? float(i) / 8.0f : float((drand48() - 0.5) * std::pow(10.0, drand48() * 16 - 8));
        const std::string text = floatText(value);
        ASSERT_EQ(detail::floatTextPortable(value), text) << value;
        float back = 0;
        ASSERT_EQ(parseNumberText(text.data(), text.data() + text.size(), back), text.data() + text.size());
        // Exact equality is meant: the text must bring back the very same float, not a near one.
        ASSERT_EQ(back, value);
    }
}

} // namespace
