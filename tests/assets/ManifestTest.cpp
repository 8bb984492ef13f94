// Every asset name the game looks up, checked against the generated tree: a name added to the code
// without its asset fails here.
#include "AssetTree.h"

#include "engine/resources/PList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace {

enum class Kind { Frame, File };

// A name with up to two %d, each run over an inclusive range.
struct Name {
    const char* pattern;
    Kind kind;
    int aFrom = 0, aTo = 0, bFrom = 0, bTo = 0;
};

const Name kNames[] = {
    // Balls, function balls, halo and explosions.
    {"jklmarb%dhd0%d.png", Kind::Frame, 1, 7, 1, 9},
    {"jklmarb%dhd%d.png", Kind::Frame, 1, 7, 10, 48},
    {"ydlastballbg.png", Kind::Frame},
    {"ydballeffectbg.png", Kind::Frame},
    {"zm%db%d.png", Kind::Frame, 1, 7, 1, 9},
    {"jkl%dpause.png", Kind::Frame, 1, 7},     {"jklsuperpause.png", Kind::Frame},
    {"jkl%dbomb.png", Kind::Frame, 1, 7},      {"jklsuperbomb.png", Kind::Frame},
    {"jkl%dbackward.png", Kind::Frame, 1, 7},  {"jklsuperbackward.png", Kind::Frame},
    {"jklsupergoal.png", Kind::Frame},         {"jklsupercolor.png", Kind::Frame},
    {"jkl%dlightning.png", Kind::Frame, 1, 7}, {"jklsuperlightning.png", Kind::Frame},
    {"jkl%dsamecolor.png", Kind::Frame, 1, 7}, {"jklsupersamecolor.png", Kind::Frame},
    {"jkl%dslowdown.png", Kind::Frame, 1, 7},  {"jklsuperslowdown.png", Kind::Frame},
    {"jkl%daim.png", Kind::Frame, 1, 7},       {"jklsuperaim.png", Kind::Frame},
    {"jkl%darrow.png", Kind::Frame, 1, 7},     {"jklsuperarrow.png", Kind::Frame},
    {"jklpause.png", Kind::Frame},  {"jklbomb.png", Kind::Frame},      {"jklbackward.png", Kind::Frame},
    {"jkllightning.png", Kind::Frame}, {"jklsamecolor.png", Kind::Frame}, {"jklslowdown.png", Kind::Frame},
    {"jklaim.png", Kind::Frame},    {"jklarrow.png", Kind::Frame},
    // Shooter and function-ball effects.
    {"ballshooter.png", Kind::Frame}, {"ballshooterbg.png", Kind::Frame}, {"ydlinebg.png", Kind::Frame},
    {"sbglight%d.png", Kind::Frame, 1, 6}, {"ydshotballbg.png", Kind::Frame}, {"jkladdbg.png", Kind::Frame},
    {"Light.png", Kind::File}, {"stars.png", Kind::File}, {"sunshine.plist", Kind::File},
    {"particle/ending.plist", Kind::File}, {"particle/fire.plist", Kind::File}, {"particle/leaf.plist", Kind::File},
    // Caves, covers and the game scene.
    {"jkldong1.png", Kind::Frame}, {"jkldong1_1.png", Kind::Frame}, {"jkldong2.png", Kind::Frame},
    {"jkldong3.png", Kind::Frame}, {"jkldong4.png", Kind::Frame},
    {"jklmap%d_coverbg.png", Kind::Frame, 1, 4},
    {"jklmaps/jklmap%d.jpg", Kind::File, 1, 4},
    {"jklmaps/jklmap%d_bridgepiece.png", Kind::File, 1, 4},  // laid over a level file's crossings
    {"jklmaps/jklmap%dlvl%d.png", Kind::File, 1, 4, 1, 10},
    {"jklmaps/jklmap%dlvl%d.png", Kind::File, 4, 4, 11, 18}, // levels 41 to 48
    // The bridges of the levels whose track crosses itself: 15, 18, 29, 30, 33, 38, 42.
    {"jklmaps/jklmap%dlvl%d_bridge.png", Kind::File, 2, 2, 5, 5}, {"jklmaps/jklmap%dlvl%d_bridge.png", Kind::File, 2, 2, 8, 8},
    {"jklmaps/jklmap%dlvl%d_bridge.png", Kind::File, 3, 3, 9, 10},
    {"jklmaps/jklmap%dlvl%d_bridge.png", Kind::File, 4, 4, 3, 3}, {"jklmaps/jklmap%dlvl%d_bridge.png", Kind::File, 4, 4, 8, 8},
    {"jklmaps/jklmap%dlvl%d_bridge.png", Kind::File, 4, 4, 12, 12},
    {"jkllevel.png", Kind::Frame}, {"jklscore.png", Kind::Frame}, {"jklprossbg1.png", Kind::Frame},
    {"jklprossbg2.png", Kind::File}, {"jkltopmenubg.png", Kind::Frame},
    {"jklpausebtn1.png", Kind::Frame}, {"jklpausebtn2.png", Kind::Frame},
    {"jkladd50bg.png", Kind::Frame}, {"dyslowballseffect.png", Kind::Frame}, {"ydbomb_%d.png", Kind::Frame, 1, 6},
    // Pause overlay and result screens.
    {"exit/bgbg.png", Kind::File}, {"jklgamepausedbg.png", Kind::Frame},
    {"jklmenubtn%d.png", Kind::Frame, 1, 2}, {"jklrestartbtn%d.png", Kind::Frame, 1, 2},
    {"jklresumebtn%d.png", Kind::Frame, 1, 2}, {"jklmainpagebg.png", Kind::Frame},
    {"jklgameoverbg.png", Kind::Frame}, {"jklgamewin.png", Kind::Frame}, {"jklgamefailed.png", Kind::Frame},
    {"jklcurrentscore.png", Kind::Frame}, {"jklbestscore.png", Kind::Frame},
    {"jklmorebtn%d.png", Kind::Frame, 1, 2}, {"jklnextbtn%d.png", Kind::Frame, 1, 2}, {"jkleditbtn%d.png", Kind::Frame, 1, 2},
    {"jklstar1.png", Kind::Frame},
    // Welcome menu and help.
    {"jkltitle.png", Kind::Frame}, {"jklplaybtn%d.png", Kind::Frame, 1, 2}, {"jklhelpbtn%d.png", Kind::Frame, 1, 2},
    {"jklmusicon.png", Kind::Frame}, {"jklmusicoff.png", Kind::Frame}, {"jklsoundon.png", Kind::Frame},
    {"jklsoundoff.png", Kind::Frame}, {"jklpausesoundon.png", Kind::Frame}, {"jklpausesoundoff.png", Kind::Frame},
    {"jklbackbtn%d.png", Kind::Frame, 1, 2}, {"jklhelpbg.png", Kind::Frame},
    {"help/desktop.png", Kind::File}, {"help/browser.png", Kind::File},
    // The keyboard focus ring.
    {"focusring.png", Kind::File},
    // The program's icon at the desktop's smaller sizes.
    {"icons/marble-chain-16.png", Kind::File}, {"icons/marble-chain-32.png", Kind::File}, {"icons/marble-chain-48.png", Kind::File},
    {"icons/marble-chain-64.png", Kind::File}, {"icons/marble-chain-128.png", Kind::File},
    // More-games panel and exit dialog.
    {"exit/topmenubg.png", Kind::File}, {"exit/closebtn%d.png", Kind::File, 1, 2},
    {"exit/moregamesbtn%d.png", Kind::File, 1, 2}, {"exit/icon%d.png", Kind::File, 1, 10},
    {"exit/desc%d.png", Kind::File, 1, 10}, {"exit/buttonbg.png", Kind::File}, {"exit/promptbg.png", Kind::File},
    {"exit/exittitle.png", Kind::File}, {"exit/bgbgbg.jpg", Kind::File},
    {"exit/entrynostore.png", Kind::File}, {"exit/promonostore.jpg", Kind::File},
    {"exit/exitcancelbtn%d.png", Kind::File, 1, 2}, {"exit/exitgamebtn%d.png", Kind::File, 1, 2},
    {"exit/exitmorebtn%d.png", Kind::File, 1, 2},
    // Digits.
    {"eglvlnum%d.png", Kind::Frame, 0, 9}, {"jklbnum%d.png", Kind::Frame, 0, 9}, {"gp%d.png", Kind::Frame, 0, 9},
    {"jkltarnum%d.png", Kind::Frame, 0, 9},
    // Theme and level selection.
    {"jklselectmodel.png", Kind::Frame}, {"jklleftbtn%d.png", Kind::Frame, 1, 2},
    {"jklrightbtn%d.png", Kind::Frame, 1, 2}, {"jklpage%d.png", Kind::Frame, 1, 2},
    {"jklmodelbg%d.png", Kind::Frame, 1, 5}, {"jklmodelbg%d_lock.png", Kind::Frame, 2, 4},
    {"jklselectlevel.png", Kind::Frame}, {"jkllevel_lock.png", Kind::Frame}, {"jkllevel_star%d.png", Kind::Frame, 0, 3},
    // The desktop program's window icon, also installed as the desktop entry's icon.
    {"icon.png", Kind::File},
    // The sheets themselves.
    {"jklmainpage.plist", Kind::File}, {"jklmarbles.plist", Kind::File}, {"jklthemebg.plist", Kind::File},
    {"jklgameplay.plist", Kind::File}, {"jklmap%d_coverbg.plist", Kind::File, 1, 4},
    // Sounds.
    {"sound/btnsnd.mp3", Kind::File}, {"sound/bgsnd.mp3", Kind::File}, {"sound/gameplaysnd%d.mp3", Kind::File, 1, 4},
    {"sound/ydpathhintsnd.mp3", Kind::File}, {"sound/ydrollinginsnd.mp3", Kind::File},
    {"sound/ydcollisionsnd.mp3", Kind::File}, {"sound/ydshootsnd.mp3", Kind::File},
    {"sound/ydswapballsnd.mp3", Kind::File}, {"sound/ydlightsnd.mp3", Kind::File},
    {"sound/ydcombosnd.mp3", Kind::File}, {"sound/ydcombo%dsnd.mp3", Kind::File, 1, 4},
    {"sound/ydmovesnd.mp3", Kind::File}, {"sound/ydbombsnd.mp3", Kind::File}, {"sound/ydpausesnd.mp3", Kind::File},
    {"sound/ydbacktheballsnd.mp3", Kind::File}, {"sound/ydallballsnd.mp3", Kind::File},
    {"sound/ydgosnd.mp3", Kind::File}, {"sound/ydmovelatersnd.mp3", Kind::File}, {"sound/ydpropsnd.mp3", Kind::File},
    {"sound/ydstarsnd.mp3", Kind::File}, {"sound/ydwinsnd.mp3", Kind::File}, {"sound/ydfailedsnd.mp3", Kind::File},
    {"sound/ydfontinsnd.mp3", Kind::File}, {"sound/ydlevelclocksnd.mp3", Kind::File},
    {"sound/dangersnd.mp3", Kind::File},
    // Options and records screens, difficulty badges, the marbles without symbols, the danger cue.
    {"optionsbtn%d.png", Kind::Frame, 1, 2}, {"recordsbtn%d.png", Kind::Frame, 1, 2}, {"opttitle.png", Kind::Frame},
    // The level editor's buttons, handles, path dots, marks and messages.
    {"edmakebtn%d.png", Kind::Frame, 1, 2}, {"edadd%d.png", Kind::Frame, 1, 2}, {"edinsert%d.png", Kind::Frame, 1, 2},
    {"eddelete%d.png", Kind::Frame, 1, 2}, {"edshooter%d.png", Kind::Frame, 1, 2}, {"edhole%d.png", Kind::Frame, 1, 2},
    {"edundo%d.png", Kind::Frame, 1, 2}, {"edredo%d.png", Kind::Frame, 1, 2}, {"edtry%d.png", Kind::Frame, 1, 2},
    {"edback%d.png", Kind::Frame, 1, 2}, {"edlevel%d.png", Kind::Frame, 1, 2}, {"edpanel.png", Kind::Frame},
    {"ednew%d.png", Kind::Frame, 1, 2}, {"eddone%d.png", Kind::Frame, 1, 2}, {"edtool.png", Kind::Frame},
    {"edminus%d.png", Kind::Frame, 1, 2}, {"edplus%d.png", Kind::Frame, 1, 2}, {"edlbtheme.png", Kind::Frame},
    {"edlbballs.png", Kind::Frame}, {"edlbrollin.png", Kind::Frame}, {"edlbrun.png", Kind::Frame},
    {"edlblong.png", Kind::Frame}, {"edyes.png", Kind::Frame}, {"edno.png", Kind::Frame},
    {"edbridge%d.png", Kind::Frame, 1, 2},
    {"edpathone%d.png", Kind::Frame, 1, 2}, {"edpathtwo%d.png", Kind::Frame, 1, 2},
    {"edmsg%d.png", Kind::Frame, 5, 10}, {"edhandle.png", Kind::Frame},
    {"eddot.png", Kind::Frame}, {"eddotbad.png", Kind::Frame}, {"edshootermark.png", Kind::Frame},
    {"edholemark.png", Kind::Frame}, {"edmsg%d.png", Kind::Frame, 0, 4}, {"edmsgfile.png", Kind::Frame},
    // The letters lines of text are set from at run time: printable ASCII.
    {"txtchar%d.png", Kind::Frame, 32, 126},
    // The text entry's field and key caps.
    {"txtfield.png", Kind::Frame}, {"txtkey%d.png", Kind::Frame, 1, 2},
    {"txtwide%d.png", Kind::Frame, 1, 2}, {"txtok%d.png", Kind::Frame, 1, 2},
    // The editor's rating: its button, board, bar, words and the mark of a level the expert loses.
    {"edrate%d.png", Kind::Frame, 1, 2}, {"edrateboard.png", Kind::Frame}, {"edratetrough.png", Kind::Frame},
    {"edratefill.png", Kind::Frame}, {"edratemark.png", Kind::Frame}, {"edraterun.png", Kind::Frame},
    {"edratecasual.png", Kind::Frame}, {"edratelevel.png", Kind::Frame}, {"edratehardest.png", Kind::Frame},
    {"edrateoff.png", Kind::Frame}, {"edratefail.png", Kind::Frame}, {"edratepct.png", Kind::Frame},
    {"edrateexpert.png", Kind::Frame},
    {"rectitle.png", Kind::Frame}, {"optboard.png", Kind::Frame}, {"optmusic.png", Kind::Frame},
    {"opteffects.png", Kind::Frame}, {"optdifficulty.png", Kind::Frame}, {"optsymbols.png", Kind::Frame},
    {"optfullscreen.png", Kind::Frame}, {"opttrack.png", Kind::Frame}, {"optfill.png", Kind::Frame},
    {"optknob%d.png", Kind::Frame, 1, 2}, {"optrelaxed%d.png", Kind::Frame, 1, 2}, {"optnormal%d.png", Kind::Frame, 1, 2},
    {"opthard%d.png", Kind::Frame, 1, 2}, {"optrelaxedon%d.png", Kind::Frame, 1, 2}, {"optnormalon%d.png", Kind::Frame, 1, 2},
    {"opthardon%d.png", Kind::Frame, 1, 2}, {"opton%d.png", Kind::Frame, 1, 2}, {"optoff%d.png", Kind::Frame, 1, 2},
    {"optreset%d.png", Kind::Frame, 1, 2}, {"optconfirm.png", Kind::Frame}, {"optyes%d.png", Kind::Frame, 1, 2},
    {"optno%d.png", Kind::Frame, 1, 2}, {"optnum%d.png", Kind::Frame, 0, 9}, {"optcolon.png", Kind::Frame},
    {"optpercent.png", Kind::Frame}, {"optgear%d.png", Kind::Frame, 1, 2},
    {"recstars.png", Kind::Frame}, {"recwon.png", Kind::Frame}, {"rectime.png", Kind::Frame}, {"recfired.png", Kind::Frame},
    {"rechits.png", Kind::Frame}, {"reccombo.png", Kind::Frame}, {"recchain.png", Kind::Frame}, {"reclevel.png", Kind::Frame},
    {"rectotals.png", Kind::Frame}, {"recrelaxed.png", Kind::Frame}, {"recnormal.png", Kind::Frame},
    {"rechard.png", Kind::Frame}, {"recstars%d.png", Kind::Frame, 0, 3},
    {"diffrelaxed.png", Kind::Frame}, {"diffnormal.png", Kind::Frame}, {"diffhard.png", Kind::Frame},
    {"wondiffrelaxed.png", Kind::Frame}, {"wondiffnormal.png", Kind::Frame}, {"wondiffhard.png", Kind::Frame},
    {"jklmarb%dpl0%d.png", Kind::Frame, 1, 7, 1, 9}, {"jklmarb%dpl%d.png", Kind::Frame, 1, 7, 10, 48},
    {"jklplainmarbles.plist", Kind::File}, {"dangerglow.png", Kind::Frame}, {"jklprossbg3.png", Kind::File},
};

