// The layering of the source tree: engine below the game, the game below jni/ and the platform, no
// SDL outside the platform and engine/backends, and no cycle between the game's folders. Each breach
// is reported with its file and line.
#include "layout/FolderCycles.h"
#include "layout/IncludeScan.h"
#include "layout/LayerRule.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace layout;

namespace {

// Checks the project's include graph against fixed rules, then checks the checking functions
// against small trees with known answers. The LayerRules tests share one scan of the real sources:
// breaches() compares it with each rule's folder prefixes, while folderEdges() and folderCycles()
// look for folders that reach each other. An empty scan would satisfy every rule, so one test sets
// minimum counts for it. The SourceTree tests write a few files to a temporary folder and scan
// that instead. Entries in the two allow lists are let through, and a separate test fails once an
// entry matches nothing.
const std::vector<std::string> kLayers = {"engine", "Classes", "jni", "platform", "tools"};

// "jni.h" stands beside "jni/" because a system header keeps its name as written and so lies under
// no folder. The exception for engine/backends/ belongs to this rule alone: the engine row of
// kUpwardRules has none, so a backend may include SDL but still nothing from Classes/.
const LayerRule kEngineRule{"the engine includes no game, JNI, platform or SDL header outside engine/backends",
                            {"engine/"},
                            {"engine/backends/"},
                            {"Classes/", "jni/", "platform/", "SDL", "jni.h"}};
// The game may include the engine, just not its backends. "jni/" is banned again in kUpwardRules,
// so one such include fails two tests.
const LayerRule kGameRule{"the game includes no SDL, backend or JNI header",
                          {"Classes/"},
                          {},
                          {"SDL", "engine/backends/", "jni/", "jni.h"}};
// Play itself (the chain, shots, clears, function balls) is told its level and effects by whoever
// runs it, so the same play runs in the game, headless in the tools and in tests.
const LayerRule kPlayRule{"play reaches for no profile, interface or screen: it is told its level and effects",
                          {"Classes/chain/", "Classes/shooting/", "Classes/powerups/"},
                          {},
                          {"Classes/profile/", "Classes/ui/", "Classes/scenes/", "Classes/level/"}};
// Each row bans only what lies above its folder, so jni/ may include Classes/ and engine/. tests/
// and bench/ are not in kLayers: their own files are not scanned, but they can still be named by
// an include that is.
const LayerRule kUpwardRules[] = {
    {"the engine includes nothing above it", {"engine/"}, {}, {"Classes/", "platform/", "jni/", "tools/", "tests/", "bench/"}},
    {"the game includes nothing above it", {"Classes/"}, {}, {"platform/", "tools/", "jni/", "tests/", "bench/"}},
    {"jni/ includes nothing above it", {"jni/"}, {}, {"platform/", "tools/", "tests/", "bench/"}},
};

// Known breaches that are being mended elsewhere, normally none. Each entry goes when its fix lands
// (EveryKnownBreachListedIsStillThere says when); the lists only ever shrink.
const std::vector<AllowedInclude> kTemporarilyAllowedBreaches = {};
// Include edges between Classes folders let through while a cycle they close is being mended,
// normally none.
struct AllowedEdge {
    // Bare folder names right under Classes/, such as "chain", without a slash, since they are
    // compared for equality with those of a FolderEdge.
    std::string from, to;
};
const std::vector<AllowedEdge> kTemporarilyAllowedCycleEdges = {};

const std::vector<Include>& treeIncludes()
{
    // Scanned on the first call and kept for the rest of the process, so the tests can hold
    // references into it.
    static const std::vector<Include> includes = scanIncludes(MARBLE_SOURCE_DIR, kLayers);
    return includes;
}

// Puts every breach on its own indented line below the test's message; no breaches give an empty
// string.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) text += "\n  " + l;
    return text;
}

// Works on its own copy, so the caller's edges stay whole, and keeps the order of those that
// remain.
std::vector<FolderEdge> withoutAllowedCycleEdges(std::vector<FolderEdge> edges)
{
    edges.erase(std::remove_if(edges.begin(), edges.end(),
                               [](const FolderEdge& e) {
                                   // Direction counts: an entry from chain to level removes that
                                   // edge and leaves level to chain in place.
                                   return std::any_of(kTemporarilyAllowedCycleEdges.begin(), kTemporarilyAllowedCycleEdges.end(),
                                                      [&](const AllowedEdge& a) { return a.from == e.from && a.to == e.to; });
                               }),
                edges.end());
    return edges;
}

