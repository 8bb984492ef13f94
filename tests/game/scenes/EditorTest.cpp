// The level editor through the real touch dispatcher: points placed and dragged draw the path at
// once, steps undo and redo, the track rules say what is wrong, a broken level is kept but not played.
#include "Classes/scenes/EditorDraft.h"
#include "Classes/level/MyLevels.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/LayerEditor.h"
#include "Classes/scenes/LayerLevelFailed.h"
#include "Classes/scenes/LayerLevelWin.h"
#include "Classes/ui/KivNumber.h"
#include "Classes/scenes/LayerWelcome.h"
#include "game/scenes/MenuScreensFixture.h"

#include "engine/nodes/MenuFocus.h"
#include "engine/resources/UserDefault.h"

#include <filesystem>

using namespace engine;

namespace {

class EditorTest : public MenuScreensFixture {
protected:
    void SetUp() override
    {
        MenuScreensFixture::SetUp();
        editordraft::forgetTried();
        writePNG("jklmaps/jklmap1.jpg", 64, 36);
        writePNG("jklmaps/jklmap2.jpg", 64, 36);
        for (const char* b : {"edmakebtn", "edadd", "edinsert", "eddelete", "edshooter", "edhole", "edbridge", "edpathone", "edpathtwo", "edundo", "edredo",
                              "edlevel", "edtry", "edback", "optionsbtn", "recordsbtn"}) {
            const bool tool = b[0] == 'e' && b[2] != 'm';
            addFrame(std::string(b) + "1.png", tool ? 140 : 116, tool ? 52 : 64);
            addFrame(std::string(b) + "2.png", tool ? 140 : 116, tool ? 52 : 64);
        }
        for (const char* f : {"edtool.png", "edhandle.png", "eddot.png", "eddotbad.png", "edshootermark.png",
                              "edholemark.png", "edmsg0.png", "edmsg1.png", "edmsg2.png", "edmsg3.png", "edmsg4.png",
                              "edmsgfile.png"})
            addFrame(f, 20, 20);
        for (const char* f : {"jkleditbtn1.png", "jkleditbtn2.png", "jklnextbtn1.png", "jklnextbtn2.png"})
            addFrame(f, 146, 64);
        for (const char* f : {"ednew1.png", "ednew2.png", "eddone1.png", "eddone2.png"}) addFrame(f, 190, 58);
        for (const char* f : {"edminus1.png", "edminus2.png", "edplus1.png", "edplus2.png"}) addFrame(f, 56, 56);
        for (const char* f : {"edlbtheme.png", "edlbballs.png", "edlbrollin.png", "edlbrun.png", "edlblong.png"})
            addFrame(f, 200, 30);
        addFrame("edyes.png", 40, 30);
        addFrame("edno.png", 30, 30);
        for (int d = 0; d <= 9; ++d) addFrame(numbered("optnum%d.png", d), 18, 32);
        for (int t = 2; t <= 4; ++t) writePNG(numbered("jklmaps/jklmap%d.jpg", t), 64 + t, 36);  // told by width
        addFrame("edpanel.png", 600, 440);
        for (int t = 1; t <= 4; ++t) writePNG(numbered("jklmaps/jklmap%d_bridgepiece.png", t), 180, 100);
        for (int m = 5; m <= 10; ++m) addFrame(numbered("edmsg%d.png", m), 20, 20);
    }
    LayerEditor* editor()
    {
        show(Screen::Editor);
        auto* e = layerOnStage<LayerEditor>();
        EXPECT_NE(e, nullptr);
        return e;
    }
    // The tool column, top to bottom.
    static Vec2 button(int row) { return Vec2(1200, 686 - 53 * float(row)); }
    enum Row { Add, Insert, Delete, Shooter, Hole, Bridge, Path, Undo, Redo, Level, TryIt, Back };
    static Vec2 panelButton(Vec2 offset) { return Vec2(600, 370) + offset; }
    std::vector<MyLevel> kept() const { return MyLevels(MyLevels::defaultFolder()).list(); }
    static void key(Control c)
    {
        InputQueue* input = Director::getInstance()->getInputQueue();
        input->controlPressed(c);
        input->controlReleased(c);
        step(2);  // a press taps on the next frame
    }
    static Vec2 focusedCentre()
    {
        Node* n = Director::getInstance()->focusedTarget();
        return n ? MenuFocus::centreOf(n) : Vec2(-1, -1);
    }
    // A new run of the program: the screens gone, the settings read again from their file.
    void restart()
    {
        clearStage();
        editordraft::forgetTried();
        const std::string settings = UserDefault::getInstance()->getFilePath();
        KivUserDefaultManager::purgeKivUserDefaultManager();
        UserDefault::destroyInstance();
        UserDefault::getInstance()->setFilePath(settings);
    }
};

TEST_F(EditorTest, MakeOnTheWelcomeMenuOpensTheEditorAndBackReturns)
{
    show(Screen::Welcome);
    tap(Vec2(1225, 515));
    stepThroughFade();
    ASSERT_NE(layerOnStage<LayerEditor>(), nullptr);
    tap(button(Back));
    stepThroughFade();
    EXPECT_NE(layerOnStage<LayerWelcome>(), nullptr);
    // The back key leads the same way.
    tap(Vec2(1225, 515));
    stepThroughFade();
    ASSERT_NE(layerOnStage<LayerEditor>(), nullptr);
    backKey();
    stepThroughFade();
    EXPECT_NE(layerOnStage<LayerWelcome>(), nullptr);
    EXPECT_TRUE(kept().empty()) << "nothing was made, so nothing is kept";
}

TEST_F(EditorTest, PointsPlacedAndDraggedDrawThePathAndStepBackAndForth)
{
    LayerEditor* e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->handles()->getChildren().size(), 0u);
    EXPECT_FALSE(e->canTry());
    const std::vector<Vec2> placed = {{-40, 100}, {300, 120}, {600, 200}, {800, 400}, {1000, 300}};
    for (Vec2 p : placed) tap(p);
    ASSERT_EQ(e->draft().points(), placed);
    EXPECT_EQ(e->handles()->getChildren().size(), 5u);
    const std::vector<Vec2> before = e->curve();
    ASSERT_GT(before.size(), 100u);
    EXPECT_EQ(e->dots()->getChildren().size(), (before.size() + LayerEditor::kDotEvery - 1) / LayerEditor::kDotEvery);
    // It bends round the shooter and is far too short; the first break is the one told.
    std::vector<TrackRule> rules;
    for (const TrackBreak& b : e->breaks()) rules.push_back(b.rule);
    EXPECT_EQ(rules, (std::vector<TrackRule>{TrackRule::NearShooter, TrackRule::TooShort}));
    EXPECT_EQ(e->message(), "too close to the shooter");
    EXPECT_FALSE(e->tryItem()->isEnabled());

