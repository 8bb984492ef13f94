// The won and the failed screen: where their buttons lead and what they change on the way, what
// building them records, the stars flying in, the inert back key, and the failed screen's panel.
#include "Classes/scenes/LayerLevelFailed.h"
#include "Classes/scenes/LayerLevelWin.h"
#include "Classes/scenes/LayerMoreGames.h"
#include "Classes/track/LevelCatalogue.h"
#include "Classes/track/LevelFile.h"
#include "Classes/ui/KivNumber.h"
#include "game/scenes/ScreensFixture.h"

#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"

#include <vector>

using namespace engine;

namespace {

// Centres of the three buttons, which share one row on both screens but differ in meaning. On the
// won screen they are Menu, Restart and Next; on the failed screen Menu, More and Restart. So
// kMiddle restarts a won level but opens the panel after a lost one.
const Vec2 kLeft(485, 105), kMiddle(640, 105), kRight(795, 105);

class ResultScreensTest : public ScreensFixture {
protected:
    // currentLevel: as the level manager leaves it after the win, one on (1 after the last level).
    LayerLevelWin* showWon(int currentLevel, int theme, int score = 100, int stars = 2)
    {
        KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        profile->currentLevel = currentLevel;
        profile->currentTheme = theme;
        const int won = currentLevel == 1 ? kPlayableLevels : currentLevel - 1;
        Scene* s = LayerLevelWin::scene(won, score, stars);
        run(s);
        return s->getChildrenCount() == 1 ? dynamic_cast<LayerLevelWin*>(s->getChildren()[0]) : nullptr;
    }
    LayerLevelFailed* showFailed(int level, int score = 100)
    {
        sharedKivUserDefaultManager()->currentLevel = level;
        sharedKivUserDefaultManager()->currentTheme = themeOfLevel(level);
        Scene* s = LayerLevelFailed::scene(score);
        run(s);
        return s->getChildrenCount() == 1 ? dynamic_cast<LayerLevelFailed*>(s->getChildren()[0]) : nullptr;
    }
    std::vector<Sprite*> stars(Layer* screen) const
    {
        std::vector<Sprite*> found;
        for (Node* c : screen->getChildren())
            if (c->getZOrder() == 600)
                if (auto* s = dynamic_cast<Sprite*>(c)) found.push_back(s);
        return found;
    }
    static KivNumber* numberAt(Layer* screen, float y)
    {
        for (Node* c : screen->getChildren())
            if (auto* n = dynamic_cast<KivNumber*>(c); n && n->getPosition().y == y) return n;
        return nullptr;
    }
};

// The game's end, lost or won, fades for half a second into the result screen with the level's
// score (and the won screen with the stars raised and the level just finished).
TEST_F(ResultScreensTest, gameEndOpensTheResultScreen)
{
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "lost");
        startGame(7);
        manager()->motion.totalBallNum = 10;
        game->currentScore = 250;  // two stars by the game's count
        // A win goes through the manager's own levelFinished(), which also moves the level on; a
        // loss is only a status value. The step that follows lets the game notice either one and
        // start the fade.
        if (won) manager()->levelFinished();
        else manager()->gameStatus = 2;
        step();
        const int frames = stepThroughFade();
        // Half a second at 60 frames a second is 30 frames; one frame either way is allowed for
        // where the count begins and ends.
        EXPECT_GE(frames, 29) << "a fade of 0.5 s";
        EXPECT_LE(frames, 31) << "a fade of 0.5 s";
        if (won) {
            LayerLevelWin* screen = layerOnStage<LayerLevelWin>();
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->getScore(), 250);
            // The game's two stars arrive as three, and the profile stores the raised count too.
            // The screen still names level 7 although the unlocked level is already 8.
            EXPECT_EQ(screen->getStars(), 3);
            EXPECT_EQ(screen->getLevel(), 7);
            EXPECT_EQ(sharedKivUserDefaultManager()->getStarsNumber(1, 7), 3);
            EXPECT_EQ(sharedKivUserDefaultManager()->getSmallLevel(), 8);
        } else {
            LayerLevelFailed* screen = layerOnStage<LayerLevelFailed>();
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->getScore(), 250);
            EXPECT_EQ(screen->getLevel(), 7);
        }
        EXPECT_EQ(sharedKivUserDefaultManager()->getBestScores(7), 250);
        // The first purge has to come before reset(), while the scene still holds the nodes the
        // manager lets go of. The second makes sure the next pass starts without a manager.
        LevelManager::purgeLevelManager();
        Director::getInstance()->reset();
        LevelManager::purgeLevelManager();
    }
}