std::vector<std::string> expand(const Name& n)
{
    std::vector<std::string> out;
    for (int a = n.aFrom; a <= n.aTo; ++a)
        for (int b = n.bFrom; b <= n.bTo; ++b) out.push_back(assets::format(n.pattern, a, b));
    return out;
}

TEST(AssetManifest, EveryNameTheGameLooksUpExists)
{
    engine::SpriteFrameCache& frames = assets::loadedFrames();
    int checked = 0;
    for (const Name& n : kNames)
        for (const std::string& name : expand(n)) {
            ++checked;
            if (n.kind == Kind::Frame) EXPECT_NE(frames.spriteFrameByName(name), nullptr) << "frame " << name;
            else EXPECT_TRUE(std::filesystem::is_regular_file(assets::path(name))) << "file " << name;
        }
    EXPECT_GT(checked, 600);
}

// Each sheet parses, names its texture, keeps within 2048 x 2048 and every frame lies inside it
// (the cache loads every frame it lists).
TEST(AssetManifest, SheetsParseAndFramesLieInsideTheirTextures)
{
    for (const std::string& sheet : assets::allSheets()) {
        SCOPED_TRACE(sheet);
        const std::string text = engine::FileUtils::getInstance()->getStringFromFile(assets::path(sheet));
        const std::optional<engine::PListValue> root = engine::PList::parse(text, sheet);
        ASSERT_TRUE(root.has_value());
        const engine::PListValue& frames = (*root)["frames"];
        ASSERT_TRUE(frames.isDict());
        EXPECT_GT(frames.size(), 0u);
        // The sheet's texture, and the further pages its frames may name, each read once.
        std::map<std::string, engine::Image> pages;
        auto page = [&](const std::string& file) -> const engine::Image& {
            auto it = pages.find(file);
            if (it != pages.end()) return it->second;
            engine::Image& img = pages[file];
            EXPECT_TRUE(img.initWithFile(assets::path(file))) << file;
            EXPECT_LE(img.width(), 2048) << file;
            EXPECT_LE(img.height(), 2048) << file;
            return img;
        };
        const std::string texture = (*root)["metadata"].string("textureFileName");
        ASSERT_GT(page(texture).width(), 0) << texture;
        for (const auto& [name, desc] : frames.dict()) {
            const engine::Image& img = page(desc.string("textureFileName", texture));
            int x, y, w, h;
            ASSERT_EQ(std::sscanf(desc.string("frame").c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4) << name;
            // A frame laid on its side occupies h x w texels.
            if (desc.find("rotated") && desc["rotated"].asBool(false)) std::swap(w, h);
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= img.width() && y + h <= img.height()) << name;
            EXPECT_NE(assets::loadedFrames().spriteFrameByName(name), nullptr) << name;
        }
    }
}

