// The SDL2_mixer backend playing for real through SDL's dummy audio driver (no sound card), on small
// sound files the tests write: PCM WAV, and MP3 from LAME like the game's own sounds.
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/app/AppEntry.h"

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/resources/UserDefault.h"
#include "engine/resources/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/backends/SdlMixerBackend.h"

#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <lame/lame.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

constexpr int kRate = 44100;

std::vector<int16_t> tone(double seconds, double hz)
{
    std::vector<int16_t> s(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = int16_t(8000 * std::sin(2 * M_PI * hz * double(i) / kRate));
    return s;
}

void put32(std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); }
void put16(std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); }

// Mono 16-bit PCM.
void writeWav(const std::string& path, const std::vector<int16_t>& samples)
{
    std::ofstream o(path, std::ios::binary);
    const uint32_t bytes = uint32_t(samples.size() * 2);
    o.write("RIFF", 4);
    put32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);
    put16(o, 1);
    put32(o, kRate);
    put32(o, kRate * 2);
    put16(o, 2);
    put16(o, 16);
    o.write("data", 4);
    put32(o, bytes);
    o.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

bool writeMp3(const std::string& path, const std::vector<int16_t>& samples)
{
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    if (lame_init_params(lame) < 0) return false;
    std::vector<unsigned char> out(samples.size() * 5 / 4 + 7200 * 2);
    std::vector<int16_t> pcm = samples;
    int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), int(pcm.size()), out.data(), int(out.size()));
    int m = n >= 0 ? lame_encode_flush(lame, out.data() + n, int(out.size()) - n) : -1;
    lame_close(lame);
    if (n < 0 || m < 0) return false;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), n + m);
    return true;
}

// Polls `cond` for up to `seconds` of real time: the dummy driver plays at the real pace.
template <class F>
bool within(double seconds, F cond)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return cond();
}

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = (std::filesystem::temp_directory_path() / ("mixer_test_" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir_ + "/sound");
        writeWav(dir_ + "/sound/short.wav", tone(0.15, 440));
        writeWav(dir_ + "/sound/long.wav", tone(3.0, 330));
        ASSERT_TRUE(writeMp3(dir_ + "/sound/bgsnd.mp3", tone(2.0, 220)));
        ASSERT_TRUE(writeMp3(dir_ + "/sound/tune.mp3", tone(0.5, 660)));
        std::ofstream(dir_ + "/sound/garbage.mp3") << "not a sound at all";
        previousRoot_ = FileUtils::getInstance()->resourceRoot();
        FileUtils::getInstance()->setResourceRoot(dir_);
        setLogQuiet(true);
        setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override
    {
        setLogSink({});
        setLogQuiet(false);
        FileUtils::getInstance()->setResourceRoot(previousRoot_);
        std::filesystem::remove_all(dir_);
    }
    int linesNaming(const std::string& text) const
    {
        int n = 0;
        for (const std::string& l : lines_) n += l.find(text) != std::string::npos;
        return n;
    }

    std::string dir_, previousRoot_;
    std::vector<std::string> lines_;
};

TEST_F(SdlMixerBackendTest, MusicLoopsPausesResumesAndStops)
{
    SdlMixerBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    mixer.playMusic("sound/short.wav", true);
    EXPECT_TRUE(mixer.isMusicPlaying());
    sleepFor(0.5);  // more than three times the track's length
    EXPECT_TRUE(mixer.isMusicPlaying()) << "a looped track ended";
    mixer.pauseMusic();
    EXPECT_FALSE(mixer.isMusicPlaying());
    EXPECT_EQ(mixer.currentMusic(), "sound/short.wav");
    mixer.pauseMusic();  // pausing twice keeps it paused
    mixer.resumeMusic();
    EXPECT_TRUE(mixer.isMusicPlaying());
    mixer.resumeMusic();
    EXPECT_TRUE(mixer.isMusicPlaying());
    mixer.stopMusic();
    EXPECT_FALSE(mixer.isMusicPlaying());
    EXPECT_EQ(mixer.currentMusic(), "");
    mixer.resumeMusic();  // a stopped track does not come back
    EXPECT_FALSE(mixer.isMusicPlaying());
}