// A throw-away source tree for checking the checks themselves.
class SourceTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Static because each test gets a new fixture object; a plain member would start again at
        // zero and give every test the same folder name.
        static int serial = 0;
        // The process id keeps test processes running side by side apart, the serial keeps apart
        // the tests within one.
        root = fs::temp_directory_path() / ("marble_layout_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& path, const std::string& text)
    {
        fs::create_directories((root / path).parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a scan reads it.
        std::ofstream(root / path) << text;
    }
    // Reads the disk anew on each call, unlike treeIncludes(). The small trees hold only some of
    // the kLayers folders, so the tests rely on the scan accepting absent ones.
    std::vector<Include> scan() const { return scanIncludes(root, kLayers); }
    fs::path root;
};

} // namespace

TEST(LayerRules, TheScanSeesTheWholeTree)
{
    // A set, because a file comes up once per include; files without includes are not counted.
    std::set<std::string> files;
    std::size_t engine = 0, game = 0, jni = 0, sdl = 0;
    for (const Include& inc : treeIncludes()) {
        files.insert(inc.file);
        // rfind with position 0 matches only at the start of the target, and the comparison adds 0
        // or 1.
        engine += inc.target.rfind("engine/", 0) == 0;
        game += inc.target.rfind("Classes/", 0) == 0;
        jni += inc.target.rfind("jni/", 0) == 0;
        sdl += isSdlHeader(inc.target);
    }
    // A wrong source root, or includes no longer resolved into the tree, would make every rule
    // pass on nothing.
    EXPECT_GT(files.size(), 150u);
    EXPECT_GT(engine, 100u);
    EXPECT_GT(game, 100u);
    EXPECT_GT(jni, 0u);
    EXPECT_GT(sdl, 0u);
}

TEST(LayerRules, EngineIncludesNoGameJniPlatformOrSdlHeader)
{
    // The allow list is shared by all the rule tests, so an entry lets its include pass in each of
    // them, not just here.
    const auto found = breaches(treeIncludes(), kEngineRule, kTemporarilyAllowedBreaches);
    EXPECT_TRUE(found.empty()) << joined(found);
}

TEST(LayerRules, GameIncludesNoSdlBackendOrJniHeader)
{
    const auto found = breaches(treeIncludes(), kGameRule, kTemporarilyAllowedBreaches);
    EXPECT_TRUE(found.empty()) << joined(found);
}

TEST(LayerRules, PlayIsToldItsLevelAndEffects)
{
    const auto found = breaches(treeIncludes(), kPlayRule, kTemporarilyAllowedBreaches);
    EXPECT_TRUE(found.empty()) << joined(found);
}

TEST(LayerRules, NothingIncludesUpward)
{
    for (const LayerRule& rule : kUpwardRules) {
        const auto found = breaches(treeIncludes(), rule, kTemporarilyAllowedBreaches);
        EXPECT_TRUE(found.empty()) << joined(found);
    }
}

TEST(LayerRules, GameFoldersIncludeEachOtherWithoutCycles)
{
    // Allowed edges must go before the search. It gives one cycle per group, so dropping a found
    // cycle afterwards could hide another one through the same folders.
    const auto cycles = folderCycles(withoutAllowedCycleEdges(folderEdges(treeIncludes(), "Classes/")));
    for (const auto& cycle : cycles) ADD_FAILURE() << "Classes folders in a cycle: " << describe(cycle);
}

// The engine's modules the same way: the stage (scheduler, action manager) below the nodes, the
// actions and the director above them.
TEST(LayerRules, EngineFoldersIncludeEachOtherWithoutCycles)
{
    const auto edges = folderEdges(treeIncludes(), "engine/");
    // With no edges there can be no cycles, so the loop below would pass without having checked
    // anything.
    EXPECT_GT(edges.size(), 10u) << "the engine's folders were not seen";
    for (const auto& cycle : folderCycles(edges)) ADD_FAILURE() << "engine folders in a cycle: " << describe(cycle);
}