// The three rows' labels, words of different widths and heights, end at one line before their
// numbers and stand at one height, on both result screens.
TEST_F(ResultScreensTest, theRowLabelsEndAtOneLineAndStandAtOneHeight)
{
    const struct {
        const char* frame;
        int w, h;
    } labels[] = {{"jkllevel.png", 88, 40}, {"jklcurrentscore.png", 112, 46}, {"jklbestscore.png", 91, 46}};
    for (const auto& l : labels) addFrame(l.frame, l.w, l.h);
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "failed");
        Layer* screen = won ? static_cast<Layer*>(showWon(3, 1)) : static_cast<Layer*>(showFailed(3));
        ASSERT_NE(screen, nullptr);
        std::vector<Rect> boxes;
        for (const auto& l : labels) {
            const Texture2D* t = SpriteFrameCache::getInstance()->spriteFrameByName(l.frame)->texture();
            for (Node* c : screen->getChildren())
                if (auto* sprite = dynamic_cast<Sprite*>(c); sprite && sprite->getTexture() == t) boxes.push_back(sprite->boundingBox());
        }
        ASSERT_EQ(boxes.size(), 3u);
        const KivNumber* level = numberAt(screen, 285);
        ASSERT_NE(level, nullptr);
        for (const Rect& b : boxes) {
            EXPECT_FLOAT_EQ(b.maxX(), boxes[0].maxX());
            EXPECT_FLOAT_EQ(b.size.height, boxes[0].size.height);
            EXPECT_LT(b.maxX(), level->getPosition().x) << "a label ends before its number begins";
        }
        Director::getInstance()->reset();
    }
}

