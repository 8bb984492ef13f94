/*
 * Feeds plist text to PList::parse, and one file to PList::loadFile, and checks both the value
 * tree that comes back and the log. The good document, kDoc, is read whole for types and lookups,
 * cut short at each length before its closing tag ends, and written to disk for the file test.
 * Refused input must give an empty optional and exactly one log line naming the document, so the
 * failure tests compare the fixture's lines and clear them before each case when they run several.
 */
#include "engine/resources/ResourceFixture.h"

#include "engine/resources/PList.h"

using engine::PList;
using engine::PListValue;
using Type = engine::PListValue::Type;

namespace {

class PListTest : public restest::ResourceTest {};

// Twelve keys sit in the root dict, the count that ReadsEveryValueType checks, so a key added here
// needs that number raised. The spaces in numberText and space are meant: strings must come back
// untrimmed, while number lookups must still read 12.25.
const char* kDoc = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>real</key><real>2.5</real>
    <key>integer</key><integer>-7</integer>
    <key>numberText</key><string> 12.25 </string>
    <key>word</key><string>hello &amp; bye</string>
    <key>space</key><string> </string>
    <key>emptyString</key><string></string>
    <key>yes</key><true/>
    <key>no</key><false/>
    <key>when</key><date>2012-01-02T03:04:05Z</date>
    <key>blob</key><data>SGVsbG8=</data>
    <key>list</key>
    <array>
        <integer>1</integer>
        <dict><key>inner</key><real>0.5</real></dict>
        <array/>
    </array>
    <key>emptyDict</key>
    <dict>
    </dict>
</dict>
</plist>
)";

TEST_F(PListTest, ReadsEveryValueType)
{
    auto doc = PList::parse(kDoc, "doc");
    ASSERT_TRUE(doc.has_value()) << allLines();
    ASSERT_TRUE(doc->isDict());
    EXPECT_EQ(doc->size(), 12u);
    // string() must give the text of a leaf whatever its type: the real reads as "2.5", booleans
    // read as their tag name, the ampersand entity is decoded, and data stays in its base64 form.
    const struct { const char* key; Type type; const char* text; } leaves[] = {
        {"real", Type::Real, "2.5"},          {"integer", Type::Integer, "-7"},
        {"numberText", Type::String, " 12.25 "}, {"word", Type::String, "hello & bye"},
        {"space", Type::String, " "},         {"emptyString", Type::String, ""},
        {"yes", Type::Boolean, "true"},       {"no", Type::Boolean, "false"},
        {"when", Type::Date, "2012-01-02T03:04:05Z"}, {"blob", Type::Data, "SGVsbG8="},
    };
    for (const auto& l : leaves) {
        const PListValue* v = doc->find(l.key);
        ASSERT_NE(v, nullptr) << l.key;
        EXPECT_EQ(v->type(), l.type) << l.key;
        EXPECT_EQ(v->string(), l.text) << l.key;
    }
    const PListValue& list = (*doc)["list"];
    ASSERT_TRUE(list.isArray());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(0).asNumber(), 1);
    EXPECT_EQ(list.at(1).number("inner"), 0.5);
    EXPECT_TRUE(list.at(2).isArray());
    EXPECT_EQ(list.at(2).size(), 0u);
    // Index 3 is one past the last of the three items and must yield a value of type none.
    EXPECT_TRUE(list.at(3).isNone());
    EXPECT_TRUE((*doc)["emptyDict"].isDict());
    EXPECT_EQ((*doc)["emptyDict"].size(), 0u);
    EXPECT_TRUE(lines.empty()) << allLines();
}