    // A drag of the middle point moves it as one step; the path follows.
    drag(Vec2(600, 200), Vec2(640, 520));
    std::vector<Vec2> moved = placed;
    moved[2] = Vec2(640, 520);
    EXPECT_EQ(e->draft().points(), moved);
    EXPECT_NE(e->curve(), before);
    EXPECT_EQ(e->handles()->getChildren().size(), 5u);

    tap(button(Undo));
    EXPECT_EQ(e->draft().points(), placed);
    EXPECT_EQ(e->curve(), before);
    tap(button(Redo));
    EXPECT_EQ(e->draft().points(), moved);
    tap(button(Undo));
    tap(button(Undo));  // the fifth point
    EXPECT_EQ(e->draft().points(), std::vector<Vec2>(placed.begin(), placed.begin() + 4));

    // Delete takes the touched point away; Insert puts one between its neighbours.
    tap(button(Delete));
    tap(Vec2(300, 120));
    EXPECT_EQ(e->draft().points(), (std::vector<Vec2>{{-40, 100}, {600, 200}, {800, 400}}));
    tap(button(Insert));
    tap(Vec2(280, 160));
    EXPECT_EQ(e->draft().points(), (std::vector<Vec2>{{-40, 100}, {280, 160}, {600, 200}, {800, 400}}));
    // Every step was kept as one draft in the levels folder, broken as it is.
    const std::vector<MyLevel> files = kept();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].file, e->draftFile());
}

TEST_F(EditorTest, AShooterTooCloseToALaneIsMarkedAndTheLevelCannotBePlayed)
{
    LayerEditor* e = editor();
    ASSERT_NE(e, nullptr);
    e->open(builtInLevelFile(2));
    ASSERT_TRUE(e->canTry()) << e->message();
    EXPECT_TRUE(e->tryItem()->isEnabled());
    const Vec2 clear = e->draft().level().shooter;

    const Vec2 onLane = e->curve()[900];
    tap(button(Shooter));
    tap(onLane);
    EXPECT_EQ(e->draft().level().shooter, onLane);
    ASSERT_FALSE(e->breaks().empty());
    EXPECT_EQ(e->breaks()[0].rule, TrackRule::NearShooter);
    EXPECT_LE(e->breaks()[0].first, 900);
    EXPECT_GE(e->breaks()[0].last, 900);
    EXPECT_EQ(e->message(), "too close to the shooter");
    EXPECT_FALSE(e->canTry());
    EXPECT_FALSE(e->tryItem()->isEnabled());
    tap(button(TryIt));
    EXPECT_FALSE(SceneFlow::isChanging());
    EXPECT_EQ(layerOnStage<LayerEditor>(), e);
    // Kept as a draft all the same, with the shooter where it was put.
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_FALSE(kept()[0].damaged);
    EXPECT_EQ(kept()[0].level.shooter, onLane);

    // Back where it was, the level plays as a level file.
    tap(clear);
    EXPECT_TRUE(e->canTry()) << e->message();
    tap(button(TryIt));
    EXPECT_TRUE(SceneFlow::isChanging());
    EXPECT_EQ(sharedKivUserDefaultManager()->currentLevel, kFileLevel);
    EXPECT_EQ(playingLevelFileKey(), levelFileKey(e->draft().level()));
}