// Where the won screen's buttons lead: the next level, the same level again, or the menus when a
// new theme begins (and theme 1 once the level counter has started again after level 48).
TEST_F(ResultScreensTest, wonScreenButtonsLeadOnWithTheirProfileChanges)
{
    // Next goes on to a game only if the new level belongs to the theme just played: 45 is still
    // theme 4, but 11 is theme 2 while the profile says 1, so the theme selection opens and the
    // theme becomes 2. Restart steps the level back by one and keeps the theme, with 1 going back
    // to 48 rather than 0.
    const struct {
        const char* what;
        int currentLevel, theme;  // on entry: the level manager has moved the level on
        Vec2 button;
        Screen to;
        int level, themeAfter;  // the profile once there
        int hideBanners;  // the button's, and the new game scene's own
    } cases[] = {
        {"menu after level 7", 8, 1, kLeft, Screen::Welcome, 8, 1, 0},
        {"menu after level 10", 11, 1, kLeft, Screen::Welcome, 11, 2, 0},
        {"menu after level 30", 31, 3, kLeft, Screen::Welcome, 31, 4, 0},
        {"next after level 10", 11, 1, kRight, Screen::ThemeSelect, 11, 2, 0},
        {"next after level 20", 21, 2, kRight, Screen::ThemeSelect, 21, 3, 0},
        {"next after level 30", 31, 3, kRight, Screen::ThemeSelect, 31, 4, 0},
        {"next after level 7", 8, 1, kRight, Screen::Game, 8, 1, 2},
        {"next after level 44", 45, 4, kRight, Screen::Game, 45, 4, 2},
        {"restart after level 7", 8, 1, kMiddle, Screen::Game, 7, 1, 2},
        {"restart after level 10", 11, 1, kMiddle, Screen::Game, 10, 1, 2},
        {"next after level 48", 1, 4, kRight, Screen::ThemeSelect, 1, 1, 0},
        {"menu after level 48", 1, 4, kLeft, Screen::Welcome, 1, 1, 0},
        {"restart after level 48", 1, 4, kMiddle, Screen::Game, 48, 4, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        // Any value but 0 would do: it lets the later check see that Restart has set the track
        // back to 0.
        profile->currentMusic = 3;
        ASSERT_NE(showWon(k.currentLevel, k.theme), nullptr);
        audio->clearCalls();
        // Cleared after the screen is built, so that only host calls caused by the button are
        // counted.
        lines.clear();
        tap(k.button);
        EXPECT_EQ(effectsPlayed("sound/btnsnd.mp3"), 1);
        // Counted before the fade is stepped through, yet the new game scene's own call is already
        // expected: that scene is built when the fade starts, not when it ends.
        EXPECT_EQ(linesNaming("host call hideBanner"), k.hideBanners);
        const int frames = stepThroughFade();
        EXPECT_GE(frames, 48) << "a fade of 0.8 s";
        EXPECT_LE(frames, 50) << "a fade of 0.8 s";
        if (k.to == Screen::Game) {
            ASSERT_NE(layerOnStage<GameLayer>(), nullptr);
            if (k.button == kMiddle) {
                EXPECT_EQ(profile->currentMusic, 0) << "the next game scene starts its track anew";
            }
        } else {
            EXPECT_TRUE(standInOnStage(k.to));
        }
        EXPECT_EQ(profile->currentLevel, k.level);
        EXPECT_EQ(profile->currentTheme, k.themeAfter);
        LevelManager::purgeLevelManager();
        Director::getInstance()->reset();
        LevelManager::purgeLevelManager();
    }
}

// The failed screen leaves the level as it is on both ways out, because the counter never moved
// past the lost level. Restart hides the banner, while Menu asks for it to be shown.
TEST_F(ResultScreensTest, failedScreenRestartsTheSameLevelOrGoesToTheMenu)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    profile->currentMusic = 4;
    ASSERT_NE(showFailed(23), nullptr);
    lines.clear();
    tap(kRight);  // Restart
    EXPECT_EQ(linesNaming("host call hideBanner"), 2) << "the button's and the new game scene's";
    EXPECT_EQ(profile->currentMusic, 0) << "the next game scene starts its track anew";
    const int frames = stepThroughFade();
    EXPECT_GE(frames, 48);
    EXPECT_LE(frames, 50);
    ASSERT_NE(layerOnStage<GameLayer>(), nullptr);
    EXPECT_EQ(profile->currentLevel, 23);
    LevelManager::purgeLevelManager();
    Director::getInstance()->reset();
    LevelManager::purgeLevelManager();

    ASSERT_NE(showFailed(23), nullptr);
    lines.clear();
    tap(kLeft);  // Menu
    EXPECT_EQ(linesNaming("host call showBanner"), 1);
    stepThroughFade();
    EXPECT_TRUE(standInOnStage(Screen::Welcome));
    EXPECT_EQ(profile->currentLevel, 23);
}