// An entry that matches nothing any more would let its fault come back unnoticed: once a fix has
// landed, its entry goes.
TEST(LayerRules, EveryKnownBreachListedIsStillThere)
{
    const auto& includes = treeIncludes();
    for (const AllowedInclude& a : kTemporarilyAllowedBreaches) {
        const bool present = std::any_of(includes.begin(), includes.end(),
                                         [&](const Include& i) { return i.file == a.file && i.target == a.target; });
        EXPECT_TRUE(present) << a.file << " no longer includes " << a.target << ": remove its entry";
    }
    // Takes the unfiltered edges: after withoutAllowedCycleEdges() every listed edge would look as
    // if it were gone.
    const auto edges = folderEdges(includes, "Classes/");
    for (const AllowedEdge& a : kTemporarilyAllowedCycleEdges) {
        const bool present =
            std::any_of(edges.begin(), edges.end(), [&](const FolderEdge& e) { return e.from == a.from && e.to == a.to; });
        EXPECT_TRUE(present) << "Classes/" << a.from << " no longer includes Classes/" << a.to << ": remove its entry";
    }
}

// --- the checks themselves, on small trees ----------------------------------------------------

TEST_F(SourceTree, BreachIsReportedWithFileAndLine)
{
    write("engine/nodes/Node.h", "#pragma once\n#include <vector>\n\n  #  include \"Classes/chain/Ball.h\"\n");
    write("engine/backends/Sdl.cpp", "#include <SDL2/SDL.h>\n");
    write("engine/render/Quad.cpp", "#include \"SDL_render.h\"\n");
    write("Classes/chain/Ball.h", "#pragma once\n");
    const auto found = breaches(scan(), kEngineRule);
    // Stops the test on a wrong count, since found[0] and found[1] are read next. The backend's
    // SDL include and <vector> must not be among them.
    ASSERT_EQ(found.size(), 2u) << joined(found);
    EXPECT_EQ(found[0].rfind("engine/nodes/Node.h:4: #  include \"Classes/chain/Ball.h\"", 0), 0u) << found[0];
    EXPECT_NE(found[0].find(kEngineRule.what), std::string::npos);
    EXPECT_EQ(found[1].rfind("engine/render/Quad.cpp:1:", 0), 0u) << found[1];
}

TEST_F(SourceTree, IncludesInCommentsDoNotCount)
{
    // Line 4 includes for real once its comment ends; line 5 is no directive at all.
    write("Classes/ui/A.cpp", "// #include <SDL.h>\n/* old:\n#include \"jni/JavaCalls.h\"\n*/ #include <jni.h>\n"
                              "int x; /* x */ #include <SDL_mixer.h>\n");
    const auto found = breaches(scan(), kGameRule);
    ASSERT_EQ(found.size(), 1u) << joined(found);
    EXPECT_EQ(found[0].rfind("Classes/ui/A.cpp:4:", 0), 0u) << found[0];
}

TEST_F(SourceTree, IncludesBesideTheFileResolveIntoTheTree)
{
    write("jni/Bridge.h", "#pragma once\n");
    // Two steps up from Classes/host is the root, so the first target becomes "jni/Bridge.h". Left
    // as written, it would not start with "jni/" and the ban would miss it.
    write("Classes/host/Host.cpp", "#include \"../../jni/Bridge.h\"\n#include \"Host.h\"\n");
    write("Classes/host/Host.h", "#pragma once\n");
    const auto includes = scan();
    ASSERT_EQ(includes.size(), 2u);
    EXPECT_EQ(includes[0].target, "jni/Bridge.h");
    EXPECT_EQ(includes[1].target, "Classes/host/Host.h");
    EXPECT_EQ(breaches(includes, kGameRule).size(), 1u);
}

TEST_F(SourceTree, AllowedBreachIsLetThroughAndNoOther)
{
    write("jni/JavaCalls.h", "#pragma once\n");
    write("Classes/host/KivBridge.cpp", "#include \"jni/JavaCalls.h\"\n");
    write("Classes/host/Other.cpp", "#include \"jni/JavaCalls.h\"\n");
    // An entry matches on file and target together, so the same include in Other.cpp is still
    // reported.
    const std::vector<AllowedInclude> allowed = {{"Classes/host/KivBridge.cpp", "jni/JavaCalls.h"}};
    const auto found = breaches(scan(), kGameRule, allowed);
    ASSERT_EQ(found.size(), 1u) << joined(found);
    EXPECT_EQ(found[0].rfind("Classes/host/Other.cpp:1:", 0), 0u) << found[0];
}