// Try it, then the level ends either way: the result screen's left button leads back to the editor,
// on the level tried and its draft file; a level from My levels keeps its Menu button.
TEST_F(EditorTest, TheResultScreenOfALevelTriedLeadsBackToTheEditor)
{
    const Vec2 left(485, 105);
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "lost");
        LayerEditor* e = editor();
        ASSERT_NE(e, nullptr);
        e->open(builtInLevelFile(2));
        tap(button(Shooter));
        tap(e->draft().level().shooter + Vec2(10, 0));  // a change, so the draft is kept
        const LevelFile tried = e->draft().level();
        const std::string file = e->draftFile();
        ASSERT_FALSE(file.empty());
        tap(button(TryIt));
        stepThroughFade();
        ASSERT_NE(layerOnStage<GameLayer>(), nullptr);
        if (won) manager()->levelFinished();
        else manager()->gameStatus = 2;
        step();
        stepThroughFade();
        ASSERT_NE(won ? static_cast<Layer*>(layerOnStage<LayerLevelWin>()) : layerOnStage<LayerLevelFailed>(), nullptr);

        tap(left);
        stepThroughFade();
        LayerEditor* back = layerOnStage<LayerEditor>();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(writeLevelFile(back->draft().level()), writeLevelFile(tried));
        EXPECT_EQ(back->draftFile(), file) << "changes go on in the same file";
        // The history came back too: Undo takes the shooter back to where the level had it, Redo
        // puts it where it was tried.
        tap(button(Undo));
        EXPECT_EQ(back->draft().level().shooter, builtInLevelFile(2).shooter);
        EXPECT_FALSE(back->draft().canUndo());
        tap(button(Redo));
        EXPECT_EQ(writeLevelFile(back->draft().level()), writeLevelFile(tried));
        // A further change is kept in that file, not in a new one.
        const std::size_t files = kept().size();
        tap(button(Shooter));
        tap(tried.shooter + Vec2(0, 10));
        EXPECT_EQ(kept().size(), files);
        LevelFile onDisk;
        std::string error;
        ASSERT_TRUE(loadLevelFile(MyLevels::defaultFolder() + "/" + file, onDisk, error)) << error;
        EXPECT_EQ(onDisk.shooter, tried.shooter + Vec2(0, 10));
    }
}

TEST_F(EditorTest, ALevelFromAFileNotTriedInTheEditorKeepsTheMenuButton)
{
    // Tried once, then another level from a file played: its result screen leads to the menu.
    editordraft::rememberTried(LevelDraft(builtInLevelFile(2)), "two.level");
    playLevelFileAsFileLevel(builtInLevelFile(3));
    sharedKivUserDefaultManager()->currentLevel = kFileLevel;
    sharedKivUserDefaultManager()->currentTheme = levelTheme(kFileLevel);
    show(Screen::LevelFailed);
    ASSERT_NE(layerOnStage<LayerLevelFailed>(), nullptr);
    tap(Vec2(485, 105));
    stepThroughFade();
    EXPECT_NE(layerOnStage<LayerWelcome>(), nullptr);
}