// A button pressed again while its fade runs starts nothing: no second step back, no second click.
TEST_F(ResultScreensTest, secondPressDuringTheFadeDoesNothing)
{
    ASSERT_NE(showWon(8, 1), nullptr);
    audio->clearCalls();
    LayerLevelWin* screen = layerOnStage<LayerLevelWin>();
    // The handlers are called directly instead of by taps, so the presses reach the screen even
    // while the fade runs. The first takes the level from 8 to 7; a second one getting through
    // would leave 6.
    screen->retryFun(nullptr);
    screen->retryFun(nullptr);  // the same frame
    // 20 frames are well inside the fade of about 48.
    step(20);
    screen->retryFun(nullptr);  // mid-fade
    screen->nextlevelFun(nullptr);
    screen->menuFun(nullptr);
    EXPECT_EQ(sharedKivUserDefaultManager()->currentLevel, 7);
    EXPECT_EQ(effectsPlayed("sound/btnsnd.mp3"), 1);
    stepThroughFade();
    EXPECT_NE(layerOnStage<GameLayer>(), nullptr);
    EXPECT_EQ(sharedKivUserDefaultManager()->currentLevel, 7);
}

// Building the won screen records the best score, the raised stars under the theme being played and
// the unlocked level and theme; the numbers show the level, the counting score and the best.
TEST_F(ResultScreensTest, wonScreenShowsAndRecordsTheLevel)
{
    const struct {
        const char* what;
        int currentLevel, theme, score, stars;
        int bestBefore;
        int shownLevel, shownStars, storedBest, smallnum, unlockedTheme;
    } cases[] = {
        {"level 7, two stars", 8, 1, 2550, 2, 0, 7, 2, 2550, 8, 1},
        {"level 7, three stars", 8, 1, 900, 3, 1500, 7, 3, 1500, 8, 1},
        {"level 7, stars past three", 8, 1, 900, 4, 600, 7, 3, 900, 8, 1},
        {"level 7, no stars counted", 8, 1, 900, 0, 0, 7, 1, 900, 8, 1},
        {"level 10 opens theme 2", 11, 1, 700, 2, 0, 10, 2, 700, 11, 2},
        {"level 30 opens theme 4", 31, 3, 700, 3, 0, 30, 3, 700, 31, 4},
        {"level 48, counter wrapped", 1, 4, 4800, 3, 0, 48, 3, 4800, 1, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        if (k.bestBefore) profile->saveBestScores(k.shownLevel, k.bestBefore);
        audio->clearCalls();
        LayerLevelWin* screen = showWon(k.currentLevel, k.theme, k.score, k.stars);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getLevel(), k.shownLevel);
        EXPECT_EQ(screen->getStars(), k.shownStars);
        EXPECT_EQ(stars(screen).size(), std::size_t(k.shownStars));
        EXPECT_EQ(profile->getStarsNumber(k.theme, k.shownLevel), k.shownStars);
        EXPECT_EQ(profile->getStarsNumber(k.theme, 0), 0) << "nothing is stored under level 0";
        EXPECT_EQ(profile->getBestScores(k.shownLevel), k.storedBest);
        EXPECT_EQ(profile->getBestScores(0), 0);
        EXPECT_EQ(profile->getSmallLevel(), k.smallnum);
        EXPECT_EQ(profile->getTheme(), k.unlockedTheme);
        ASSERT_NE(numberAt(screen, 285), nullptr);
        EXPECT_EQ(numberAt(screen, 285)->getDisplayedNumber(), k.shownLevel);
        ASSERT_NE(numberAt(screen, 181), nullptr);
        EXPECT_EQ(numberAt(screen, 181)->getDisplayedNumber(), k.storedBest);
        EXPECT_EQ(effectsPlayed("sound/ydwinsnd.mp3"), 1);
        Director::getInstance()->reset();
        UserDefault::destroyInstance();
        std::filesystem::remove(dir + "/UserDefault.xml");
        UserDefault::getInstance()->setFilePath(dir + "/UserDefault.xml");
    }
}