TEST_F(SdlMixerBackendTest, UnloopedMusicEndsAndAPausedTrackWaits)
{
    SdlMixerBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    mixer.playMusic("sound/short.wav", false);
    EXPECT_TRUE(mixer.isMusicPlaying());
    EXPECT_TRUE(within(2.0, [&] { return !mixer.isMusicPlaying(); })) << "a track played once did not end";
    EXPECT_EQ(mixer.currentMusic(), "");

    // Paused for longer than the track lasts, it is still there to resume.
    mixer.playMusic("sound/short.wav", false);
    mixer.pauseMusic();
    sleepFor(0.4);
    mixer.resumeMusic();
    EXPECT_TRUE(mixer.isMusicPlaying());
}

TEST_F(SdlMixerBackendTest, PlayingAnotherTrackReplacesTheCurrentOne)
{
    SdlMixerBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    mixer.playMusic("sound/long.wav", true);
    mixer.pauseMusic();
    mixer.playMusic("sound/tune.mp3", true);
    EXPECT_TRUE(mixer.isMusicPlaying());
    EXPECT_EQ(mixer.currentMusic(), "sound/tune.mp3");
    // A track that cannot be loaded silences the old one rather than leaving it on.
    mixer.playMusic("sound/missing.mp3", true);
    EXPECT_FALSE(mixer.isMusicPlaying());
    EXPECT_EQ(mixer.currentMusic(), "");
}

TEST_F(SdlMixerBackendTest, EffectsGetIdsAndStopOnlyThemselves)
{
    SdlMixerBackend mixer(1);  // one channel: the second effect takes the first one's place
    ASSERT_TRUE(mixer.isOpen());
    const int a = mixer.playEffect("sound/long.wav");
    ASSERT_GT(a, 0);
    EXPECT_TRUE(mixer.isEffectPlaying(a));
    const int b = mixer.playEffect("sound/tune.mp3");
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_FALSE(mixer.isEffectPlaying(a));
    EXPECT_TRUE(mixer.isEffectPlaying(b));
    mixer.stopEffect(a);  // its channel now belongs to b
    EXPECT_TRUE(mixer.isEffectPlaying(b));
    mixer.stopEffect(12345);
    EXPECT_TRUE(mixer.isEffectPlaying(b));
    mixer.stopEffect(b);
    EXPECT_FALSE(mixer.isEffectPlaying(b));

    SdlMixerBackend many(4);
    ASSERT_TRUE(many.isOpen());
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(many.playEffect("sound/long.wav"));
    for (int id : ids) EXPECT_TRUE(many.isEffectPlaying(id));
    // Effects mix over the music.
    many.playMusic("sound/long.wav", true);
    EXPECT_TRUE(many.isMusicPlaying());
    many.stopAllEffects();
    for (int id : ids) EXPECT_FALSE(many.isEffectPlaying(id));
    EXPECT_TRUE(many.isMusicPlaying());
    // A short effect ends by itself.
    const int shortId = many.playEffect("sound/short.wav");
    EXPECT_TRUE(within(2.0, [&] { return !many.isEffectPlaying(shortId); }));
}

TEST_F(SdlMixerBackendTest, VolumesReachTheMixer)
{
    SdlMixerBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    mixer.setMusicVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    mixer.setMusicVolume(0.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    mixer.setEffectsVolume(0.25f);
    const int id = mixer.playEffect("sound/long.wav");
    ASSERT_GT(id, 0);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);
    mixer.setEffectsVolume(2.0f);  // clamped
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
}

