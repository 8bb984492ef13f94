// The editor's rating board through the real dispatcher, over a rating run that hands out scripted
// lines: the bar fills as plays come in, the verdict shows when the last is in, and a change to the
// level, leaving the editor, or workers that end early stop it; where nothing can rate, it says so.
#include "Classes/level/LevelRating.h"
#include "Classes/scenes/LayerEditor.h"
#include "Classes/scenes/RatingPanel.h"
#include "game/scenes/MenuScreensFixture.h"

#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"

#include <memory>

using namespace engine;

namespace {

// What the fake run saw, kept past the run's end.
struct RunLog {
    // The starter raises this before it builds a run, so a tap that must start nothing is checked
    // by the count staying the same.
    int started = 0;
    // Set by cancel() alone, while dropped is set by the destructor, so a test can tell a run that
    // was told to stop from one that was merely let go.
    bool cancelled = false;
    bool dropped = false;
    LevelFile level;
};

// Plays back a fixed list of lines in place of real workers. It shares its log with the test, so
// what happened to the run can still be read after the panel has destroyed it.
class ScriptedRun : public RatingRun {
public:
    ScriptedRun(std::shared_ptr<RunLog> log, std::vector<std::string> lines, std::size_t perPoll, bool endEarly)
        : log_(std::move(log)), lines_(std::move(lines)), perPoll_(perPoll), endEarly_(endEarly) {}
    ~ScriptedRun() override { log_->dropped = true; }
    // Appends up to perPoll_ lines to out and leaves what is already there. The result says
    // whether the run is still alive: true while lines remain, and after the last one only if
    // endEarly_ is false.
    bool poll(std::vector<std::string>& out) override
    {
        for (std::size_t i = 0; i < perPoll_ && next_ < lines_.size(); ++i) out.push_back(lines_[next_++]);
        // With 5 lines, 5 a poll and endEarly_ set, the first poll hands out all five and returns
        // false in the same call, so the last lines arrive together with the news of the end.
        return next_ < lines_.size() || !endEarly_;
    }
    void cancel() override { log_->cancelled = true; }

private:
    std::shared_ptr<RunLog> log_;
    std::vector<std::string> lines_;
    std::size_t perPoll_, next_ = 0;
    bool endEarly_;
};

// Every play of a rating: the first `casualWins` casual seeds won, the expert's as told.
std::vector<std::string> ratingLines(int casualWins, bool expertWins)
{
    std::vector<std::string> lines;
    // One line for each play, in the order ratingPlays() gives them. Casual seeds up to casualWins
    // win, so 12 lets seeds 1 to 12 win; the argument equals the number of wins only as long as
    // the seeds count up from 1.
    for (const RatingPlay& p : ratingPlays())
        lines.push_back(ratingLine(p, p.skill == "casual" ? int(p.seed) <= casualWins : expertWins));
    return lines;
}

// A starter set while the editor is already open is the one its next tap uses, so a test can
// change scripts midway without building the editor again.
class RatingPanelTest : public MenuScreensFixture {
protected:
    void SetUp() override
    {
        MenuScreensFixture::SetUp();
        writePNG("jklmaps/jklmap1.jpg", 64, 36);
        for (const char* b : {"edadd", "edinsert", "eddelete", "edshooter", "edhole", "edundo", "edredo", "edtry",
                              "edback", "edrate"}) {
            addFrame(std::string(b) + "1.png", 140, 52);
            addFrame(std::string(b) + "2.png", 140, 52);
        }
        // A board frame that a test looks up must be added here: boardShows() reports a frame
        // missing from the cache as not shown, so an EXPECT_FALSE on it would pass without proving
        // anything.
        for (const char* f : {"edtool.png", "edhandle.png", "eddot.png", "eddotbad.png", "edshootermark.png",
                              "edholemark.png", "edmsg0.png", "edmsg1.png", "edmsg2.png", "edmsg3.png", "edmsg4.png",
                              "edmsgfile.png", "edrateboard.png", "edratetrough.png", "edratefill.png", "edratemark.png",
                              "edraterun.png", "edratecasual.png", "edratelevel.png", "edratehardest.png",
                              "edrateoff.png", "edratefail.png", "edratepct.png", "edrateexpert.png"})
            addFrame(f, 20, 20);
        for (int d = 0; d <= 9; ++d) addFrame(numbered("optnum%d.png", d), 18, 32);
    }
    void TearDown() override
    {
        // The starter is kept outside the fixture, so it is emptied here; otherwise the next test
        // would begin with this one's script.
        setRatingStarter({});
        MenuScreensFixture::TearDown();
    }
    // Ratings start as scripted runs handing out `perPoll` lines a frame.
    std::shared_ptr<RunLog> scriptRatings(std::vector<std::string> lines, std::size_t perPoll, bool endEarly = false)
    {
        auto log = std::make_shared<RunLog>();
        // Captures by value: each start gets a new run that plays the script from its first line,
        // and the copied pointer keeps them all writing to the one log.
        setRatingStarter([=](const LevelFile& level, std::string&) -> std::unique_ptr<RatingRun> {
            ++log->started;
            log->level = level;
            return std::make_unique<ScriptedRun>(log, lines, perPoll, endEarly);
        });
        return log;
    }
    // The editor on a level that can be played.
    LayerEditor* editor()
    {
        show(Screen::Editor);
        auto* e = layerOnStage<LayerEditor>();
        if (!e) return nullptr;
        e->open(builtInLevelFile(8));
        // Rating is on offer only for a level that can be played, so if this fails the taps on the
        // button later in the test start nothing.
        EXPECT_TRUE(e->canTry()) << e->message();
        return e;
    }
    static bool boardShows(RatingPanel* p, const char* frame)
    {
        SpriteFrame* wanted = SpriteFrameCache::getInstance()->spriteFrameByName(frame);
        // Looks at the board's direct children only and compares the frame each one displays now.
        for (Node* n : p->board()->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(n); s && wanted && s->isFrameDisplayed(wanted)) return true;
        return false;
    }
    // The same search as boardShows(), but it hands back the first match so that a test can read
    // its scale, or null when nothing matches.
    static Sprite* boardSprite(RatingPanel* p, const char* frame)
    {
        SpriteFrame* wanted = SpriteFrameCache::getInstance()->spriteFrameByName(frame);
        for (Node* n : p->board()->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(n); s && wanted && s->isFrameDisplayed(wanted)) return s;
        return nullptr;
    }
};

TEST_F(RatingPanelTest, TheBarFillsAsPlaysComeInThenTheVerdictShows)
{
    // Ten lines a poll over 40 plays take four polls, which leaves frames in between to look at a
    // partly filled bar.
    const auto log = scriptRatings(ratingLines(12, true), 10);
    LayerEditor* e = editor();
    ASSERT_NE(e, nullptr);
    RatingPanel* p = e->ratingPanel();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->board()->isVisible());
    tap(RatingPanel::kButtonAt);
    ASSERT_EQ(log->started, 1);
    EXPECT_EQ(writeLevelFile(log->level), writeLevelFile(e->draft().level())) << "the level as it stands is rated";
    EXPECT_EQ(p->state(), RatingPanel::State::Running);
    EXPECT_TRUE(p->board()->isVisible());
    EXPECT_TRUE(boardShows(p, "edraterun.png"));
    // A tap in the editor can also add a point, so the draft must still hold just the points of
    // the main path.
    EXPECT_EQ(e->draft().points().size(), builtInLevelFile(8).mainPath.size()) << "the tap placed no point";

