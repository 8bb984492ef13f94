/*
 * Drives the Audio singleton against recording backends: calls must arrive in order with file
 * names, loop flags and effect ids intact, while empty names are refused and volumes are clamped
 * and remembered. Audio owns its backend, so the fixture keeps a raw pointer for reading the
 * recorded calls, and that pointer is not used again once a test has swapped the backend. Two
 * kinds of swap are covered: setBackend passes on the stored volumes, and handOverBackend also
 * restarts a track that was playing.
 */
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

// A fresh Audio with a recording backend whose call list starts empty.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Dropping the singleton first means the next getInstance builds a new one, free of
        // volumes or music left by an earlier test.
        Audio::destroyInstance();
        audio = Audio::getInstance();
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the move, which leaves the unique_ptr empty. The pointer is valid until the
        // backend is replaced or the Audio destroyed.
        rec = backend.get();
        audio->setBackend(std::move(backend));
        // Installing a backend sends it the two stored volumes, and those calls would otherwise
        // head the list in each test.
        rec->clearCalls();
        // The sink captures this, so TearDown must remove it before the fixture is gone.
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
        setLogQuiet(true);
    }
    void TearDown() override
    {
        Audio::destroyInstance();
        setLogSink(nullptr);
        setLogQuiet(false);
    }
    Audio* audio = nullptr;
    NullAudioBackend* rec = nullptr;
    Lines logLines;
};