// The editor opens on the draft it kept last, through Make and after a restart; New level on the
// level panel starts blank and leaves the old draft in the folder.
TEST_F(EditorTest, TheLastDraftIsOpenedAgainUntilANewLevelIsStarted)
{
    LayerEditor* e = editor();
    ASSERT_NE(e, nullptr);
    const std::vector<Vec2> placed = {{-40, 100}, {300, 120}, {600, 200}, {900, 450}};
    for (Vec2 p : placed) tap(p);
    const std::string file = e->draftFile();
    ASSERT_FALSE(file.empty());

    tap(button(Back));
    stepThroughFade();
    tap(Vec2(1225, 515));  // Make
    stepThroughFade();
    e = layerOnStage<LayerEditor>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->draft().points(), placed);
    EXPECT_EQ(e->draftFile(), file);

    restart();
    e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->draft().points(), placed) << "after a restart";
    EXPECT_EQ(e->draftFile(), file);
    tap(Vec2(500, 500));
    EXPECT_EQ(e->draft().points().size(), 5u);
    EXPECT_EQ(kept().size(), 1u) << "the change goes into the same file";

    // The panel stands over the board: a tap there places nothing.
    tap(button(Level));
    ASSERT_TRUE(e->levelPanelShown());
    tap(Vec2(300, 400));
    EXPECT_EQ(e->draft().points().size(), 5u);
    tap(button(Undo));  // the tools wait under the panel too
    EXPECT_EQ(e->draft().points().size(), 5u);
    tap(panelButton(LayerEditor::kNewOffset));
    EXPECT_FALSE(e->levelPanelShown());
    EXPECT_TRUE(e->draft().points().empty());
    EXPECT_TRUE(e->draftFile().empty());
    EXPECT_FALSE(e->draft().canUndo());
    ASSERT_EQ(kept().size(), 1u) << "the old draft stays";
    LevelFile old;
    std::string error;
    ASSERT_TRUE(MyLevels(MyLevels::defaultFolder()).load(file, old, error)) << error;
    EXPECT_EQ(old.mainPath.size(), 5u);
    restart();
    e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->draft().points().empty()) << "a new level, blank after a restart too";
}

// My levels opens a chosen file in the editor; a file gone or damaged since leaves the editor blank.
TEST_F(EditorTest, AChosenFileOpensInTheEditorAndAnUnreadableOneLeavesItBlank)
{
    MyLevels folder(MyLevels::defaultFolder());
    std::string file, error;
    ASSERT_TRUE(folder.add(builtInLevelFile(5), file, error)) << error;
    show(Screen::Welcome);
    ASSERT_TRUE(editordraft::editInEditor(file, 0));
    step();
    LayerEditor* e = layerOnStage<LayerEditor>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->draft().points(), builtInLevelFile(5).mainPath);
    EXPECT_EQ(e->draftFile(), file);
    EXPECT_TRUE(e->canTry()) << e->message();

    const struct {
        const char* what;
        const char* text;  // null: the file is gone
    } cases[] = {{"deleted", nullptr}, {"damaged", "<level format=\"1\"><name>cut"}, {"another format", "<level format=\"9\"/>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.folder() + "/" + file);
        if (c.text) writeText("levels/" + file, c.text);
        show(Screen::Editor);
        e = layerOnStage<LayerEditor>();
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->draft().points().empty());
        EXPECT_TRUE(e->draftFile().empty());
    }
}

// The level panel's - and + change the theme (its picture behind the board at once) and the ball
// numbers by whole steps, never past the bounds a level file keeps; each change is a step to undo
// and is kept in the draft.
TEST_F(EditorTest, TheThemeAndTheBallNumbersChangeWithinTheirBounds)
{
    using N = LevelDraft::Number;
    const LevelFileBounds& b = kLevelFileBounds;
    const struct {
        N which;
        int start, least, most;
    } cases[] = {{N::Theme, 1, b.minTheme, b.maxTheme},
                 {N::TotalBalls, 100, b.minTotalBalls, b.maxTotalBalls},
                 {N::RollIn, 20, b.minRollIn, b.maxRollIn},
                 {N::LongestRun, 3, b.minLongestRun, b.maxLongestRun},
                 {N::MostlyLongRuns, 0, 0, 1}};
    LayerEditor* e = editor();
    ASSERT_NE(e, nullptr);
    tap(Vec2(300, 300));  // a point, so that the draft is kept
    tap(button(Level));
    ASSERT_TRUE(e->levelPanelShown());
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.which));
        ASSERT_EQ(e->draft().number(c.which), c.start);
        int taps = 0;
        for (int last = -1; last != e->draft().number(c.which) && taps < 40; ++taps) {
            last = e->draft().number(c.which);
            tap(LayerEditor::numberButton(c.which, true));
        }
        EXPECT_EQ(e->draft().number(c.which), c.most);
        if (KivNumber* shown = e->numberShown(c.which)) {
            EXPECT_EQ(shown->getCurrentNumber(), c.most);
        }
        for (int last = -1; last != e->draft().number(c.which);) {
            last = e->draft().number(c.which);
            tap(LayerEditor::numberButton(c.which, false));
        }
        EXPECT_EQ(e->draft().number(c.which), c.least);
        if (KivNumber* shown = e->numberShown(c.which)) {
            EXPECT_EQ(shown->getCurrentNumber(), c.least);
        }
    }
    EXPECT_EQ(e->longRunsShown()->getContentSize().width, 30) << "No";

    tap(LayerEditor::numberButton(N::Theme, true));
    tap(LayerEditor::numberButton(N::Theme, true));
    EXPECT_EQ(e->draft().level().theme, 3);
    ASSERT_NE(e->background(), nullptr);
    EXPECT_EQ(e->background()->getTexture()->pixelsWide(), 67) << "the third theme's picture";
    tap(panelButton(LayerEditor::kDoneOffset));
    EXPECT_FALSE(e->levelPanelShown());
    tap(button(Undo));
    EXPECT_EQ(e->draft().level().theme, 2);
    EXPECT_EQ(e->background()->getTexture()->pixelsWide(), 66) << "the second theme's picture";
    LevelFile onDisk;
    std::string error;
    ASSERT_TRUE(MyLevels(MyLevels::defaultFolder()).load(e->draftFile(), onDisk, error)) << error;
    EXPECT_EQ(onDisk.theme, 2);
    EXPECT_EQ(onDisk.rollIn, b.minRollIn);
    EXPECT_EQ(onDisk.longestRun, b.minLongestRun);
}