TEST_F(PListTest, LookupsAreForgivingAboutHowValuesAreStored)
{
    auto doc = PList::parse(kDoc);
    ASSERT_TRUE(doc.has_value());
    const struct { const char* key; double number; bool flag; } cases[] = {
        {"real", 2.5, true},       {"integer", -7, true},   {"numberText", 12.25, true},
        {"yes", 1, true},          {"no", 0, false},        {"word", -1, true},   // not a number: defaults
        {"emptyString", -1, true}, {"when", -1, true},      {"list", -1, true},   {"absent", -1, true},
    };
    for (const auto& c : cases) {
        // No value in the document is -1, so it shows when the default was used: "word" gives -1,
        // numberText gives 12.25. The boolean default is true, so among these keys just "no" can
        // prove that a stored value won over it.
        EXPECT_EQ(doc->number(c.key, -1), c.number) << c.key;
        EXPECT_EQ(doc->boolean(c.key, true), c.flag) << c.key;
    }
    EXPECT_EQ(doc->string("word"), "hello & bye");
    EXPECT_EQ(doc->string("real"), "2.5");
    EXPECT_EQ(doc->string("list", "dflt"), "dflt");
    // A boolean is not handed out as text by key, though string() on the value itself gives
    // "true".
    EXPECT_EQ(doc->string("yes", "dflt"), "dflt");
    EXPECT_EQ(doc->string("absent", "dflt"), "dflt");
    // Lookups on the wrong kind of value answer with defaults, never fail.
    EXPECT_EQ((*doc)["real"]["x"].number("y", 3), 3);
    EXPECT_TRUE((*doc)["real"].dict().empty());
    EXPECT_TRUE((*doc)["word"].array().empty());

    auto flags = PList::parse("<plist><array><string>true</string><string>NO</string><string>0</string>"
                              "<string>maybe</string><integer>2</integer></array></plist>");
    ASSERT_TRUE(flags.has_value());
    // Each default is the opposite of the expected answer, so it cannot be what passes. "maybe" is
    // asked with both defaults because it must give back whichever it gets.
    EXPECT_TRUE(flags->at(0).asBool(false));
    EXPECT_FALSE(flags->at(1).asBool(true));
    EXPECT_FALSE(flags->at(2).asBool(true));
    EXPECT_TRUE(flags->at(3).asBool(true));
    EXPECT_FALSE(flags->at(3).asBool(false));
    EXPECT_TRUE(flags->at(4).asBool(false));
}

TEST_F(PListTest, AcceptsABareRootValue)
{
    auto v = PList::parse("<dict><key>a</key><integer>3</integer></dict>");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->number("a"), 3);
}

TEST_F(PListTest, EveryTruncationOfADocumentIsRefusedWithOneLine)
{
    const std::string doc = kDoc;
    // end lies just past the closing tag, leaving out the final newline, so the longest cut lacks
    // just the last character of that tag and must still be refused.
    const std::size_t end = doc.find("</plist>") + std::string("</plist>").size();
    for (std::size_t cut = 0; cut < end; ++cut) {
        lines.clear();
        EXPECT_FALSE(PList::parse(doc.substr(0, cut), "cut.plist").has_value()) << "cut at " << cut;
        EXPECT_EQ(lines.size(), 1u) << "cut at " << cut << "\n" << allLines();
        EXPECT_EQ(linesNaming("cut.plist"), 1);
    }
    EXPECT_TRUE(PList::parse(doc.substr(0, end)).has_value());
}

TEST_F(PListTest, MalformedDocumentsAreRefusedWithOneLine)
{
    // The arrays are balanced, 200 opened and 200 closed, so depth is the sole reason to refuse
    // this document.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    const struct { const char* what; std::string xml; } cases[] = {
        {"not xml", "this is not xml"},
        {"empty plist", "<plist version=\"1.0\"></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"two keys in a row", "<plist><dict><key>a</key><key>b</key><real>1</real></dict></plist>"},
        {"value without key", "<plist><dict><real>1</real></dict></plist>"},
        {"unknown element", "<plist><dict><key>a</key><float>1</float></dict></plist>"},
        {"mismatched tags", "<plist><dict><key>a</key><real>1</integer></dict></plist>"},
        {"nested too deeply", "<plist>" + deep + "</plist>"},
    };
    for (const auto& c : cases) {
        lines.clear();
        EXPECT_FALSE(PList::parse(c.xml, "bad.plist").has_value()) << c.what;
        EXPECT_EQ(lines.size(), 1u) << c.what << "\n" << allLines();
        EXPECT_EQ(linesNaming("bad.plist"), 1) << c.what;
    }
}

TEST_F(PListTest, LoadsFilesAndNamesMissingOnes)
{
    write("p/a.plist", kDoc);
    auto v = PList::loadFile("p/a.plist");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->number("real"), 2.5);
    EXPECT_FALSE(PList::loadFile("p/none.plist").has_value());
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(linesNaming("p/none.plist"), 1);
}

} // namespace
