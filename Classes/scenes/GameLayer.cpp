#include "Classes/scenes/GameLayer.h"

#include <algorithm>
#include <vector>

#include "Classes/base/Random.h"
#include "Classes/chain/Ball.h"
#include "Classes/scenes/DangerCue.h"
#include "Classes/scenes/EffectLayer.h"
#include "Classes/host/KivBridge.h"
#include "Classes/ui/KivNumber.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/track/Bezier.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/track/LevelCatalogue.h"
#include "Classes/track/TrackBreaks.h"
#include "Classes/track/TrackPicture.h"
#include "Classes/level/LevelManager.h"
#include "Classes/level/LevelStars.h"
#include "Classes/scenes/PauseLayer.h"
#include "Classes/ui/ProgressView.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/scenes/ScreenSheets.h"
#include "Classes/shooting/Shooter.h"
#include "Classes/profile/SoundEffect.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <cstdlib>

using namespace engine;

namespace {

// Drawing orders of this layer's own children. The level manager's nodes lie between the level
// picture and the effect layer (shooter base 1, aim line 2, cave 280 and 320, trails 298, balls
// 300, shooter 302 and 303).
constexpr int kZThemeBackground = -2;
constexpr int kZLevelPicture = -1;
// Bridges over the crossings: above the balls that run under them (279), below all others (300).
constexpr int kZBridges = 290;
constexpr int kZEffectLayer = 323;   // the theme cover, over the board
constexpr int kZDangerGlow = 325;    // on the hole, over the cover
constexpr int kZEffects = 600;       // fire, bonus, halo, wave; the score pop-ups and bursts of the level (600)
constexpr int kZExplosion = 602;
// The top bar lies over every effect of play, so a pop-up or burst that reaches it goes under it
// and the bar stays readable; its pause button and the pause overlay over the bar.
constexpr int kZTopBar = 610;
constexpr int kZTopBarCaptions = 611; // "level" and "score" captions and the progress bar's frame
constexpr int kZProgressBar = 612;
constexpr int kZPauseButton = 620;
constexpr int kZOverlay = 630;
// Inside the top bar: its picture under the level and score digits.
constexpr int kZTopBarPicture = 398;
constexpr int kZTopBarDigits = 400;
constexpr float kThemeScale = 4.0f / 3.0f;  // the map pictures are drawn for 960 x 540
constexpr float kFireLife = 0.5f;  // a fire effect that would burn forever is stopped after this

std::string format(const char* pattern, int a, int b = 0)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

} // namespace

GameLayer* GameLayer::create()
{
    auto* l = new GameLayer;
    return autoreleased(l, l->init());
}

GameLayer* GameLayer::createEmpty()
{
    auto* l = new GameLayer;
    return autoreleased(l, l->initEmpty());
}

bool GameLayer::initEmpty() { return Layer::init(); }

Scene* GameLayer::scene()
{
    Scene* s = Scene::create();
    if (GameLayer* l = create()) s->addChild(l);
    return s;
}

Scene* GameLayer::sceneForLevel(int level)
{
    prepareLevel(level);
    return scene();
}

void GameLayer::prepareLevel(int level)
{
    // The welcome menu loads the sheets on the normal way in; a direct start has to do it here.
    loadGameSheets();
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    profile->currentLevel = level;
    profile->currentTheme = levelTheme(level);
}

namespace {
// The game layer whose ended level's board the level manager still holds, if any.
GameLayer* g_endedBoard = nullptr;
} // namespace

GameLayer::~GameLayer()
{
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (g_endedBoard == this) releaseEndedBoard();
}

void GameLayer::onExit()
{
    if (g_endedBoard == this) releaseEndedBoard();
    Layer::onExit();
}

void GameLayer::releaseEndedBoard()
{
    if (!g_endedBoard) return;
    g_endedBoard = nullptr;
    LevelManager::purgeLevelManager();
    // The fresh level manager the next game layer will set up.
    LevelManager::sharedLevelManager()->isGameover = 1;
}