// The particle files parse and their textures lie next to them.
TEST(AssetManifest, ParticleFilesNameTheirTextures)
{
    for (const char* file : {"particle/fire.plist", "particle/leaf.plist", "particle/ending.plist", "sunshine.plist"}) {
        SCOPED_TRACE(file);
        const std::string text = engine::FileUtils::getInstance()->getStringFromFile(assets::path(file));
        const std::optional<engine::PListValue> root = engine::PList::parse(text, file);
        ASSERT_TRUE(root.has_value());
        EXPECT_GT(root->number("maxParticles"), 0);
        EXPECT_GT(root->number("particleLifespan"), 0);
        const std::string texture = engine::FileUtils::fullPathFromRelativeFile(root->string("textureFileName"), assets::path(file));
        EXPECT_TRUE(std::filesystem::is_regular_file(texture)) << texture;
    }
}

// Names in the code that are not looked up as assets: the game scene drops textures from the cache
// under these keys; the options screen names its button pairs by a base and these endings. And the
// sheets' own textures, which the table stands for by their sheets: the screens name them for a host
// that fetches files when first needed.
const char* const kNotAssets[] = {"jklmap%d.jpg", "1.png", "2.png", "jklthemebg.png", "jklgameplay.png",
                                  "jklgameplay-2.png", "jklmap%d_coverbg.png"};