// A built-in level that crosses itself, its bridges taken away: the crossing is told and the level
// cannot be played; Bridge on the crossing puts one there (drawn on the lane over it) and the level
// plays with it; Bridge on the bridge takes it away again. Each is a step to undo.
TEST_F(EditorTest, ABridgeOnTheCrossingMakesTheLevelPlayable)
{
    int level = 1;
    while (level <= kPlayableLevels && levelRow(level).crossingCount == 0) ++level;
    ASSERT_LE(level, kPlayableLevels) << "no built-in level crosses itself";
    LevelFile bare = builtInLevelFile(level);
    bare.crossings.clear();
    LayerEditor* e = editor();
    ASSERT_NE(e, nullptr);
    e->open(bare);
    ASSERT_FALSE(e->breaks().empty());
    EXPECT_EQ(e->breaks()[0].rule, TrackRule::CrossingNotAtBridge);
    EXPECT_EQ(e->message(), "a crossing not at a bridge");
    EXPECT_FALSE(e->canTry());
    const std::vector<SelfCrossing> crossings = selfCrossings(e->curve());
    ASSERT_EQ(crossings.size(), 1u);
    const Vec2 crossing = e->curve()[std::size_t(crossings[0].first)];

    tap(button(Bridge));
    EXPECT_EQ(e->tool(), LayerEditor::Tool::Bridge);
    tap(crossing + Vec2(LayerEditor::kBridgeReach + 10, 0));  // beside it: nothing
    EXPECT_TRUE(e->draft().level().crossings.empty());
    tap(crossing + Vec2(8, 6));
    ASSERT_EQ(e->draft().level().crossings.size(), 1u);
    EXPECT_TRUE(e->canTry()) << e->message();
    EXPECT_TRUE(e->tryItem()->isEnabled());
    ASSERT_EQ(e->bridges()->getChildren().size(), 1u);
    EXPECT_LT(e->bridges()->getChildren().front()->getPosition().distance(crossing), 6.0f);
    // The bridge covers the stretch the built-in level's own does.
    const LevelFileCrossing placed = e->draft().level().crossings[0];
    const CrossingRange own = levelRow(level).crossings[0];
    EXPECT_LE(std::max(placed.first, own.first), std::min(placed.last, own.last)) << "the two overlap";

    tap(crossing);
    EXPECT_TRUE(e->draft().level().crossings.empty()) << "a tap on the bridge takes it away";
    EXPECT_TRUE(e->bridges()->getChildren().empty());
    EXPECT_FALSE(e->canTry());
    tap(button(Undo));
    EXPECT_EQ(e->draft().level().crossings, std::vector<LevelFileCrossing>{placed});
    EXPECT_TRUE(e->canTry()) << e->message();
    tap(button(TryIt));
    EXPECT_TRUE(SceneFlow::isChanging());
    EXPECT_EQ(levelRow(kFileLevel).crossingCount, 1);
    // In play the bridge piece lies over the crossing, above the balls that run beneath it.
    const std::vector<std::string> files = GameLayer::filesToPlay();
    EXPECT_NE(std::find(files.begin(), files.end(), GameLayer::bridgePieceFile(levelTheme(kFileLevel))), files.end());
    stepThroughFade();
    GameLayer* game = layerOnStage<GameLayer>();
    ASSERT_NE(game, nullptr);
    int pieces = 0;
    for (Node* child : game->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (!sprite || !sprite->getTexture() || sprite->getTexture()->pixelsWide() != 180) continue;
        ++pieces;
        EXPECT_LT(sprite->getPosition().distance(crossing), 6.0f);
    }
    EXPECT_EQ(pieces, 1);
}