void GameLayer::freezeEndedBoard()
{
    LevelManager* manager = LevelManager::sharedLevelManager();
    manager->isGameover = 1;
    if (manager->shooter) manager->shooter->canShoot = 0;
    // The chains and shots move no further: the level manager's ticks stop where they are.
    Director::getInstance()->getScheduler()->pauseTarget(manager);
    g_endedBoard = this;
    // The count-up would still be under way when the fade starts.
    if (KivNumber* score = scoreDisplay()) score->setNumber(currentScore);
}

bool GameLayer::init()
{
    if (!Layer::init()) return false;
    releaseEndedBoard();
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    Ball::showSymbols(profile->ballSymbols);
    LevelManager* manager = LevelManager::sharedLevelManager();
    profile->isLevelEnded = false;
    manager->isGameover = 0;
    KivBridge::hideBanner();
    pauseLayer = nullptr;

    startThemeMusic();
    explosionSprite = nullptr;
    buildBackground();

    manager->gameLayer = this;
    manager->effects = this;
    manager->initLevel();
    level_ = profile->currentLevel;
    for (PlayObserver* o : observers()) o->levelStarted(level_, manager->levelSeed);

    effectLayer = EffectLayer::create();
    if (effectLayer) {
        effectLayer->setAnchorPoint(Vec2(0, 0));
        effectLayer->setPosition(0, 0);
        addChild(effectLayer, kZEffectLayer);
    }

    currentScore = 0;
    buildTopBar();
    scheduleUpdate();

    MenuItemSprite* pause = MenuItemSprite::create(Sprite::createWithSpriteFrameName("jklpausebtn1.png"),
                                                   Sprite::createWithSpriteFrameName("jklpausebtn2.png"),
                                                   [this](Ref* sender) { onPausePressed(sender); });
    Menu* pauseMenu = Menu::create(pause, nullptr);
    pauseMenu->alignItemsHorizontally(10);
    pauseMenu->setPosition(1175, 670);
    addChild(pauseMenu, kZPauseButton);

    NotificationCenter::getInstance()->addObserver(this, kEnterBackgroundNotification, [this](Ref*) { pauseForBackground(); });
    setKeypadEnabled(true);
    // After the menus (-128), so the pause button and the overlay's buttons are asked first.
    setTouchTargeted(-1, true);
    setTouchEnabled(true);
    return true;
}

std::string GameLayer::levelPictureFile(int theme, int level)
{
    return format("jklmaps/jklmap%dlvl%d.png", theme, level - 10 * (theme - 1));
}

std::string GameLayer::bridgePictureFile(int theme, int level)
{
    return format("jklmaps/jklmap%dlvl%d_bridge.png", theme, level - 10 * (theme - 1));
}

std::string GameLayer::themeBackgroundFile(int theme) { return format("jklmaps/jklmap%d.jpg", theme); }

std::string GameLayer::bridgePieceFile(int theme) { return format("jklmaps/jklmap%d_bridgepiece.png", theme); }

std::string GameLayer::themeMusicFile(int theme) { return format("sound/gameplaysnd%d.mp3", theme); }

std::vector<std::string> GameLayer::filesToPlay()
{
    const KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    return filesToPlay(profile->currentTheme, profile->currentLevel);
}

std::vector<std::string> GameLayer::filesToPlay(int theme, int level)
{
    const KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    std::vector<std::string> files = resultScreenFiles();
    files.push_back(levelPictureFile(theme, level));
    if (levelRow(level).crossingCount > 0)
        files.push_back(level == kFileLevel ? bridgePieceFile(theme) : bridgePictureFile(theme, level));
    files.push_back(themeBackgroundFile(theme));
    files.push_back(format("jklmap%d_coverbg.png", theme));
    if (profile->musicOn) files.push_back(themeMusicFile(theme));
    return files;
}

