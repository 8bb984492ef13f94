/*
 * Exercises a settings store that keeps typed values under string keys in one XML file: values
 * survive a restart, damaged files are moved aside, and a flush that is killed leaves a whole file
 * behind. The fixture gives each test a new folder and captures the log. Since the store is one
 * shared instance, reopen() destroys it and points a new one at the same path, which stands for a
 * restart. Closing a store writes its pending changes, so a changed store has to be closed or
 * flushed before its file is compared or replaced.
 */
#include "engine/base/Log.h"
#include "engine/resources/UserDefault.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a test that must know a file exists
// checks that separately.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The real settings file in a fresh temporary folder, with log lines captured.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefault::destroyInstance();
        char pattern[] = "/tmp/userdefault-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/UserDefault.xml";
        setLogSink([this](const std::string& line) { lines.push_back(line); });
        setLogQuiet(true);
    }
    void TearDown() override
    {
        // Closing may still save and log, so it comes before the folder goes and before the sink,
        // which points at this fixture, is removed.
        UserDefault::destroyInstance();
        setLogSink(nullptr);
        setLogQuiet(false);
        fs::remove_all(dir);
    }
    // Opens the file as a brand-new store instance, as a new run of the program would.
    UserDefault* reopen()
    {
        // Pointers to the previous store die here. Its pending changes are written first, and
        // setFilePath below loads the file at once, moving a damaged one aside before any getter
        // is called.
        UserDefault::destroyInstance();
        UserDefault* store = UserDefault::getInstance();
        store->setFilePath(path);
        return store;
    }
    int linesContaining(const std::string& needle) const
    {
        int n = 0;
        for (const auto& line : lines) n += line.find(needle) != std::string::npos;
        return n;
    }
    std::set<std::string> filesInDir() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }
    // A small store written by our own code, used as the good content to damage.
    std::string goodFileBytes()
    {
        UserDefault* store = reopen();
        store->setIntegerForKey("smallnum", 7);
        store->setBoolForKey("eweqq", false);
        store->setStringForKey("name", "marble");
        EXPECT_TRUE(store->flush());
        UserDefault::destroyInstance();
        std::string bytes = readFile(path);
        fs::remove(path);
        lines.clear();
        return bytes;
    }
    void expectDefaults(UserDefault* store)
    {
        // Each default differs from what goodFileBytes() stores (1 against 7, true against false,
        // none against marble), so a value that slipped through from a damaged file would show.
        EXPECT_EQ(store->getIntegerForKey("smallnum", 1), 1);
        EXPECT_TRUE(store->getBoolForKey("eweqq", true));
        EXPECT_EQ(store->getStringForKey("name", "none"), "none");
    }

    std::string dir;
    std::string path;
    std::vector<std::string> lines;
};