// Every asset name written in the game's sources ("...png", "...jpg", "...plist", "...mp3"; a %d
// stands for a number).
std::vector<std::string> namesInCode(const std::vector<std::filesystem::path>& roots)
{
    static const std::regex literal("\"([A-Za-z0-9_/%.]+\\.(png|jpg|plist|mp3))\"");
    std::vector<std::string> out;
    for (const auto& root : roots) {
        if (!std::filesystem::exists(root)) continue;
        const auto files = std::filesystem::is_directory(root)
                               ? std::vector<std::filesystem::path>(std::filesystem::recursive_directory_iterator(root), {})
                               : std::vector<std::filesystem::path>{root};
        for (const auto& f : files) {
            const std::string ext = f.extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".inc") continue;
            std::ifstream in(f);
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            for (std::sregex_iterator it(s.begin(), s.end(), literal), end; it != end; ++it) out.push_back((*it)[1]);
        }
    }
    return out;
}

bool inManifest(const std::string& codeName)
{
    std::string rx;
    for (size_t i = 0; i < codeName.size(); ++i) {
        if (codeName.compare(i, 2, "%d") == 0) rx += "[0-9]+", ++i;
        else if (codeName[i] == '.') rx += "\\.";
        else rx += codeName[i];
    }
    const std::regex re(rx);
    for (const Name& n : kNames)
        for (const std::string& name : expand(n))
            if (std::regex_match(name, re)) return true;
    return false;
}