// Path 2 moves the editing to the second path: points placed, dragged and deleted there leave the
// main path as it is; both are drawn, and lanes of the two too close are told on each.
TEST_F(EditorTest, TheSecondPathIsEditedOnItsOwnAndKeptApartFromTheMain)
{
    LayerEditor* e = editor();
    ASSERT_NE(e, nullptr);
    const std::vector<Vec2> main = {{-40, 300}, {400, 300}, {800, 300}, {1100, 300}};
    for (Vec2 p : main) tap(p);
    tap(button(Path));
    ASSERT_EQ(e->draft().selectedPath(), 1);
    const std::vector<Vec2> second = {{-40, 340}, {300, 340}, {600, 340}};
    for (Vec2 p : second) tap(p);
    EXPECT_EQ(e->draft().level().mainPath, main);
    EXPECT_EQ(e->draft().level().secondPath, second);
    EXPECT_EQ(e->handles()->getChildren().size(), main.size() + second.size());
    ASSERT_FALSE(e->secondCurve().empty());
    const auto dotsOf = [](std::size_t points) { return (points + LayerEditor::kDotEvery - 1) / LayerEditor::kDotEvery; };
    EXPECT_EQ(e->dots()->getChildren().size(), dotsOf(e->curve().size()) + dotsOf(e->secondCurve().size()));
    // 40 apart: each path is told where it runs beside the other.
    bool mainTold = false, secondTold = false;
    for (const TrackBreak& b : e->breaks()) {
        if (b.rule != TrackRule::LanesTooClose) continue;
        (b.path == 0 ? mainTold : secondTold) = true;
        const std::vector<Vec2>& curve = b.path == 0 ? e->curve() : e->secondCurve();
        EXPECT_LT(b.last, int(curve.size()));
    }
    EXPECT_TRUE(mainTold);
    EXPECT_TRUE(secondTold);

    // A drag and a delete on the second path; the main path's point under the finger is not taken.
    drag(Vec2(300, 340), Vec2(300, 500));
    EXPECT_EQ(e->draft().level().secondPath[1], Vec2(300, 500));
    tap(button(Delete));
    tap(Vec2(600, 340));
    EXPECT_EQ(e->draft().level().secondPath, (std::vector<Vec2>{{-40, 340}, {300, 500}}));
    tap(Vec2(400, 300));  // a main-path point: not on the path being edited
    EXPECT_EQ(e->draft().level().mainPath, main);
    tap(button(Path));
    EXPECT_EQ(e->draft().selectedPath(), 0);
    tap(Vec2(400, 300));
    EXPECT_EQ(e->draft().level().mainPath.size(), 3u);
    tap(button(Undo));
    tap(button(Undo));
    EXPECT_EQ(e->draft().level().mainPath, main);
    EXPECT_EQ(e->draft().level().secondPath.size(), 3u);
    // Both paths are kept in the draft.
    LevelFile onDisk;
    std::string error;
    ASSERT_TRUE(MyLevels(MyLevels::defaultFolder()).load(e->draftFile(), onDisk, error)) << error;
    EXPECT_EQ(onDisk.secondPath, e->draft().level().secondPath);
}

// A built-in level with two paths plays; its second path dragged onto the main one cannot.
TEST_F(EditorTest, ABuiltInSecondPathIsEditable)
{
    LayerEditor* e = editor();
    ASSERT_NE(e, nullptr);
    // The designer's levels past the played ones hold the two-path tracks; the first whose paths
    // keep every rule (one is let off some, as fixed data).
    int level = 1;
    for (; level <= kLevelCount; ++level) {
        if (!levelRow(level).secondControlPoints) continue;
        e->open(builtInLevelFile(level));
        if (e->canTry()) break;
    }
    ASSERT_LE(level, kLevelCount) << "no built-in level with two paths keeps the rules";
    tap(button(Path));
    const Vec2 from = e->draft().level().secondPath[10];
    const Vec2 onMain = e->draft().level().mainPath[12];
    ASSERT_GE(e->draft().pointNear(from, LayerEditor::kHandleReach), 0);
    drag(from, onMain);
    EXPECT_FALSE(e->canTry());
    bool secondTold = false;
    for (const TrackBreak& b : e->breaks()) secondTold |= b.path == 1;
    EXPECT_TRUE(secondTold);
    tap(button(Undo));
    EXPECT_TRUE(e->canTry()) << e->message();
}