TEST_F(AudioTest, callsReachTheBackendInOrderWithTheNamesAsGiven)
{
    audio->preloadBackgroundMusic("sound/bgsnd.mp3");
    audio->preloadEffect("sound/btnsnd.mp3");
    audio->playBackgroundMusic("sound/bgsnd.mp3");
    // Effect ids count up from 1 on a new backend, which leaves 0 free to mean that nothing was
    // played.
    int first = audio->playEffect("sound/btnsnd.mp3");
    int second = audio->playEffect("sound/ydshootsnd.mp3");
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->stopEffect(first);
    audio->stopAllEffects();
    // The second argument is the loop flag. Left out it means true, which is why the first track
    // is recorded with "loop" and this one with "once".
    audio->playBackgroundMusic("sound/gameplaysnd2.mp3", false);
    audio->stopBackgroundMusic();

    EXPECT_EQ(rec->callLines(), (Lines{
                                    "preloadMusic sound/bgsnd.mp3",
                                    "preloadEffect sound/btnsnd.mp3",
                                    "playMusic sound/bgsnd.mp3 loop",
                                    "playEffect sound/btnsnd.mp3 #1",
                                    "playEffect sound/ydshootsnd.mp3 #2",
                                    "pauseMusic",
                                    "resumeMusic",
                                    "stopEffect #1",
                                    "stopAllEffects",
                                    "playMusic sound/gameplaysnd2.mp3 once",
                                    "stopMusic",
                                }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(AudioTest, musicStateFollowsPlayPauseResumeAndStop)
{
    using State = NullAudioBackend::MusicState;
    using Step = std::function<void(Audio*)>;
    const Step playA = [](Audio* a) { a->playBackgroundMusic("sound/bgsnd.mp3"); };
    const Step playB = [](Audio* a) { a->playBackgroundMusic("sound/gameplaysnd1.mp3"); };
    const Step pause = [](Audio* a) { a->pauseBackgroundMusic(); };
    const Step resume = [](Audio* a) { a->resumeBackgroundMusic(); };
    const Step stop = [](Audio* a) { a->stopBackgroundMusic(); };
    // A sequence of steps to run on a new backend, with the state and file expected at its end.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        State state;
        std::string file;
    };
    // Pauses do not add up: one resume undoes two. Stopping forgets the file, so a later pause or
    // resume has no track to act on and the state stays Stopped. Starting another track replaces
    // the current one and plays it, even when the current one was paused.
    const std::vector<Case> cases = {
        {"nothing yet", {}, State::Stopped, ""},
        {"play", {playA}, State::Playing, "sound/bgsnd.mp3"},
        {"play, pause", {playA, pause}, State::Paused, "sound/bgsnd.mp3"},
        {"play, pause, resume", {playA, pause, resume}, State::Playing, "sound/bgsnd.mp3"},
        {"pause twice, resume once", {playA, pause, pause, resume}, State::Playing, "sound/bgsnd.mp3"},
        {"play, stop", {playA, stop}, State::Stopped, ""},
        {"resume after stop", {playA, stop, resume}, State::Stopped, ""},
        {"pause after stop", {playA, stop, pause}, State::Stopped, ""},
        {"resume while playing", {playA, resume}, State::Playing, "sound/bgsnd.mp3"},
        {"pause with nothing", {pause}, State::Stopped, ""},
        {"another track", {playA, playB}, State::Playing, "sound/gameplaysnd1.mp3"},
        {"another track while paused", {playA, pause, playB}, State::Playing, "sound/gameplaysnd1.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // setBackend does not carry a playing track over, so a case cannot inherit music from the
        // one before it.
        audio->setBackend(std::make_unique<NullAudioBackend>());
        // The unique_ptr was given away, so the backend is fetched back through Audio. The
        // static_cast holds because this exact type was installed on the line above.
        auto* backend = static_cast<NullAudioBackend*>(audio->backend());
        for (const Step& step : c.steps) step(audio);
        EXPECT_EQ(backend->musicState(), c.state);
        EXPECT_EQ(backend->musicFile(), c.file);
        // Paused counts as not playing, just like Stopped.
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), c.state == State::Playing);
    }
}

TEST_F(AudioTest, loopFlagIsKeptWithTheTrack)
{
    audio->playBackgroundMusic("sound/bgsnd.mp3");
    EXPECT_TRUE(rec->musicLoops());
    // Asking for the track that is already playing must still apply the new flag, not be skipped
    // as a repeat.
    audio->playBackgroundMusic("sound/bgsnd.mp3", false);
    EXPECT_FALSE(rec->musicLoops());
}

TEST_F(AudioTest, emptyFileNamesAreRefusedWithALogLine)
{
    audio->playBackgroundMusic("");
    audio->preloadBackgroundMusic("");
    audio->preloadEffect("");
    EXPECT_EQ(audio->playEffect(""), 0);
    audio->stopEffect(0);  // the "no effect" id
    audio->stopEffect(-3);
    // None of the six calls gets through. The four empty names log one line apiece, while the two
    // effect ids below 1 are dropped silently, hence 4 lines and not 6.
    EXPECT_TRUE(rec->calls().empty());
    EXPECT_EQ(logLines.size(), 4u);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, volumesAreClampedKeptAndGivenToANewBackend)
{
    struct Case {
        float in, out;
    };
    // Inputs are held to the range 0 to 1, so -0.2 gives 0 and 1.7 gives 1. NaN needs its own row
    // because it compares false with any number and can slip through a plain range check; it has
    // to come out as 0.
    const std::vector<Case> cases = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.2f, 0.0f},
                                     {1.7f, 1.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        rec->clearCalls();
        audio->setBackgroundMusicVolume(c.in);
        audio->setEffectsVolume(c.in);
        EXPECT_EQ(audio->getBackgroundMusicVolume(), c.out);
        EXPECT_EQ(audio->getEffectsVolume(), c.out);
        // One call per setter, music first and effects second. The assertion stops the test before
        // the two indexes below could run past the list.
        ASSERT_EQ(rec->calls().size(), 2u);
        EXPECT_EQ(rec->calls()[0].volume, c.out);
        EXPECT_EQ(rec->calls()[1].volume, c.out);
    }

    audio->setBackgroundMusicVolume(0.25f);
    audio->setEffectsVolume(0.75f);
    auto fresh = std::make_unique<NullAudioBackend>();
    NullAudioBackend* next = fresh.get();
    audio->setBackend(std::move(fresh));
    // The stored volumes reach the new backend during the swap itself, with no further setter
    // call.
    EXPECT_EQ(next->callLines(), (Lines{"setMusicVolume 0.25", "setEffectsVolume 0.75"}));
}

