/*
 * Checks how file names become paths and how files are read, using a temporary resource root and
 * the log lines collected by the fixture. Names are resolved first, against the root or next to
 * another file, and the reading tests then use both short and full names. A failed read must give
 * an empty result and one log line.
 */
#include "engine/resources/ResourceFixture.h"

using engine::FileUtils;

namespace {

class FileUtilsTest : public restest::ResourceTest {};

TEST_F(FileUtilsTest, ResolvesNamesAgainstTheRoot)
{
    FileUtils* f = FileUtils::getInstance();
    EXPECT_EQ(f->fullPathForFilename("a.png"), path("a.png"));
    EXPECT_EQ(f->fullPathForFilename("sub/a.png"), path("sub/a.png"));
    EXPECT_EQ(f->fullPathForFilename("/abs/a.png"), "/abs/a.png");
    EXPECT_EQ(f->fullPathForFilename(""), "");
    f->setResourceRoot(dir + "/"); // a trailing slash does not double
    EXPECT_EQ(f->fullPathForFilename("a.png"), path("a.png"));
}

TEST_F(FileUtilsTest, ResolvesNamesNextToAnotherFile)
{
    // The folder part of relativeTo is put before the name, and an absolute name ignores it. The
    // root is not added here: "b.png" next to "sheets/b.plist" stays the relative "sheets/b.png".
    const struct { const char* name; const char* relativeTo; const char* expected; } cases[] = {
        {"b.png", "sheets/b.plist", "sheets/b.png"},
        {"b.png", "b.plist", "b.png"},
        {"x/b.png", "a/b/c.plist", "a/b/x/b.png"},
        {"/abs/b.png", "a/b.plist", "/abs/b.png"},
        {"b.png", "/root/a/b.plist", "/root/a/b.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileUtils::fullPathFromRelativeFile(c.name, c.relativeTo), c.expected) << c.name << " " << c.relativeTo;
}

TEST_F(FileUtilsTest, ReadsWholeBinaryFilesByRelativeAndAbsoluteName)
{
    // The zero bytes and line-end characters would expose a read that stops at a zero or converts
    // text.
    const std::vector<uint8_t> bytes = {0, 1, 0xFF, 0, '\n', '\r', 7};
    write("sub/data.bin", bytes);
    FileUtils* f = FileUtils::getInstance();
    EXPECT_TRUE(f->isFileExist("sub/data.bin"));
    EXPECT_EQ(f->getFileData("sub/data.bin"), bytes);
    EXPECT_EQ(f->getFileData(path("sub/data.bin")), bytes);
    write("text.txt", "two\nlines");
    EXPECT_EQ(f->getStringFromFile("text.txt"), "two\nlines");
    write("empty.txt", "");
    // An empty file yields a value holding no bytes, which callers can tell apart from the missing
    // value of a failed read.
    ASSERT_TRUE(f->getFileData("empty.txt").has_value());
    EXPECT_TRUE(f->getFileData("empty.txt")->empty());
    EXPECT_TRUE(lines.empty()) << allLines();
}

TEST_F(FileUtilsTest, MissingFileOrFolderGivesOneLineNamingIt)
{
    std::filesystem::create_directories(path("folder"));
    FileUtils* f = FileUtils::getInstance();
    for (const std::string name : {"nothere.png", "folder"}) {
        lines.clear();
        // This query runs after the clear, so the count of one below also proves that asking about
        // a missing file logs nothing.
        EXPECT_FALSE(f->isFileExist(name));
        EXPECT_FALSE(f->getFileData(name).has_value());
        EXPECT_EQ(lines.size(), 1u) << allLines();
        EXPECT_EQ(linesNaming("\"" + name + "\""), 1) << allLines();
    }
    lines.clear();
    // A missing file and an empty one both give an empty string here, so the log line is what
    // tells them apart.
    EXPECT_EQ(f->getStringFromFile("gone.txt"), "");
    EXPECT_EQ(linesNaming("gone.txt"), 1);
    EXPECT_FALSE(f->isFileExist(""));
}

} // namespace