    step();
    EXPECT_FLOAT_EQ(p->progress(), 0.25f);
    Sprite* fill = boardSprite(p, "edratefill.png");
    ASSERT_NE(fill, nullptr);
    // The bar grows by its horizontal scale, which equals the progress: 10 of 40 plays give 0.25.
    EXPECT_FLOAT_EQ(fill->getScaleX(), 0.25f);
    tap(RatingPanel::kButtonAt);
    EXPECT_EQ(log->started, 1) << "a second Rate it while one runs starts nothing";
    // Three more polls bring the other 30 lines, and 10 + 30 = 40 completes the rating.
    step(3);
    ASSERT_EQ(p->state(), RatingPanel::State::Done);
    // The scripted run still returns true after its last line, so the panel has to see for itself
    // that all plays are in and let the run go.
    EXPECT_TRUE(log->dropped) << "the run goes once its plays are in";
    EXPECT_EQ(p->result().casualWins, 12);
    EXPECT_DOUBLE_EQ(p->result().casualWinRate(), 12.0 / kRatingCasualPlays);
    EXPECT_EQ(p->result().asHardAs, curvePlace(12.0 / kRatingCasualPlays));
    EXPECT_GT(p->result().asHardAs, 0);
    EXPECT_TRUE(boardShows(p, "edratecasual.png"));
    EXPECT_TRUE(boardShows(p, "edratelevel.png"));
    EXPECT_FALSE(boardShows(p, "edratemark.png"));

    // Kept under the level's key, whatever its name, for the list of the player's levels.
    LevelFile renamed = e->draft().level();
    renamed.name = "Another name";
    LevelRatingResult kept;
    ASSERT_TRUE(keptRating(levelFileKey(renamed), kept));
    EXPECT_EQ(kept.casualWins, 12);
    EXPECT_EQ(kept.casualPlays, kRatingCasualPlays);
    EXPECT_EQ(kept.expertWins, kRatingExpertPlays);
    EXPECT_EQ(kept.asHardAs, p->result().asHardAs);
    EXPECT_FALSE(keptRating(levelFileKey(builtInLevelFile(9)), kept)) << "a level never rated";
}