TEST(SdlHeaders, AreToldByName)
{
    for (const char* sdl : {"SDL.h", "SDL2/SDL.h", "SDL_mixer.h", "SDL2/SDL_mixer.h"}) EXPECT_TRUE(isSdlHeader(sdl)) << sdl;
    // Near misses: SDL must begin the file name, be followed by ".h" or "_", and end in a header
    // name; lying in the SDL2 folder is not enough.
    for (const char* other : {"engine/backends/SdlRenderer.h", "MySDL.h", "jni.h", "SDLfoo", "SDL2/foo.h", "SDL-x.h"})
        EXPECT_FALSE(isSdlHeader(other)) << other;
}

TEST_F(SourceTree, CycleNamesItsFoldersAndOneIncludePerEdge)
{
    write("Classes/a/A.h", "#include \"Classes/b/B.h\"\n");
    write("Classes/b/B.h", "#include \"Classes/c/C.h\"\n#include \"Classes/d/D.h\"\n");
    // Gives the edge from b to c a second include. B.cpp comes before B.h in path order, so it is
    // the example expected below.
    write("Classes/b/B.cpp", "#include \"Classes/c/C.h\"\n");
    write("Classes/c/C.h", "\n#include \"Classes/a/A.h\"\n");
    // b reaches d but d leads nowhere, so d must stay out of the group.
    write("Classes/d/D.h", "#pragma once\n");
    const auto cycles = folderCycles(folderEdges(scan(), "Classes/"));
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_EQ(describe(cycles[0]), "a -> b -> c -> a (folders reaching each other: a, b, c)\n"
                                   "  Classes/a/A.h:1: #include \"Classes/b/B.h\"\n"
                                   "  Classes/b/B.cpp:1: #include \"Classes/c/C.h\"\n"
                                   "  Classes/c/C.h:2: #include \"Classes/a/A.h\"");
}

TEST_F(SourceTree, EachGroupOfFoldersInACycleIsReportedOnce)
{
    write("Classes/a/A.h", "#include \"Classes/b/B.h\"\n");
    // The edge from b to c joins the two pairs one way only, so they stay separate groups.
    // Likewise e reaches a but nothing reaches e, so it is in no group.
    write("Classes/b/B.h", "#include \"Classes/a/A.h\"\n#include \"Classes/c/C.h\"\n");
    write("Classes/c/C.h", "#include \"Classes/d/D.h\"\n");
    write("Classes/d/D.h", "#include \"Classes/c/C.h\"\n");
    write("Classes/e/E.h", "#include \"Classes/a/A.h\"\n");
    const auto cycles = folderCycles(folderEdges(scan(), "Classes/"));
    ASSERT_EQ(cycles.size(), 2u);
    EXPECT_EQ(cycles[0].group, (std::set<std::string>{"a", "b"}));
    // Eleven characters are exactly "a -> b -> a", which leaves the list of folders and include
    // lines out of the comparison.
    EXPECT_EQ(describe(cycles[0]).substr(0, 11), "a -> b -> a");
    EXPECT_EQ(cycles[1].group, (std::set<std::string>{"c", "d"}));
    EXPECT_EQ(describe(cycles[1]).substr(0, 11), "c -> d -> c");
}

TEST_F(SourceTree, FoldersInALineMakeNoCycle)
{
    write("Classes/a/A.h", "#include \"Classes/b/B.h\"\n#include \"Classes/c/C.h\"\n#include \"engine/E.h\"\n");
    write("Classes/b/B.h", "#include \"Classes/c/C.h\"\n#include \"B2.h\"\n");
    // B.h and B2.h include each other, but inside one folder, which makes no edge. The include of
    // engine/E.h makes none either, as it lies outside the base.
    write("Classes/b/B2.h", "#include \"Classes/b/B.h\"\n");
    write("Classes/c/C.h", "#pragma once\n");
    write("engine/E.h", "#pragma once\n");
    EXPECT_TRUE(folderCycles(folderEdges(scan(), "Classes/")).empty());
}