TEST_F(UserDefaultTest, valuesSurviveClosingAndReopeningTheFile)
{
    // INT_MAX and INT_MIN are the ends of the range. The floats are compared exactly below, so
    // their text form must carry enough digits to give back the same float.
    const std::vector<int> ints = {0, 1, -1, 1500, INT_MAX, INT_MIN};
    const std::vector<float> floats = {0.0f, 0.1f, -2.5f, 1e-30f, 3.4e38f};
    // Quotes, angle brackets and ampersands would break an attribute if written raw, and an XML
    // reader turns a raw newline or tab in an attribute into a space, so these need escaping to
    // come back unchanged.
    const std::vector<std::string> strings = {
        "", "plain", "  leading and trailing  ", "<tag attr=\"q\">&amp;</tag>'", "line\nbreak\ttab\rcr",
        "caf\xc3\xa9 \xe2\x9c\x93",
    };
    UserDefault* store = reopen();
    for (std::size_t i = 0; i < ints.size(); ++i) store->setIntegerForKey("int" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) store->setFloatForKey("float" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < strings.size(); ++i) store->setStringForKey("str" + std::to_string(i), strings[i]);
    store->setBoolForKey("on", true);
    store->setBoolForKey("off", false);
    store->setIntegerForKey("key with spaces & <odd> \"chars\"", 42);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(filesInDir(), std::set<std::string>{"UserDefault.xml"}); // no temporary file left behind

    store = reopen();
    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(store->getIntegerForKey("int" + std::to_string(i), 99), ints[i]) << i;
    for (std::size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(store->getFloatForKey("float" + std::to_string(i), 99.0f), floats[i]) << i;
    for (std::size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(store->getStringForKey("str" + std::to_string(i), "default"), strings[i]) << i;
    EXPECT_TRUE(store->getBoolForKey("on", false));
    EXPECT_FALSE(store->getBoolForKey("off", true));
    EXPECT_EQ(store->getIntegerForKey("key with spaces & <odd> \"chars\"", 0), 42);
    EXPECT_EQ(linesContaining("damaged"), 0);
}

TEST_F(UserDefaultTest, laterFlushReplacesEarlierValues)
{
    UserDefault* store = reopen();
    store->setIntegerForKey("level5score", 900);
    store->setBoolForKey("fewwfw", true);
    ASSERT_TRUE(store->flush());
    // The second flush must replace the entries: a file with the same key twice counts as damaged
    // and would give the defaults here.
    store->setIntegerForKey("level5score", 1200);
    store->setBoolForKey("fewwfw", false);
    ASSERT_TRUE(store->flush());

    store = reopen();
    EXPECT_EQ(store->getIntegerForKey("level5score", 0), 1200);
    EXPECT_FALSE(store->getBoolForKey("fewwfw", true));
}

TEST_F(UserDefaultTest, pendingChangesAreSavedWhenTheStoreCloses)
{
    reopen()->setIntegerForKey("theme", 3);
    EXPECT_EQ(reopen()->getIntegerForKey("theme", 1), 3);
}

TEST_F(UserDefaultTest, switchingFilesSavesPendingChangesToTheOldFile)
{
    UserDefault* store = reopen();
    store->setIntegerForKey("smallnum", 12);
    const std::string other = dir + "/Other.xml";
    // Changing the path first writes the pending 12 to the old file, then starts from the contents
    // of the new one; the 12 must not carry over.
    store->setFilePath(other);
    EXPECT_EQ(store->getIntegerForKey("smallnum", 1), 1); // the other file is new
    EXPECT_EQ(reopen()->getIntegerForKey("smallnum", 1), 12);
}

TEST_F(UserDefaultTest, missingFileGivesDefaultsWithOneLogLineAndCreatesNothing)
{
    UserDefault* store = reopen();
    expectDefaults(store);
    EXPECT_EQ(store->getFloatForKey("volume", 0.5f), 0.5f);
    EXPECT_TRUE(store->flush()); // nothing changed, nothing to write
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(linesContaining(path), 1);
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(UserDefaultTest, damagedFileGivesDefaultsAndIsKeptAside)
{
    // Holds a zero byte in the middle, so the string below is built with an explicit length;
    // sizeof minus one drops only the final terminator.
    static const char kGarbage[] = "\x89PNG\x01\xff\xfe garbage \0\x7f binary";
    const std::string good = goodFileBytes();
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Several entries still hold a readable smallnum of 7, yet the file must be refused as a whole
    // and not kept in part. Cut before the closing tag, for example, all elements are complete and
    // only the end is missing. The number 99999999999 lies beyond INT_MAX, 2147483647.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"truncated in an element", good.substr(0, good.find("smallnum") + 4)},
        {"truncated before the closing tag", good.substr(0, good.find("</userDefault>"))},
        {"garbage bytes", std::string(kGarbage, sizeof kGarbage - 1)},
        {"only spaces", "   \n\n  "},
        {"other XML document", "<?xml version=\"1.0\"?><plist><dict/></plist>"},
        {"wrong version", "<userDefault version=\"9\"><int key=\"smallnum\" value=\"7\"/></userDefault>"},
        {"unknown element", "<userDefault version=\"1\"><long key=\"smallnum\" value=\"7\"/></userDefault>"},
        {"element without a key", "<userDefault version=\"1\"><int value=\"7\"/></userDefault>"},
        {"int that is not a number", "<userDefault version=\"1\"><int key=\"smallnum\" value=\"7x\"/></userDefault>"},
        {"int out of range", "<userDefault version=\"1\"><int key=\"smallnum\" value=\"99999999999\"/></userDefault>"},
        {"bool that is not a bool", "<userDefault version=\"1\"><bool key=\"eweqq\" value=\"yes\"/></userDefault>"},
        {"key twice", "<userDefault version=\"1\"><int key=\"smallnum\" value=\"7\"/>"
                      "<int key=\"smallnum\" value=\"8\"/></userDefault>"},
        {"text inside the root", "<userDefault version=\"1\">oops<int key=\"smallnum\" value=\"7\"/></userDefault>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder makes the kept-aside name start at corrupt-1 again. The previous round's
        // store is still open but has nothing pending, so closing it in reopen() does not write
        // over the new bytes.
        fs::remove_all(dir);
        fs::create_directory(dir);
        writeFile(path, c.bytes);
        lines.clear();

        UserDefault* store = reopen();
        expectDefaults(store);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        EXPECT_EQ(filesInDir(), std::set<std::string>{"UserDefault.xml.corrupt-1"});
        EXPECT_EQ(readFile(path + ".corrupt-1"), c.bytes);

        // Saving afterwards writes a good new file and leaves the damaged one alone.
        store->setIntegerForKey("smallnum", 2);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(reopen()->getIntegerForKey("smallnum", 1), 2);
        EXPECT_EQ(readFile(path + ".corrupt-1"), c.bytes);
    }
}

// A read-only store reads the file but never changes what is on disk: neither a good file nor a
// damaged one, nor a missing one, however often it is flushed or closed.
TEST_F(UserDefaultTest, readOnlyStoreLeavesTheFolderAsItFoundIt)
{
    const std::string good = goodFileBytes();
    for (const std::string& bytes : {good, std::string("garbage"), std::string()}) {
        SCOPED_TRACE(bytes.empty() ? "missing" : bytes == good ? "good" : "damaged");
        fs::remove_all(dir);
        fs::create_directory(dir);
        if (!bytes.empty()) writeFile(path, bytes);
        const std::set<std::string> before = filesInDir();

        UserDefault::destroyInstance();
        UserDefault* store = UserDefault::getInstance();
        // Read-only must be set before the path, since setting the path loads the file and would
        // move a damaged one aside; that is why reopen() is not used.
        store->setReadOnly(true);
        store->setFilePath(path);
        EXPECT_EQ(store->getIntegerForKey("smallnum", 1), bytes == good ? 7 : 1);
        store->setIntegerForKey("smallnum", 30);
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(store->getIntegerForKey("smallnum", 1), 30);  // kept in memory
        UserDefault::destroyInstance();

        EXPECT_EQ(filesInDir(), before);
        if (!bytes.empty()) {
            EXPECT_EQ(readFile(path), bytes);
        }
    }
}

// Whatever sits in the file's place that is not a small regular file is damage: a pipe would block
// the start, a link to an endless device would fill the memory. It is kept aside as it is.
TEST_F(UserDefaultTest, onlyASmallRegularFileIsRead)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        fs::file_type keptAs;
        const char* why;
    };
    // The value alone is kMaxFileSize characters, so the markup around it pushes the file over the
    // limit, and being well formed it can fail for its size only.
    const std::string big = "<userDefault version=\"1\"><string key=\"name\" value=\"" +
                            std::string(std::size_t(UserDefault::kMaxFileSize), 'x') + "\"/></userDefault>";
    const std::vector<Case> cases = {
        {"pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, fs::file_type::fifo, "pipe"},
        {"folder", [&] { fs::create_directory(path); }, fs::file_type::directory, "folder"},
        {"link to an endless device", [&] { fs::create_symlink("/dev/zero", path); }, fs::file_type::symlink, "device"},
        {"well-formed but too large", [&] { writeFile(path, big); }, fs::file_type::regular, "larger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        c.make();
        lines.clear();

        UserDefault* store = reopen();
        expectDefaults(store);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
        // symlink_status looks at the entry itself. Following the link would report the device it
        // points to, while the check is that the link was moved as a link.
        EXPECT_EQ(fs::symlink_status(path + ".corrupt-1").type(), c.keptAs);
        store->setIntegerForKey("smallnum", 2);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(reopen()->getIntegerForKey("smallnum", 1), 2);
    }
}

// Every cut of a good file short of its closing tag must be noticed, wherever the cut falls.
TEST_F(UserDefaultTest, everyTruncationOfAGoodFileIsDetected)
{
    const std::string good = goodFileBytes();
    // Index just past the closing tag. Cuts beyond it lose only what follows the root element, so
    // the loop stops there.
    const std::size_t whole = good.find("</userDefault>") + std::string("</userDefault>").size();
    ASSERT_NE(whole, std::string::npos);
    for (std::size_t length = 0; length < whole; ++length) {
        SCOPED_TRACE("kept " + std::to_string(length) + " of " + std::to_string(good.size()) + " bytes");
        writeFile(path, good.substr(0, length));
        lines.clear();
        UserDefault* store = reopen();
        EXPECT_EQ(store->getIntegerForKey("smallnum", 1), 1);
        EXPECT_EQ(linesContaining("damaged"), 1);
        ASSERT_TRUE(fs::exists(path + ".corrupt-1"));
        // Frees the name, so that the next cut is kept as corrupt-1 again and not under the next
        // number.
        fs::remove(path + ".corrupt-1");
    }
    writeFile(path, good);
    EXPECT_EQ(reopen()->getIntegerForKey("smallnum", 1), 7);
}

TEST_F(UserDefaultTest, eachDamagedFileGetsItsOwnName)
{
    writeFile(path, "first broken");
    reopen();
    writeFile(path, "second broken");
    reopen();
    EXPECT_EQ(readFile(path + ".corrupt-1"), "first broken");
    EXPECT_EQ(readFile(path + ".corrupt-2"), "second broken");
    EXPECT_EQ(linesContaining("damaged"), 2);
}

TEST_F(UserDefaultTest, readingAKeyAsAnotherTypeGivesTheDefault)
{
    UserDefault* store = reopen();
    lines.clear();
    store->setIntegerForKey("eweqq", 1);
    // The stored 1 would also read as true, so the result alone proves nothing; the log lines
    // counted below do.
    EXPECT_TRUE(store->getBoolForKey("eweqq", true));
    EXPECT_EQ(store->getStringForKey("eweqq", "x"), "x");
    EXPECT_EQ(linesContaining("eweqq"), 2);
    store->setBoolForKey("eweqq", false); // a set with another type replaces the value
    EXPECT_FALSE(store->getBoolForKey("eweqq", true));
    EXPECT_EQ(store->getIntegerForKey("eweqq", 5), 5);
}

TEST_F(UserDefaultTest, unwritableFolderFailsTheFlushWithALogLine)
{
    UserDefault* store = UserDefault::getInstance();
    store->setFilePath(dir + "/no/such/folder/UserDefault.xml");
    store->setIntegerForKey("smallnum", 4);
    lines.clear();
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(linesContaining("could not save"), 1);
    EXPECT_EQ(store->getIntegerForKey("smallnum", 1), 4); // still in memory
}

TEST_F(UserDefaultTest, flushListenerHearsEveryWriteAndNothingElse)
{
    UserDefault* store = reopen();
    int heard = 0;
    std::string onDisk;
    // The listener refers to local variables of this test, so the store has to be closed before
    // the test ends.
    store->setFlushListener([&] {
        ++heard;
        onDisk = readFile(path); // the file is complete when the listener runs
    });
    store->setIntegerForKey("smallnum", 3);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(heard, 1);
    EXPECT_NE(onDisk.find("value=\"3\""), std::string::npos);
    EXPECT_TRUE(store->flush()); // nothing changed: nothing written, nothing heard
    store->setIntegerForKey("smallnum", 3);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(heard, 1);

    store->setFilePath(dir + "/no/such/folder/UserDefault.xml");
    store->setIntegerForKey("smallnum", 4);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(heard, 1); // a failed write is not announced

    // Leaving the unwritable path brings no call either: the 4 cannot be saved there, and the
    // count only reaches 2 through the 5.
    store->setFilePath(path);
    store->setIntegerForKey("smallnum", 5);
    UserDefault::destroyInstance(); // closing saves the pending change, and says so
    EXPECT_EQ(heard, 2);
}

// One consistent generation of values: every key carries the generation number.
void writeGeneration(UserDefault* store, int generation)
{
    // The numbers of two generations do not overlap: i stays below 200, so generation 1 uses 1000
    // to 1199 and generation 2 uses 2000 to 2199. A file mixed from two flushes would therefore
    // show. The pad adds 4000 bytes of a letter that comes round again after 26 generations.
    store->setIntegerForKey("generation", generation);
    for (int i = 0; i < 200; ++i) store->setIntegerForKey("k" + std::to_string(i), generation * 1000 + i);
    store->setStringForKey("pad", std::string(4000, static_cast<char>('a' + generation % 26)));
}

void expectGeneration(UserDefault* store, int generation)
{
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(store->getIntegerForKey("k" + std::to_string(i), -1), generation * 1000 + i) << i;
    EXPECT_EQ(store->getStringForKey("pad"), std::string(4000, static_cast<char>('a' + generation % 26)));
}

TEST_F(UserDefaultTest, flushKilledAtRandomMomentsLeavesTheOldOrTheNewFile)
{
    UserDefault* store = reopen();
    writeGeneration(store, 1);
    ASSERT_TRUE(store->flush());
    // No store may be open when the process forks: the child would inherit it, and getInstance()
    // would not start afresh.
    UserDefault::destroyInstance();

    srand48(61);
    int last = 1;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setLogSink(nullptr);
            UserDefault* writer = UserDefault::getInstance();
            writer->setFilePath(path);
            // There is no exit condition: the child must not return into the test runner and ends
            // only by the kill. Starting one above the generation on disk makes the numbers rise
            // from round to round.
            for (int g = writer->getIntegerForKey("generation", 0) + 1;; ++g) {
                writeGeneration(writer, g);
                writer->flush();
            }
        }
        // Waits 500 to 20499 microseconds, so that the kills fall at different points of the
        // writing.
        usleep(static_cast<useconds_t>(500 + lrand48() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so nothing writes while the file is checked; the signal
        // status shows that it was killed and did not end by itself.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        lines.clear();
        store = reopen();
        // The path must hold a whole file at whatever moment the kill came: neither a partial one
        // nor, between old and new, none.
        EXPECT_EQ(linesContaining("damaged"), 0);
        EXPECT_EQ(linesContaining("no settings file"), 0);
        int generation = store->getIntegerForKey("generation", 0);
        // Equal is allowed: a writer killed before its first flush is done leaves the previous
        // file. With last at 4 the file holds 4, or 5 and up if a flush got through.
        EXPECT_GE(generation, last);
        expectGeneration(store, generation);
        last = generation;
        UserDefault::destroyInstance();
    }
    EXPECT_GT(last, 1) << "the writer never finished a flush; the rounds proved nothing";
}

} // namespace