// The level shown and stored is the one the screen is handed, whatever the counter says (a level
// started from the command line or a replay need not be the one before the counter).
TEST_F(ResultScreensTest, wonScreenShowsTheLevelItIsHanded)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    profile->currentLevel = 31;
    profile->currentTheme = 2;
    Scene* s = LayerLevelWin::scene(12, 900, 3);
    run(s);
    ASSERT_EQ(s->getChildrenCount(), 1u);
    auto* screen = dynamic_cast<LayerLevelWin*>(s->getChildren()[0]);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getLevel(), 12);
    ASSERT_NE(numberAt(screen, 285), nullptr);
    EXPECT_EQ(numberAt(screen, 285)->getDisplayedNumber(), 12);
    EXPECT_EQ(profile->getStarsNumber(2, 12), 3);
    EXPECT_EQ(profile->getStarsNumber(2, 30), 0) << "not the level before the counter";
    EXPECT_EQ(profile->getBestScores(12), 900);
}

// A level from a file has no place in the game's order: its result screens show no level number,
// keep no stars or progress, keep its best score by what the level is, and lead back to the theme
// selection or to itself again.
TEST_F(ResultScreensTest, aFileLevelsScreensStoreNothingAndLeadBackToTheThemesOrItself)
{
    playLevelFileAsFileLevel(builtInLevelFile(7));
    const struct {
        const char* what;
        bool won;
        Vec2 button;
        Screen to;
    } cases[] = {
        {"won, next", true, kRight, Screen::ThemeSelect},
        {"won, restart", true, kMiddle, Screen::Game},
        {"won, menu", true, kLeft, Screen::Welcome},
        {"failed, restart", false, kRight, Screen::Game},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        const int smallLevel = profile->getSmallLevel(), theme = profile->getTheme();
        Layer* screen = nullptr;
        if (k.won) {
            profile->currentLevel = kFileLevel;  // the level manager leaves it there
            Scene* s = LayerLevelWin::scene(kFileLevel, 2550, 2);
            run(s);
            screen = s->getChildrenCount() == 1 ? dynamic_cast<LayerLevelWin*>(s->getChildren()[0]) : nullptr;
        } else {
            screen = showFailed(kFileLevel, 2550);
        }
        ASSERT_NE(screen, nullptr);
        if (k.won) {
            EXPECT_EQ(static_cast<LayerLevelWin*>(screen)->getLevel(), kFileLevel);
        }
        EXPECT_EQ(numberAt(screen, 285), nullptr) << "no level number";
        ASSERT_NE(numberAt(screen, 181), nullptr);
        EXPECT_EQ(numberAt(screen, 181)->getDisplayedNumber(), 2550);
        EXPECT_EQ(profile->getLevelFileBest(playingLevelFileKey()), 2550);
        EXPECT_EQ(profile->getBestScores(kFileLevel), 0);
        for (int t = 1; t <= 4; ++t) EXPECT_EQ(profile->getStarsNumber(t, kFileLevel), 0);
        EXPECT_EQ(profile->getSmallLevel(), smallLevel);
        EXPECT_EQ(profile->getTheme(), theme);
        tap(k.button);
        stepThroughFade();
        if (k.to == Screen::Game) {
            ASSERT_NE(layerOnStage<GameLayer>(), nullptr);
            EXPECT_EQ(profile->currentLevel, kFileLevel);
        } else {
            EXPECT_TRUE(standInOnStage(k.to));
        }
        LevelManager::purgeLevelManager();
        Director::getInstance()->reset();
        LevelManager::purgeLevelManager();
    }
    EXPECT_EQ(sharedKivUserDefaultManager()->getLevelFileBest(levelFileKey(builtInLevelFile(8))), 0) << "another level's";
}