// The keys alone: the ring starts on Add and steps onto the handles; Enter picks a point up, the
// arrows move it (the ring going with it), Enter puts it down as one step. Enter on Add while Add is
// the tool puts a new point after the last, held; a mouse press on Add does not.
TEST_F(EditorTest, KeysMoveTheFocusOntoAPointAndTheArrowsMoveIt)
{
    LayerEditor* e = editor();
    ASSERT_NE(e, nullptr);
    LevelFile start = e->draft().level();
    start.shooter = Vec2(400, 80);  // the ring reaches these too: out of the way here
    start.hole = Vec2(150, 80);
    e->open(start);
    const std::vector<Vec2> placed = {{300, 300}, {600, 300}, {900, 300}};
    for (Vec2 p : placed) tap(p);
    tap(button(Add));
    tap(button(Add));
    EXPECT_EQ(e->draft().points(), placed) << "Add pressed by the mouse only chooses the tool";

    key(Control::Down);  // the ring comes up where the editor starts it
    EXPECT_EQ(focusedCentre(), button(Add));
    key(Control::Left);
    ASSERT_EQ(focusedCentre(), placed[2]) << "the nearest handle that way";
    key(Control::Left);
    ASSERT_EQ(focusedCentre(), placed[1]);
    key(Control::Accept);
    ASSERT_TRUE(e->heldByKeys());
    EXPECT_EQ(e->draft().points(), placed) << "picked up, not moved";
    key(Control::Down);
    key(Control::Down);
    key(Control::Right);
    const Vec2 moved = placed[1] + Vec2(LayerEditor::kKeyStep, -2 * LayerEditor::kKeyStep);
    EXPECT_EQ(e->draft().points()[1], moved);
    EXPECT_EQ(focusedCentre(), moved) << "the ring stays on the point it moves";
    EXPECT_NE(e->curve(), sampleTrack(placed)) << "the path follows at once";
    key(Control::Accept);
    EXPECT_FALSE(e->heldByKeys());
    EXPECT_EQ(e->draft().points()[1], moved);
    key(Control::Left);  // the arrows move the ring again
    EXPECT_EQ(focusedCentre(), placed[0]);
    tap(button(Undo));
    EXPECT_EQ(e->draft().points(), placed) << "the move by keys was one step";

    // Enter on Add while Add is the tool: a new point on from the last, held for the arrows.
    key(Control::Right);
    while (focusedCentre() != button(Add) && focusedCentre().x < 1200) key(Control::Right);
    while (focusedCentre() != button(Add) && focusedCentre().y < button(Add).y) key(Control::Up);
    ASSERT_EQ(focusedCentre(), button(Add));
    key(Control::Accept);
    ASSERT_EQ(e->draft().points().size(), 4u);
    EXPECT_TRUE(e->heldByKeys());
    EXPECT_EQ(e->draft().points()[3], Vec2(1020, 300)) << "on the way the path runs";
    key(Control::Up);
    key(Control::Accept);
    EXPECT_EQ(e->draft().points()[3], Vec2(1020, 300 + LayerEditor::kKeyStep));
    EXPECT_FALSE(e->heldByKeys());
}