std::vector<std::string> GameLayer::resultScreenFiles() { return {"jklgameplay.png", "jklgameplay-2.png"}; }

void GameLayer::playThemeMusic(int theme)
{
    sharedKivUserDefaultManager()->currentMusic = theme + 1;
    const std::string track = themeMusicFile(theme);
    SceneFlow::whenFilesThere({track}, [theme, track] {
        const KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        if (profile->musicOn && profile->currentMusic == theme + 1) Audio::getInstance()->playBackgroundMusic(track, true);
    });
}

void GameLayer::startThemeMusic()
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    int theme = profile->currentTheme;
    if (theme < 1 || theme > 4) return;
    int music = theme + 1;  // 2..5; 1 is the menu music
    if (profile->musicOn && profile->currentMusic != music) {
        Audio::getInstance()->playBackgroundMusic(themeMusicFile(theme), true);
        profile->currentMusic = music;
    }
}

namespace {

// The level picture laid over the theme background, as one opaque picture; empty when either cannot
// be read. Both let go of their pixels again afterwards.
std::vector<uint8_t> composeBoardPixels(const Texture2D* background, const Texture2D* level)
{
    // Pictures let go of their pixels after use (below, or once drawn): read them again.
    if (!background->reloadPixels() || !level->reloadPixels()) return {};
    const std::vector<uint8_t>& under = background->pixels();
    const std::vector<uint8_t>& over = level->pixels();
    std::vector<uint8_t> out(under.size());
    for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
        const unsigned a = over[i + 3];
        for (std::size_t k = 0; k < 3; ++k) out[i + k] = uint8_t((over[i + k] * a + under[i + k] * (255 - a) + 127) / 255);
        out[i + 3] = 255;
    }
    background->releasePixels();
    level->releasePixels();
    return out;
}

// The level picture laid over the theme background once, as one opaque picture, when both are the
// same size; null otherwise. Drawing one opaque picture instead of blending a full-screen picture over
// another every frame is a large part of a frame's drawing time. The board keeps no CPU copy once a
// renderer holds it: it is composed again from the two files when a lost device needs it.
Texture2D* composeBoard(Texture2D* background, Texture2D* level)
{
    if (!background || !level || background->pixelsWide() != level->pixelsWide() ||
        background->pixelsHigh() != level->pixelsHigh())
        return nullptr;
    std::vector<uint8_t> out = composeBoardPixels(background, level);
    if (out.empty()) return nullptr;
    Texture2D* board = Texture2D::createWithPixels(background->pixelsWide(), background->pixelsHigh(), std::move(out));
    if (board)
        board->setPixelMaker([under = RefPtr<Texture2D>(background), over = RefPtr<Texture2D>(level)] {
            return composeBoardPixels(under.get(), over.get());
        });
    return board;
}

// A level from a file has no picture of its own: its track is drawn along its paths instead.
Texture2D* drawnLevelPicture(int level, int theme)
{
    const LevelRow& row = levelRow(level);
    std::vector<std::vector<Vec2>> paths;
    auto sample = [&paths](const Vec2* controls, int count) {
        RefPtr<Array<CurvePoint>> points(Array<CurvePoint>::create());
        Bezier::buildPath(controls, count, points.get());
        paths.emplace_back();
        for (const CurvePoint* p : *points) paths.back().push_back(p->position);
    };
    sample(row.controlPoints, row.controlPointCount);
    if (row.secondControlPoints) sample(row.secondControlPoints, row.secondControlPointCount);
    return Texture2D::createWithPixels(kTrackPictureWidth, kTrackPictureHeight, drawTrackPicture(paths, theme));
}

} // namespace