// The count starts at half the score in whole numbers, so 7 starts at 3 and 2550 at 1275. On a
// fresh screen the digits on show belong to that start, while getCurrentNumber() already gives the
// target; only getDisplayedNumber() tells how far the count has come.
TEST_F(ResultScreensTest, scoreCountsUpFromHalf)
{
    const struct {
        int score, start;
    } cases[] = {{7, 3}, {0, 0}, {2550, 1275}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.score);
        for (bool won : {true, false}) {
            // The cast gives both branches the common type Layer*, without which the conditional
            // would not compile.
            Layer* screen = won ? static_cast<Layer*>(showWon(8, 1, k.score)) : showFailed(7, k.score);
            ASSERT_NE(screen, nullptr);
            KivNumber* score = numberAt(screen, 233);
            ASSERT_NE(score, nullptr);
            EXPECT_EQ(score->getDigitCount(), int(KivNumber::getIntArray(k.start).size()));
            EXPECT_EQ(score->getCurrentNumber(), k.score) << "counting towards the score";
            EXPECT_EQ(score->getNumberUpdateInterval(), 10);
            step(200);
            EXPECT_EQ(score->getDisplayedNumber(), k.score);
            Director::getInstance()->reset();
        }
    }
}

// Each star waits its turn, fades in, plays its sound and shrinks from ten times its size.
TEST_F(ResultScreensTest, starsFlyInOneAfterAnotherWithTheirSounds)
{
    LayerLevelWin* screen = showWon(8, 1, 100, 3);
    ASSERT_NE(screen, nullptr);
    std::vector<Sprite*> s = stars(screen);
    ASSERT_EQ(s.size(), 3u);
    const Vec2 places[3] = {{501, 385}, {638, 398}, {781, 383}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s[i]->getPosition(), places[i]);
        EXPECT_EQ(s[i]->getOpacity(), 0);
        EXPECT_FLOAT_EQ(s[i]->getScale(), 10.0f);
    }
    // The moments lie between the sounds, with room on both sides, so each one should find exactly
    // one sound more than the one before.
    const struct {
        float at;  // seconds since the screen was built
        int sounds;
    } moments[] = {{0.65f, 0}, {0.9f, 1}, {1.4f, 2}, {1.9f, 3}};
    // The clock runs on from one moment to the next and is not restarted: after the check at 0.65
    // s, about 15 more frames lead to the one at 0.9 s.
    float elapsed = 1.0f / 60;
    for (const auto& m : moments) {
        SCOPED_TRACE(m.at);
        for (; elapsed < m.at; elapsed += 1.0f / 60) step();
        EXPECT_EQ(effectsPlayed("sound/ydstarsnd.mp3"), m.sounds);
    }
    step(60);
    for (Sprite* star : s) {
        EXPECT_EQ(star->getOpacity(), 255);
        EXPECT_FLOAT_EQ(star->getScale(), 1.0f);
    }

    // Without sound effects the stars fly in silently.
    Director::getInstance()->reset();
    // Switched off before the screen is built, because the win sound is played during building.
    // The 180 frames that follow reach well past the third star's turn.
    sharedKivUserDefaultManager()->soundEffectOn = false;
    audio->clearCalls();
    showWon(8, 1, 100, 3);
    step(180);
    EXPECT_EQ(effectsPlayed("sound/ydstarsnd.mp3"), 0);
    EXPECT_EQ(effectsPlayed("sound/ydwinsnd.mp3"), 0);
}

// An ignored key must leave no trace: the same screen object on stage, no added child, the same
// level and no click. The 60 frames give a delayed reaction time to show.
TEST_F(ResultScreensTest, backKeyDoesNothingOnEitherScreen)
{
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "failed");
        Layer* screen = won ? static_cast<Layer*>(showWon(8, 1)) : showFailed(7);
        ASSERT_NE(screen, nullptr);
        audio->clearCalls();
        const int level = sharedKivUserDefaultManager()->currentLevel;
        const std::size_t children = screen->getChildrenCount();
        backKey();
        step(60);
        EXPECT_EQ(layerOnStage<Layer>(), screen);
        EXPECT_EQ(screen->getChildrenCount(), children);
        EXPECT_EQ(sharedKivUserDefaultManager()->currentLevel, level);
        EXPECT_EQ(effectsPlayed("sound/btnsnd.mp3"), 0);
        Director::getInstance()->reset();
    }
}