// The ring reaches the shooter and the hole too, whatever the tool: Enter picks one up (the path's
// points stay), the arrows move it, Enter puts it down; the whole move is one step to undo.
TEST_F(EditorTest, KeysPickUpAndMoveTheShooterAndTheHole)
{
    LayerEditor* e = editor();
    ASSERT_NE(e, nullptr);
    const std::vector<Vec2> placed = {{200, 600}, {500, 620}, {800, 600}};
    for (Vec2 p : placed) tap(p);
    const Vec2 shooter = e->draft().level().shooter, hole = e->draft().level().hole;
    const struct {
        const char* what;
        LayerEditor::Tool tool;
        Vec2 mark;
        Vec2 LevelFile::*field;
    } cases[] = {
        {"the shooter with Add", LayerEditor::Tool::Add, shooter, &LevelFile::shooter},
        {"the hole with Add", LayerEditor::Tool::Add, hole, &LevelFile::hole},
        {"the shooter with Bridge", LayerEditor::Tool::Bridge, shooter, &LevelFile::shooter},
        {"the hole with Delete", LayerEditor::Tool::Delete, hole, &LevelFile::hole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        e->chooseTool(c.tool);
        key(Control::Down);  // the ring up
        for (int i = 0; i < 30 && focusedCentre() != c.mark; ++i) {
            const Vec2 d = c.mark - focusedCentre();
            key(std::fabs(d.x) > std::fabs(d.y) ? (d.x < 0 ? Control::Left : Control::Right) : (d.y < 0 ? Control::Down : Control::Up));
        }
        ASSERT_EQ(focusedCentre(), c.mark);
        key(Control::Accept);
        ASSERT_TRUE(e->heldByKeys());
        EXPECT_EQ(e->draft().level().*c.field, c.mark) << "picked up, not moved";
        key(Control::Left);
        key(Control::Left);
        key(Control::Up);
        const Vec2 moved = c.mark + Vec2(-2 * LayerEditor::kKeyStep, LayerEditor::kKeyStep);
        EXPECT_EQ(e->draft().level().*c.field, moved);
        EXPECT_EQ(focusedCentre(), moved) << "the ring goes with it";
        key(Control::Accept);
        EXPECT_FALSE(e->heldByKeys());
        EXPECT_EQ(e->draft().level().*c.field, moved);
        EXPECT_EQ(e->draft().points(), placed);
        EXPECT_EQ(kept().at(0).level.*c.field, moved) << "kept once put down";
        tap(button(Undo));
        EXPECT_EQ(e->draft().level().*c.field, c.mark) << "the move by keys was one step";
        EXPECT_EQ(e->draft().points(), placed);
    }
}

// A longer path before the crossing moves every curve point after it along: the bridge follows its
// crossing, in the same step.
TEST_F(EditorTest, ABridgeFollowsItsCrossingWhenThePathBeforeItChanges)
{
    LayerEditor* e = editor();
    ASSERT_NE(e, nullptr);
    // Along the bottom, round to the right and back across the first stretch.
    const std::vector<Vec2> points = {{-40, 150}, {300, 150}, {600, 150}, {900, 150}, {1050, 300},
                                      {900, 450}, {700, 450}, {650, 300}, {650, 150}, {650, 40}, {300, 40}};
    for (Vec2 p : points) tap(p);
    const std::vector<SelfCrossing> first = selfCrossings(e->curve());
    ASSERT_EQ(first.size(), 1u);
    tap(button(Bridge));
    tap(e->curve()[std::size_t(first[0].first)]);
    ASSERT_EQ(e->draft().level().crossings.size(), 1u);
    const LevelFileCrossing before = e->draft().level().crossings[0];
    auto bridgeBroken = [e] {
        for (const TrackBreak& b : e->breaks())
            if (b.rule == TrackRule::BridgeNotOnCrossing || b.rule == TrackRule::CrossingNotAtBridge) return true;
        return false;
    };
    ASSERT_FALSE(bridgeBroken());

    // The second point dragged up: the stretch before the crossing grows by more than the bridge is long.
    tap(button(Add));
    drag(points[1], Vec2(300, 420));
    ASSERT_EQ(e->draft().points()[1], Vec2(300, 420));
    const std::vector<SelfCrossing> crossings = selfCrossings(e->curve());
    ASSERT_EQ(crossings.size(), 1u);
    ASSERT_EQ(e->draft().level().crossings.size(), 1u);
    const LevelFileCrossing after = e->draft().level().crossings[0];
    EXPECT_FALSE(after == before) << "the curve points moved along";
    EXPECT_TRUE((crossings[0].first >= after.first && crossings[0].first <= after.last) ||
                (crossings[0].second >= after.first && crossings[0].second <= after.last));
    EXPECT_FALSE(bridgeBroken());
    tap(button(Undo));
    EXPECT_EQ(e->draft().level().crossings, std::vector<LevelFileCrossing>{before}) << "one step with the drag";
    EXPECT_EQ(e->draft().points(), points);
}

// The level panel with the keys: opened from Level, the ring goes onto its buttons and the arrows
// reach a number's + there; Done closes it and the ring comes back to the tools.
TEST_F(EditorTest, TheLevelPanelWorksWithTheKeys)
{
    LayerEditor* e = editor();
    ASSERT_NE(e, nullptr);
    key(Control::Down);
    ASSERT_EQ(focusedCentre(), button(Add));
    for (int i = 0; i < 20 && focusedCentre() != button(Level); ++i) key(Control::Down);
    ASSERT_EQ(focusedCentre(), button(Level));
    key(Control::Accept);
    ASSERT_TRUE(e->levelPanelShown());
    EXPECT_EQ(focusedCentre(), panelButton(LayerEditor::kDoneOffset)) << "the panel's start";
    const Vec2 themePlus = LayerEditor::numberButton(LevelDraft::Number::Theme, true);
    for (int i = 0; i < 20 && focusedCentre().y < themePlus.y; ++i) key(Control::Up);
    for (int i = 0; i < 20 && focusedCentre().x < themePlus.x; ++i) key(Control::Right);
    ASSERT_EQ(focusedCentre(), themePlus);
    key(Control::Accept);
    EXPECT_EQ(e->draft().level().theme, 2);
    for (int i = 0; i < 20 && focusedCentre() != panelButton(LayerEditor::kDoneOffset); ++i)
        key(focusedCentre().y > panelButton(LayerEditor::kDoneOffset).y ? Control::Down : Control::Right);
    ASSERT_EQ(focusedCentre(), panelButton(LayerEditor::kDoneOffset));
    key(Control::Accept);
    EXPECT_FALSE(e->levelPanelShown());
    key(Control::Up);
    EXPECT_EQ(focusedCentre().x, button(Add).x) << "back on the tools";
}

} // namespace