// A name added to the game's code must be in the table above (which the other tests check against
// the generated tree).
TEST(AssetManifest, EveryNameInTheGameCodeIsInTheManifest)
{
    const std::filesystem::path src(MARBLE_SOURCE_DIR);
    for (const std::string& name : namesInCode({src / "Classes", src / "jni", src / "platform"})) {
        if (std::find(std::begin(kNotAssets), std::end(kNotAssets), name) != std::end(kNotAssets)) continue;
        EXPECT_TRUE(inManifest(name)) << name << " is used by the code but is not in the manifest";
    }
    // The scanner finds the names of this very file, and a name that is not in the set fails.
    EXPECT_GT(namesInCode({src / "tests/assets/ManifestTest.cpp"}).size(), 150u);
    EXPECT_TRUE(inManifest("zm%db%d.png"));
    EXPECT_TRUE(inManifest("jklmaps/jklmap%dlvl%d.png"));
    EXPECT_FALSE(inManifest("jklnosuchpicture.png"));
    EXPECT_FALSE(inManifest("sound/yd%dsnd.mp3"));
}

// The names above stand for the whole set: nothing is generated that no name asks for, apart from
// the sheets' textures and the particles' textures.
TEST(AssetManifest, NothingUnlistedIsGenerated)
{
    std::set<std::string> wanted;
    for (const Name& n : kNames) {
        if (n.kind != Kind::File) continue;
        for (const std::string& f : expand(n)) wanted.insert(f);
    }
    for (const std::string& sheet : assets::allSheets()) {
        wanted.insert(sheet);
        wanted.insert(sheet.substr(0, sheet.size() - 6) + ".png");
        const std::string text = engine::FileUtils::getInstance()->getStringFromFile(assets::path(sheet));
        if (const std::optional<engine::PListValue> root = engine::PList::parse(text, sheet))
            for (const auto& [name, desc] : (*root)["frames"].dict())
                if (!desc.string("textureFileName").empty()) wanted.insert(desc.string("textureFileName"));
    }
    for (const char* tex : {"particle/fire.png", "particle/leaf.png", "particle/ending.png", "sunshine.png", ".generated"})
        wanted.insert(tex);
    for (const auto& e : std::filesystem::recursive_directory_iterator(MARBLE_ASSET_DIR)) {
        if (!e.is_regular_file()) continue;
        EXPECT_TRUE(wanted.count(std::filesystem::relative(e.path(), MARBLE_ASSET_DIR).string())) << e.path();
    }
}

} // namespace