// The slide takes about half a second each way, so 15 frames find the panel still moving and 31
// find it at rest. Calls to open or close it in between must change nothing.
TEST_F(ResultScreensTest, failedScreenMoreSlidesThePanelUpAndItsCloseSlidesItDown)
{
    LayerLevelFailed* screen = showFailed(7);
    ASSERT_NE(screen, nullptr);
    const std::size_t children = screen->getChildrenCount();
    lines.clear();
    tap(kMiddle);  // More
    LayerMoreGames* panel = screen->getMoreGamesLayer();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), screen);
    EXPECT_EQ(panel->getZOrder(), 100000);
    EXPECT_EQ(panel->getOwnerKind(), LayerMoreGames::OwnerLevelFailed);
    // The panel is 800 by 480 units and is stretched over a 1280 by 720 screen: 1280 / 800 = 1.6
    // and 720 / 480 = 1.5. It starts one full screen height below its place.
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1.6f);
    EXPECT_FLOAT_EQ(panel->getScaleY(), 1.5f);
    EXPECT_EQ(panel->getPosition(), Vec2(0, -720));
    EXPECT_EQ(linesNaming("host call hideBanner"), 1);

    step(15);
    EXPECT_LT(panel->getPosition().y, 0);
    screen->moreFun(nullptr);  // while it slides in: nothing
    EXPECT_EQ(screen->getMoreGamesLayer(), panel);
    step(16);
    EXPECT_EQ(panel->getPosition(), Vec2(0, 0));
    // The screen's own buttons lie under the panel, out of reach.
    tap(kLeft);
    // Gives a scene change time to start, had the tap reached the Menu button under the panel.
    step();
    EXPECT_FALSE(SceneFlow::isChanging());
    EXPECT_EQ(layerOnStage<LayerLevelFailed>(), screen);

    // The close button, 800 x 480 units stretched to the screen.
    lines.clear();
    audio->clearCalls();
    tap(Vec2(760 * 1.6f, 440 * 1.5f));
    EXPECT_EQ(effectsPlayed("sound/btnsnd.mp3"), 2) << "the panel's click, then the owner's as it slides";
    step(15);
    EXPECT_EQ(screen->getMoreGamesLayer(), panel) << "still sliding out";
    screen->closeShowMoreGames();  // again while it slides: nothing more
    step(16);
    EXPECT_EQ(screen->getMoreGamesLayer(), nullptr);
    // The child count is back where it was before opening, so the panel has been removed and not
    // just moved out of sight. The single showBanner call also shows that the repeated close was
    // ignored.
    EXPECT_EQ(screen->getChildrenCount(), children) << "the panel is gone";
    EXPECT_EQ(linesNaming("host call showBanner"), 1);

    // Open again; the panel's back key closes it the same way.
    tap(kMiddle);
    step(31);
    ASSERT_NE(screen->getMoreGamesLayer(), nullptr);
    backKey();
    step(31);
    EXPECT_EQ(screen->getMoreGamesLayer(), nullptr);
}

// With a vital picture gone the panel can't be created, and the screen must stay as it was: no
// child added, the banner not hidden, and Menu still leading to the welcome screen.
TEST_F(ResultScreensTest, panelThatCannotBeMadeIsNotOpened)
{
    std::filesystem::remove(dir + "/exit/closebtn1.png");
    LayerLevelFailed* screen = showFailed(7);
    ASSERT_NE(screen, nullptr);
    const std::size_t children = screen->getChildrenCount();
    lines.clear();
    tap(kMiddle);
    EXPECT_EQ(screen->getMoreGamesLayer(), nullptr);
    EXPECT_EQ(screen->getChildrenCount(), children);
    EXPECT_EQ(linesNaming("host call hideBanner"), 0) << "the banner stays";
    EXPECT_GE(linesNaming("more-games panel could not be made"), 1) << allLines();
    // The screen still works.
    tap(kLeft);
    stepThroughFade();
    EXPECT_TRUE(standInOnStage(Screen::Welcome));
}

} // namespace