TEST_F(RatingPanelTest, TheVerdictTellsEachKindOfLevel)
{
    const struct {
        int casualWins;
        bool expertWins;
        const char* shown;
        const char* notShown;
    } cases[] = {
        {0, false, "edrateexpert.png", "edratelevel.png"},   // the red mark: no skill wins it
        {0, true, "edratehardest.png", "edratemark.png"},    // below the whole curve, yet winnable
        {32, true, "edratelevel.png", "edratemark.png"},     // as easy as the first level
    };
    for (const auto& c : cases) {
        // All 40 lines fit into one poll, and the new starter replaces the one from the case
        // before.
        scriptRatings(ratingLines(c.casualWins, c.expertWins), 40);
        LayerEditor* e = editor();
        ASSERT_NE(e, nullptr);
        RatingPanel* p = e->ratingPanel();
        tap(RatingPanel::kButtonAt);
        step(2);
        ASSERT_EQ(p->state(), RatingPanel::State::Done) << c.shown;
        EXPECT_TRUE(boardShows(p, c.shown)) << c.shown;
        EXPECT_FALSE(boardShows(p, c.notShown)) << c.shown;
        // The mark depends on the expert alone: with no casual wins in either, the first case
        // shows it and the second, where the expert wins, does not.
        EXPECT_EQ(boardShows(p, "edratemark.png"), !c.expertWins) << c.shown;
    }
}

TEST_F(RatingPanelTest, AChangeToTheLevelOrLeavingTheEditorStopsTheRating)
{
    // One line a frame leaves the rating far from its 40 plays after three steps, so it is still
    // running when the level changes.
    const auto log = scriptRatings(ratingLines(10, true), 1);
    LayerEditor* e = editor();
    ASSERT_NE(e, nullptr);
    RatingPanel* p = e->ratingPanel();
    tap(RatingPanel::kButtonAt);
    step(3);
    ASSERT_EQ(p->state(), RatingPanel::State::Running);
    e->undo();  // nothing to undo: no change, the rating runs on
    EXPECT_EQ(p->state(), RatingPanel::State::Running);
    e->chooseTool(LayerEditor::Tool::Add);
    tap(Vec2(400, 400));  // a new point
    EXPECT_TRUE(log->cancelled);
    EXPECT_TRUE(log->dropped);
    EXPECT_EQ(p->state(), RatingPanel::State::Idle);
    EXPECT_FALSE(p->board()->isVisible()) << "no verdict on a level that is not the one rated";

    // A verdict shown goes with the next change as well.
    e->undo();
    // A faster script with a log of its own. The undo just before took the added point back, which
    // gives the redo below something to restore.
    scriptRatings(ratingLines(10, true), 40);
    tap(RatingPanel::kButtonAt);
    step(2);
    ASSERT_EQ(p->state(), RatingPanel::State::Done);
    e->redo();
    EXPECT_EQ(p->state(), RatingPanel::State::Idle);

    // Back to the welcome menu: stopped as the fade starts, not once it is over.
    const auto leaving = scriptRatings(ratingLines(10, true), 1);
    e->undo();
    tap(RatingPanel::kButtonAt);
    step();
    ASSERT_EQ(p->state(), RatingPanel::State::Running);
    e->goBack();
    step();
    EXPECT_TRUE(leaving->cancelled);
    EXPECT_TRUE(leaving->dropped);
}

TEST_F(RatingPanelTest, WorkersThatEndEarlyOrNoWayToRateAreSaid)
{
    std::vector<std::string> someLines = ratingLines(10, true);
    // Five of the 40 plays are too few for a verdict, so the end of the run must lead to Stopped
    // and not to Done.
    someLines.resize(5);
    scriptRatings(someLines, 5, true);
    LayerEditor* e = editor();
    ASSERT_NE(e, nullptr);
    RatingPanel* p = e->ratingPanel();
    tap(RatingPanel::kButtonAt);
    step(2);
    EXPECT_EQ(p->state(), RatingPanel::State::Stopped);
    EXPECT_TRUE(boardShows(p, "edratefail.png"));

    setRatingStarter({});
    e->open(builtInLevelFile(8));
    // This is the fixture's captured log, emptied so that the search below finds only what is
    // written from this tap on.
    lines.clear();
    tap(RatingPanel::kButtonAt);
    EXPECT_EQ(p->state(), RatingPanel::State::Unavailable);
    EXPECT_TRUE(boardShows(p, "edrateoff.png"));
    bool said = false;
    for (const std::string& l : lines) said = said || l.find("cannot rate") != std::string::npos;
    EXPECT_TRUE(said) << "the debug log says why";
}

TEST_F(RatingPanelTest, RateItIsOffForALevelThatCannotBePlayedAndItsTapPlacesNoPoint)
{
    const auto log = scriptRatings(ratingLines(10, true), 40);
    show(Screen::Editor);
    LayerEditor* e = layerOnStage<LayerEditor>();
    ASSERT_NE(e, nullptr);
    // No level has been opened, so the draft is empty and cannot be played, which is what turns
    // the button off.
    ASSERT_FALSE(e->canTry());
    ASSERT_NE(e->ratingPanel()->rateItem(), nullptr);
    EXPECT_FALSE(e->ratingPanel()->rateItem()->isEnabled());
    // The disabled button must neither start a run nor let the tap through to the editor as a new
    // point.
    tap(RatingPanel::kButtonAt);
    EXPECT_EQ(log->started, 0);
    EXPECT_TRUE(e->draft().points().empty());
}

} // namespace
