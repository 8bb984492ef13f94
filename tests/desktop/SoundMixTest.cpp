// The mix as a player hears it: level 1 with music and sound effects on, played in real time for a
// few seconds with a shot every 0.4 s, mixed by the SDL2_mixer backend into SDL's disk audio driver
// (a file instead of a sound card). The recording must never reach full scale: music and effects
// together keep their headroom. Skipped without the generated assets.
#include "Classes/chain/Ball.h"
#include "Classes/base/Random.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/level/LevelManager.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/shooting/Shooter.h"

#include "engine/audio/Audio.h"
#include "engine/backends/SdlMixerBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/UserDefault.h"

#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

// An environment variable set for the life of the object, the old value put back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) had_ = true, old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

struct Levels {
    std::size_t samples = 0, clipped = 0;
    double peakDb = -200, rmsDb = -200;
};

// Signed 16-bit samples (the backend opens the device as AUDIO_S16SYS, two channels).
Levels measure(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Levels l;
    l.samples = bytes.size() / 2;
    const int16_t* s = reinterpret_cast<const int16_t*>(bytes.data());
    int peak = 0;
    double sum = 0;
    for (std::size_t i = 0; i < l.samples; ++i) {
        const int v = s[i];
        l.clipped += v >= 32767 || v <= -32767;
        peak = std::max(peak, std::abs(v));
        sum += double(v) * v;
    }
    if (peak > 0) l.peakDb = 20 * std::log10(peak / 32768.0);
    if (sum > 0) l.rmsDb = 10 * std::log10(sum / double(l.samples) / (32768.0 * 32768.0));
    return l;
}

// A shot at a chain ball of the loaded colour on the board, else straight up: every shot sounds.
void shoot()
{
    LevelManager* lm = LevelManager::sharedLevelManager();
    Shooter* s = lm->shooter;
    if (!s || !s->currentBall) return;
    Vec2 target = s->getPosition() + Vec2(0, 250);
    if (lm->chains && lm->chains->count() > 0 && lm->chains->objectAtIndex(0)->head)
        for (MyNode* n = lm->chains->objectAtIndex(0)->head->next; n; n = n->next) {
            const Vec2 p = n->ball->getPosition();
            if (n->ball->type == s->currentBall->type && p.x > 30 && p.x < 1250 && p.y > 30 && p.y < 620) {
                target = p;
                break;
            }
        }
    TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
    td->touchBegan(1, target);
    td->touchEnded(1, target);
}

TEST(SoundMix, LevelStartAndShotsWithMusicNeverClip)
{
    const char* env = std::getenv("MARBLE_ASSETS");
    const std::string assets = env && env[0] ? env : MARBLE_ASSET_DIR;
    if (!std::filesystem::exists(assets + "/sound/gameplaysnd1.mp3")) GTEST_SKIP() << "no generated sounds in " << assets;
    const auto dir = std::filesystem::temp_directory_path() / ("sound-mix-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string recording = (dir / "mix.raw").string();

    setLogQuiet(true);
    const std::string previousRoot = FileUtils::getInstance()->resourceRoot();
    FileUtils::getInstance()->setResourceRoot(assets);
    UserDefault::destroyInstance();
    UserDefault::getInstance()->setFilePath((dir / "UserDefault.xml").string());
    Director::getInstance()->reset();
    seedRandom(std::uint32_t(5));
    {
        const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        const ScopedEnv file("SDL_DISKAUDIOFILE", recording);
        Audio::getInstance()->setBackend(std::make_unique<SdlMixerBackend>());
        KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        profile->musicOn = true;
        profile->soundEffectOn = true;
        profile->currentMusic = 0;
        Director::getInstance()->runWithScene(GameLayer::sceneForLevel(1));

        // Real time: the disk driver takes the mix at the sound card's pace.
        const auto frame = std::chrono::microseconds(16667);
        auto next = std::chrono::steady_clock::now();
        for (int f = 0; f < 60 * 5; ++f) {
            if (f >= 30 && f % 24 == 0) shoot();
            Director::getInstance()->step(1.0f / 60);
            next += frame;
            std::this_thread::sleep_until(next);
        }
        Audio::destroyInstance();  // closes the device: the recording is complete
    }
    LevelManager::purgeLevelManager();
    Director::getInstance()->reset();
    LevelManager::purgeLevelManager();
    KivUserDefaultManager::purgeKivUserDefaultManager();
    UserDefault::destroyInstance();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    FileUtils::getInstance()->setResourceRoot(previousRoot);
    setLogQuiet(false);

    const Levels l = measure(recording);
    std::filesystem::remove_all(dir);
    RecordProperty("peak_dBFS", std::to_string(l.peakDb));
    RecordProperty("clipped_samples", std::to_string(l.clipped));
    ASSERT_GT(l.samples, std::size_t(44100 * 2 * 4)) << "about 5 s of stereo sound recorded";
    EXPECT_GT(l.rmsDb, -40) << "the level is heard: music and effects play";
    EXPECT_EQ(l.clipped, 0u) << "peak " << l.peakDb << " dBFS, rms " << l.rmsDb << " dBFS";
    EXPECT_LT(l.peakDb, -1.0) << "rms " << l.rmsDb << " dBFS";
}

} // namespace