void GameLayer::buildBackground()
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    int theme = profile->currentTheme;
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* levelTexture = nullptr;
    if (profile->currentLevel == kFileLevel) levelTexture = drawnLevelPicture(profile->currentLevel, theme);
    else levelTexture = cache->addImage(levelPictureFile(theme, profile->currentLevel));

    // Only one theme background is kept in memory: drop the other themes' pictures.
    for (int t = 1; t <= 4; ++t)
        if (t != theme) cache->removeTextureForKey(themeBackgroundFile(t));
    Texture2D* themeTexture = cache->addImage(themeBackgroundFile(theme));

    // An opaque picture: copied, not blended.
    const BlendFunc copy{BlendFunc::ONE, BlendFunc::ZERO};
    Sprite* levelPicture = nullptr;
    if (Texture2D* board = composeBoard(themeTexture, levelTexture)) {
        // The level picture with the theme background beneath it, in one. The two stay in the cache
        // without their pixels: only the board is drawn.
        levelPicture = Sprite::createWithTexture(board);
        levelPicture->setBlendFunc(copy);
    } else {
        levelPicture = Sprite::createWithTexture(levelTexture);
        Sprite* background = Sprite::createWithTexture(themeTexture);
        background->setBlendFunc(copy);  // a JPEG has no transparency and nothing lies beneath it
        background->setPosition(640, 360);
        background->setScale(kThemeScale);
        addChild(background, kZThemeBackground);
    }
    // The level picture is used by this level only: do not keep it in the cache for the next one.
    if (levelTexture) cache->removeTexture(levelTexture);
    levelPicture->setPosition(640, 360);
    levelPicture->setScale(kThemeScale);
    addChild(levelPicture, kZLevelPicture);

    // The level picture shows the bridges; their own picture covers the balls that pass beneath.
    // A level read from a file has no picture of them: one bridge piece goes over each crossing.
    if (profile->currentLevel == kFileLevel) {
        addBridgePieces(theme);
    } else if (levelRow(profile->currentLevel).crossingCount > 0) {
        if (Texture2D* bridges = cache->addImage(bridgePictureFile(theme, profile->currentLevel))) {
            Sprite* over = Sprite::createWithTexture(bridges);
            over->setPosition(640, 360);
            over->setScale(kThemeScale);
            addChild(over, kZBridges);
            cache->removeTexture(bridges);
        }
    }
}

void GameLayer::addBridgePieces(int theme)
{
    const LevelRow& row = levelRow(kFileLevel);
    if (row.crossingCount == 0) return;
    const std::vector<Vec2> curve = sampleTrack(std::vector<Vec2>(row.controlPoints, row.controlPoints + row.controlPointCount));
    for (int k = 0; k < row.crossingCount; ++k) {
        const BridgeSpot spot = bridgeSpot(curve, row.crossings[k]);
        if (spot.over < 0) continue;
        Sprite* piece = Sprite::create(bridgePieceFile(theme));
        if (!piece) continue;
        piece->setPosition(curve[std::size_t(spot.over)]);
        piece->setRotation(-float(spot.angle));  // along the lane over it
        addChild(piece, kZBridges);
    }
}

void GameLayer::buildTopBar()
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    topMenu = Sprite::create();

    // A level from a file has no number in the game's order.
    const bool numbered = profile->currentLevel != kFileLevel;
    if (numbered) {
        Sprite* levelLabel = Sprite::createWithSpriteFrameName("jkllevel.png");
        levelLabel->setPosition(950, 675);
        addChild(levelLabel, kZTopBarCaptions);
    }
    if (KivNumber* level = numbered ? KivNumber::create(profile->currentLevel, 24, 2) : nullptr) {
        level->setPosition(360, 6);
        topMenu->addChild(level, kZTopBarDigits);
    }

    Sprite* scoreLabel = Sprite::createWithSpriteFrameName("jklscore.png");
    scoreLabel->setPosition(250, 676);
    addChild(scoreLabel, kZTopBarCaptions);
    debugLog("currentScore : %d ", currentScore);
    if (KivNumber* score = KivNumber::create(currentScore, 24, 2)) {
        score->setPosition(-336, 6);
        topMenu->addChild(score, kZTopBarDigits, kScoreTag);
        score->setNumberUpdateInterval(2);
    }

    Sprite* barBack = Sprite::createWithSpriteFrameName("jklprossbg1.png");
    barBack->setPosition(640, 680);
    addChild(barBack, kZTopBarCaptions);

    progressView = ProgressView::create();
    progressView->setPosition(640, 675);
    progressView->setForegroundTexture("jklprossbg2.png");
    progressView->setTotalProgress(100);
    progressView->setCurrentProgress(0);
    addChild(progressView, kZProgressBar);

    dangerCue = DangerCue::create();
    dangerCue->onChanged = [this](bool on) {
        if (progressView) progressView->swapForegroundTexture(on ? "jklprossbg3.png" : "jklprossbg2.png");
    };
    addChild(dangerCue, kZDangerGlow);

    Sprite* bar = Sprite::createWithSpriteFrameName("jkltopmenubg.png");
    bar->setPosition(0, 3);
    topMenu->addChild(bar, kZTopBarPicture);
    topMenu->setPosition(640, 648);
    addChild(topMenu, kZTopBar);
}