TEST_F(AudioTest, freshInstanceStartsSilentAtFullVolume)
{
    // The old instance is left with a lowered volume and a running track, so the checks below
    // would fail if either survived into the new one.
    audio->setBackgroundMusicVolume(0.1f);
    audio->playBackgroundMusic("sound/bgsnd.mp3");
    Audio::destroyInstance();
    audio = Audio::getInstance();
    // dynamic_cast gives null for a missing or different backend, so this shows that a new Audio
    // has a silent one before setBackend is called.
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(audio->backend()), nullptr);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
}

// A backend that tells when it is deleted, to prove the old backend is let go before the new one runs.
class WatchedBackend : public NullAudioBackend {
public:
    // The list is held by reference and the destructor still writes to it, so it must outlive the
    // backend.
    explicit WatchedBackend(std::vector<std::string>& events) : events_(events) {}
    ~WatchedBackend() override { events_.push_back("deleted"); }
    void setMusicVolume(float volume) override
    {
        events_.push_back("volume");
        NullAudioBackend::setMusicVolume(volume);
    }

private:
    std::vector<std::string>& events_;
};

TEST_F(AudioTest, replacingTheBackendDeletesTheOldOneFirst)
{
    std::vector<std::string> events;
    audio->setBackend(std::make_unique<WatchedBackend>(events));
    // Installing the first backend has already noted a "volume" event; clearing leaves just the
    // events of the swap.
    events.clear();
    audio->setBackend(std::make_unique<WatchedBackend>(events));
    EXPECT_EQ(events, (Lines{"deleted", "volume"}));

    // Besides testing null, this deletes the second WatchedBackend while events is still in scope.
    audio->setBackend(nullptr); // falls back to a silent backend
    ASSERT_NE(audio->backend(), nullptr);
    audio->playBackgroundMusic("sound/bgsnd.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, handOverCarriesOnlyAPlayingTrackToTheNewBackend)
{
    struct Case {
        const char* name;
        std::function<void(Audio*)> before;
        Lines expected; // the new backend's calls after its volumes
    };
    // A playing track is started again with its own loop flag, and after two plays the later one
    // counts. A paused track is treated like a stopped one: the new backend receives no music call
    // for it.
    const std::vector<Case> cases = {
        {"looping", [](Audio* a) { a->playBackgroundMusic("sound/bgsnd.mp3"); }, {"playMusic sound/bgsnd.mp3 loop"}},
        {"once", [](Audio* a) { a->playBackgroundMusic("sound/gameplaysnd2.mp3", false); }, {"playMusic sound/gameplaysnd2.mp3 once"}},
        {"latest", [](Audio* a) {
             a->playBackgroundMusic("sound/bgsnd.mp3");
             a->playBackgroundMusic("sound/gameplaysnd1.mp3");
         }, {"playMusic sound/gameplaysnd1.mp3 loop"}},
        {"stopped", [](Audio* a) {
             a->playBackgroundMusic("sound/bgsnd.mp3");
             a->stopBackgroundMusic();
         }, {}},
        {"paused", [](Audio* a) {
             a->playBackgroundMusic("sound/bgsnd.mp3");
             a->pauseBackgroundMusic();
         }, {}},
        {"nothing", [](Audio*) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio->setBackend(std::make_unique<NullAudioBackend>());
        c.before(audio);
        auto fresh = std::make_unique<NullAudioBackend>();
        NullAudioBackend* next = fresh.get();
        audio->handOverBackend(std::move(fresh));
        // Full volume is the starting value and no case changes it. The volumes must come before
        // the track, so that the music does not begin at some other level.
        Lines expected{"setMusicVolume 1", "setEffectsVolume 1"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(next->callLines(), expected);
        EXPECT_EQ(audio->backend(), next);
    }
}

} // namespace