TEST_F(SdlMixerBackendTest, MissingAndBrokenFilesAreLoggedOnceAndPlayNothing)
{
    SdlMixerBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    for (int i = 0; i < 3; ++i) {
        mixer.playMusic("sound/missing.mp3", true);
        EXPECT_FALSE(mixer.isMusicPlaying());
        EXPECT_EQ(mixer.playEffect("sound/nothere.mp3"), 0);
        EXPECT_EQ(mixer.playEffect("sound/garbage.mp3"), 0);
    }
    mixer.preloadMusic("sound/missing.mp3");
    EXPECT_EQ(linesNaming("sound/missing.mp3"), 1);
    EXPECT_EQ(linesNaming("sound/nothere.mp3"), 1);
    EXPECT_EQ(linesNaming("sound/garbage.mp3"), 1);
    // The good files still play after the bad ones.
    EXPECT_GT(mixer.playEffect("sound/short.wav"), 0);
    mixer.playMusic("sound/tune.mp3", true);
    EXPECT_TRUE(mixer.isMusicPlaying());
}

TEST_F(SdlMixerBackendTest, NoSoundDeviceMeansSilenceAndOneLogLine)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SdlMixerBackend mixer;
        EXPECT_FALSE(mixer.isOpen());
        mixer.preloadMusic("sound/tune.mp3");
        mixer.playMusic("sound/tune.mp3", true);
        EXPECT_FALSE(mixer.isMusicPlaying());
        mixer.pauseMusic();
        mixer.resumeMusic();
        mixer.setMusicVolume(0.3f);
        EXPECT_EQ(mixer.playEffect("sound/short.wav"), 0);
        mixer.stopEffect(1);
        mixer.stopAllEffects();
        mixer.stopMusic();
    }
    EXPECT_EQ(linesNaming("no sound"), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The device can be opened again afterwards.
    SdlMixerBackend again;
    EXPECT_TRUE(again.isOpen());
}

// The way the game uses it: through the Audio API, which clamps and forwards.
TEST_F(SdlMixerBackendTest, DrivesTheAudioApi)
{
    Audio* audio = Audio::getInstance();
    audio->setBackgroundMusicVolume(0.5f);
    audio->setBackend(std::make_unique<SdlMixerBackend>());
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);  // the new backend got the current volume
    audio->playBackgroundMusic("sound/tune.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_GT(audio->playEffect("sound/short.wav"), 0);
    Audio::destroyInstance();  // deletes the backend, which closes the device
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// The first screen starts the menu music through the real mixer; the background and foreground hooks
// pause and resume it where it was, only while the profile's music switch is on.
TEST_F(SdlMixerBackendTest, BackgroundAndForegroundHooksPauseAndResumeRealMusic)
{
    UserDefault::getInstance()->setFilePath(dir_ + "/UserDefault.xml");
    Audio::getInstance()->setBackend(std::make_unique<SdlMixerBackend>());
    auto* mixer = static_cast<SdlMixerBackend*>(Audio::getInstance()->backend());
    ASSERT_TRUE(mixer->isOpen());
    appentry::surfaceCreated(1280, 720);
    Director::getInstance()->step(1.0f / 60);
    ASSERT_TRUE(sharedKivUserDefaultManager()->musicOn);  // first run: music on
    EXPECT_TRUE(mixer->isMusicPlaying());
    EXPECT_EQ(mixer->currentMusic(), "sound/bgsnd.mp3");

    appentry::enterBackground();
    EXPECT_FALSE(mixer->isMusicPlaying());
    EXPECT_TRUE(Mix_PausedMusic());
    const double pausedAt = Mix_GetMusicPosition(nullptr);
    sleepFor(0.3);
    appentry::enterForeground();
    EXPECT_TRUE(mixer->isMusicPlaying());
    EXPECT_NEAR(Mix_GetMusicPosition(nullptr), pausedAt, 0.1);  // continues where it was paused

    sharedKivUserDefaultManager()->musicOn = false;
    appentry::enterBackground();
    EXPECT_TRUE(mixer->isMusicPlaying());  // music off: the hooks leave the sound alone
    appentry::enterForeground();
    EXPECT_TRUE(mixer->isMusicPlaying());

    appentry::shutdown();
    Director::getInstance()->reset();
    KivUserDefaultManager::purgeKivUserDefaultManager();
    UserDefault::destroyInstance();
    Audio::destroyInstance();
}

} // namespace