KivNumber* GameLayer::scoreDisplay() const
{
    return topMenu ? dynamic_cast<KivNumber*>(topMenu->getChildByTag(kScoreTag)) : nullptr;
}

// ---- Touch and keys -------------------------------------------------------------------------------

bool GameLayer::touchBegan(Touch* touch)
{
    LevelManager* manager = LevelManager::sharedLevelManager();
    debugLog("LevelManager::sharedLevelManager()->gameStatus: %d", manager->gameStatus);
    debugLog("LevelManager::sharedLevelManager()->isGameover: %d", int(manager->isGameover));
    if (manager->isGameover) return false;
    // A paused level is frozen: a touch on the board must not turn, swap or flash the shooter.
    if (manager->gameStatus == LevelManager::Paused) return false;
    Shooter* shooter = manager->shooter;
    if (!shooter) return false;

    Vec2 c = shooter->getPosition();
    Vec2 t = touch->getLocation();
    debugLog("level:%d,TOUCH POINT(%f,%f)", getTag(), double(t.x), double(t.y));
    // Inside the square around the shooter it swaps (touch not claimed); elsewhere it aims and fires.
    if (!shooter->handleTouch(t)) return false;
    showFireEffect(c);
    return true;
}

void GameLayer::showFireEffect(const Vec2& at)
{
    if (ParticleSystem* fire = ParticleSystem::create("particle/fire.plist")) {
        fire->setPosition(at);
        fire->setAutoRemoveOnFinish(true);
        if (fire->config().duration < 0)
            fire->runAction(Sequence::create(DelayTime::create(kFireLife), CallFunc::create([fire] { fire->stopSystem(); })));
        addChild(fire, kZEffects);
    }
}

void GameLayer::keyBackClicked()
{
    playSoundEffect("sound/btnsnd.mp3");
    resumeGame();
}

// ---- Keyboard, gamepad and pointer -------------------------------------------------------------

bool GameLayer::inPlay() const
{
    const LevelManager* manager = LevelManager::sharedLevelManager();
    return !manager->isGameover && manager->gameStatus != LevelManager::Paused && manager->shooter &&
           !sharedKivUserDefaultManager()->isLevelEnded;
}

bool GameLayer::controlPressed(Control control)
{
    Shooter* shooter = LevelManager::sharedLevelManager()->shooter;
    switch (control) {
    case Control::Pause:
        keyBackClicked();
        return true;
    case Control::Interrupt:
        if (inPlay()) onPausePressed(nullptr);
        return true;
    case Control::Left:
    case Control::Right:
        if (!inPlay()) return false;
        {
            bool& held = control == Control::Left ? turnLeftHeld_ : turnRightHeld_;
            // A new turn, or a change of way, starts slow again; a repeated press of a held key
            // (the keyboard's auto-repeat) is the same turn.
            if (!held) turnHeldFor_ = 0;
            held = true;
        }
        return true;
    case Control::Fire:
        if (!inPlay()) return false;
        // As a touch fires: the loaded ball sits at the mouth of the current aim first.
        shooter->update(0);
        shooter->shoot();
        showFireEffect(shooter->getPosition());
        return true;
    case Control::Swap:
        if (!inPlay()) return false;
        shooter->swapBall();
        return true;
    default:
        return false;
    }
}

bool GameLayer::controlReleased(Control control)
{
    bool& held = control == Control::Left ? turnLeftHeld_ : turnRightHeld_;
    if ((control != Control::Left && control != Control::Right) || !held) return false;
    held = false;
    turnHeldFor_ = 0;
    return true;
}

bool GameLayer::aimDirection(Vec2 direction)
{
    if (!inPlay()) return false;
    LevelManager::sharedLevelManager()->shooter->aimAlong(direction);
    return true;
}

bool GameLayer::pointerHovered(Vec2 location)
{
    if (!inPlay()) return false;
    Shooter* shooter = LevelManager::sharedLevelManager()->shooter;
    // Over the swap square the aim stays where it was: a click there swaps, it does not turn.
    if (!shooter->inSwapArea(location)) shooter->aimAt(location);
    return true;
}

void GameLayer::turnShooter(float dt)
{
    const int way = int(turnRightHeld_) - int(turnLeftHeld_);
    if (way == 0 || !inPlay()) return;
    turnHeldFor_ += dt;
    const float speed = kTurnSlow + (kTurnFast - kTurnSlow) * std::min(1.0f, turnHeldFor_ / kTurnRamp);
    Shooter* shooter = LevelManager::sharedLevelManager()->shooter;
    // Right turns the aim clockwise on screen, which is the engine's rotation sense.
    shooter->setRotation(shooter->getRotation() + float(way) * speed * dt);
}

// ---- Frame and the end of the level ---------------------------------------------------------------

void GameLayer::update(float dt)
{
    if (inPlay()) {
        tallySeconds_ += dt;
        levelSeconds_ += dt;
        if (dangerCue) {
            Vec2 hole;
            const float places = LevelManager::sharedLevelManager()->ballPlacesToHole(&hole);
            dangerCue->track(places, hole, dt);
        }
    } else if (dangerCue) {
        dangerCue->stop();
    }
    turnShooter(dt);
    const int status = LevelManager::sharedLevelManager()->gameStatus;
    if (status == LevelManager::GameOver) {
        unscheduleUpdate();
        gameOver();
    } else if (status == LevelManager::LevelFinished) {
        unscheduleUpdate();
        levelFinished();
    }
}

int GameLayer::getStarNum() { return starsWon(currentScore, LevelManager::sharedLevelManager()->motion.totalBallNum); }


std::vector<PlayObserver*>& GameLayer::observers()
{
    static std::vector<PlayObserver*> list;
    return list;
}

void GameLayer::addPlayObserver(PlayObserver* o)
{
    if (o && std::find(observers().begin(), observers().end(), o) == observers().end()) observers().push_back(o);
}

void GameLayer::removePlayObserver(PlayObserver* o)
{
    observers().erase(std::remove(observers().begin(), observers().end(), o), observers().end());
}

void GameLayer::gameOver()
{
    levelOver_ = true;
    keepRecords();
    for (PlayObserver* o : std::vector<PlayObserver*>(observers())) o->levelEnded(level_, false, currentScore);
    sharedKivUserDefaultManager()->isLevelEnded = true;
    freezeEndedBoard();
    SceneFlow::go(Screen::LevelFailed, 0.5f, {currentScore, 0, 0});
    shakeScreen(10);
}

void GameLayer::levelFinished()
{
    debugLog("levelFinished invoked!");
    levelOver_ = true;
    keepRecords();
    sharedKivUserDefaultManager()->saveBestTime(level_, int(std::ceil(levelSeconds_)));
    for (PlayObserver* o : std::vector<PlayObserver*>(observers())) o->levelEnded(level_, true, currentScore);
    int stars = getStarNum();
    sharedKivUserDefaultManager()->isLevelEnded = true;
    freezeEndedBoard();
    setTouchEnabled(false);
    SceneFlow::go(Screen::LevelWon, 0.5f, {currentScore, stars, 0, level_});
}

// ---- Pause ----------------------------------------------------------------------------------------

void GameLayer::showPauseOverlay()
{
    if (pauseLayer) return;
    pauseLayer = PauseLayer::create();
    if (pauseLayer) addChild(pauseLayer.get(), kZOverlay);
    freezeBoard(true);
}

void GameLayer::freezeBoard(bool frozen)
{
    // Under the pause panel the board stands still to the last pixel (rolling shooter balls,
    // glowing power-ups, particles), so a paused level is a still picture; the panel moves on.
    if (frozen == boardFrozen_) return;
    boardFrozen_ = frozen;
    std::function<void(Node*)> walk = [&](Node* node) {
        for (Node* child : node->getChildren()) {
            if (child == pauseLayer.get()) continue;
            if (frozen) child->pauseSchedulerAndActions();
            else child->resumeSchedulerAndActions();
            walk(child);
        }
    };
    walk(this);
}

void GameLayer::onPausePressed(Ref*)
{
    playSoundEffect("sound/btnsnd.mp3");
    if (LevelManager::sharedLevelManager()->gameStatus == LevelManager::Paused || sharedKivUserDefaultManager()->isLevelEnded) return;
    showPauseOverlay();
    LevelManager::sharedLevelManager()->pauseGame();
}

void GameLayer::pauseForBackground()
{
    LevelManager* manager = LevelManager::sharedLevelManager();
    if (manager->gameStatus != LevelManager::Playing || sharedKivUserDefaultManager()->isLevelEnded) return;
    showPauseOverlay();
    manager->pauseGame();
}

void GameLayer::resumeGame()
{
    LevelManager* manager = LevelManager::sharedLevelManager();
    if (sharedKivUserDefaultManager()->isLevelEnded) return;
    if (manager->gameStatus == LevelManager::Paused) {
        if (pauseLayer) {
            KivBridge::hideBanner();
            RefPtr<PauseLayer> overlay = pauseLayer;  // the overlay may be the caller
            pauseLayer = nullptr;
            removeChild(overlay.get(), true);
        }
        freezeBoard(false);
        manager->resumeGame();
    } else {
        showPauseOverlay();
        manager->pauseGame();
    }
}

void GameLayer::resetData()
{
    currentScore = 0;
    if (KivNumber* score = scoreDisplay()) score->setNumber(0);
    // The level starts over with no ball emitted; the chain only reports its share once it moves.
    updateProgressInfo(0);
    pauseLayer = nullptr;
    freezeBoard(false);
    levelSeconds_ = 0;
}

void GameLayer::runCleared(int balls, int combo)
{
    tally_.longestClear = std::max(tally_.longestClear, balls);
    tally_.bestCombo = std::max(tally_.bestCombo, combo);
}

void GameLayer::keepRecords()
{
    tally_.secondsPlayed = int(tallySeconds_);
    sharedKivUserDefaultManager()->addRecords(tally_);
    tally_ = PlayRecords();
    tallySeconds_ -= float(int(tallySeconds_));  // the part of a second not counted yet
}

// ---- Score and display effects --------------------------------------------------------------------

void GameLayer::addScore(int points)
{
    currentScore += points;
    if (KivNumber* score = scoreDisplay()) score->setNumberWithAnimation(currentScore);
}

void GameLayer::addGold(int) {}

void GameLayer::updateProgressInfo(float fraction)
{
    if (progressView) progressView->setCurrentProgress(fraction * 100);
}

void GameLayer::spriteActionCallback(Node* node)
{
    if (node) removeChild(node, true);
}

void GameLayer::displayCombos(int)
{
    addScore(50);
    Sprite* bonus = Sprite::createWithSpriteFrameName("jkladd50bg.png");
    bonus->setPosition(640, 320);
    addChild(bonus, kZEffects);
    bonus->runAction(Sequence::create(ScaleTo::create(0.2f, 2.0f), ScaleTo::create(0.2f, 1.6f),
                                      Spawn::create(MoveBy::create(2.0f, Vec2(0, 200)), FadeOut::create(2.0f)),
                                      CallFuncN::create([this](Node* n) { spriteActionCallback(n); })));
}

void GameLayer::scalingEffect(const char* frame, const Vec2& point, float fromScale, float seconds, float toScale)
{
    Sprite* effect = Sprite::createWithSpriteFrameName(frame);
    effect->setScale(fromScale);
    effect->setAnchorPoint(Vec2(0.5f, 0.5f));
    effect->setPosition(point);
    addChild(effect, kZEffects);
    effect->runAction(Sequence::create(ScaleTo::create(seconds, toScale),
                                       CallFuncN::create([this](Node* n) { spriteActionCallback(n); })));
}

void GameLayer::displayExplodeWave(const Vec2& point) { scalingEffect("dyslowballseffect.png", point, 1.0f, 1.5f, 20.0f); }

void GameLayer::displayHaloBlue(const Vec2& point) { scalingEffect("ydballeffectbg.png", point, 20.0f, 0.5f, 1.0f); }

void GameLayer::showClearScore(int points, const Vec2& point)
{
    KivNumber* label = KivNumber::create(points, 22, 2);
    if (!label) return;
    Sprite* plus = Sprite::createWithSpriteFrameName("jkladdbg.png");
    plus->setPosition(-11, 22);
    label->addChild(plus);
    label->setPosition(point);
    addChild(label, 600);
    label->runAction(Sequence::create(Spawn::create(MoveBy::create(1.5f, Vec2(0, 80)), FadeOut::create(1.5f)),
                                      CallFuncN::create([](Node* n) { n->removeFromParentAndCleanup(true); })));
    // Opacity does not pass to children: the digits and the plus sign fade themselves.
    for (Node* part : label->getChildren()) part->runAction(FadeOut::create(1.5f));
}

void GameLayer::playSound(const char* file) { playSoundEffect(file); }

void GameLayer::PlayExplosion(const Vec2& point)
{
    explosionSprite = Sprite::createWithSpriteFrameName("ydbomb_1.png");
    explosionSprite->setPosition(point);
    float scale = 3 + 3 * float(random01());
    explosionSprite->setScale(scale);
    explosionSprite->setRotation(360 * float(random01()));
    addChild(explosionSprite, kZExplosion);

    // Six frames, 0.1 s each, played once; the last one stays.
    Animation* burst = Animation::create();
    for (int i = 1; i <= 6; ++i) burst->addSpriteFrameWithFrameName(format("ydbomb_%d.png", i));
    burst->setDelayPerUnit(0.1f);
    if (Animate* play = Animate::create(burst)) explosionSprite->runAction(play);

    playSoundEffect("sound/ydbombsnd.mp3");
    runAction(Sequence::create(DelayTime::create(0.7f), CallFunc::create([this] { PostExplosion(); })));
    shakeScreen(10);
}

void GameLayer::PostExplosion()
{
    // Hidden for good: take it off the layer so a long level does not collect spent pictures.
    if (!explosionSprite) return;
    explosionSprite->setVisible(false);
    removeChild(explosionSprite, true);
    explosionSprite = nullptr;
}

void GameLayer::shakeScreen(float a)
{
    const float t = 0.05f;
    ActionInterval* round = Sequence::create(MoveTo::create(t, Vec2(a, 0)), MoveTo::create(t, Vec2(-a, 0)),
                                             MoveTo::create(t, Vec2(0, a)), MoveTo::create(t, Vec2(0, -a)),
                                             MoveTo::create(t, Vec2(0, 0)));
    runAction(Repeat::create(round, 5));
}
