#pragma once
// Silent audio backend: the default one, and the one tests use. It records every call in order and
// keeps the music state a real backend would have (playing, paused or stopped, and which track).
// Nothing ever finishes on its own here: a track that was started plays until it is stopped.
#include "engine/audio/AudioBackend.h"

#include <string>
#include <vector>

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    enum class MusicState { Stopped, Playing, Paused };

    struct Call {
        enum class Kind {
            PreloadMusic, PlayMusic, StopMusic, PauseMusic, ResumeMusic, SetMusicVolume,
            PreloadEffect, PlayEffect, StopEffect, StopAllEffects, SetEffectsVolume,
        };
        Kind kind;
        std::string file; // empty for calls without a file
        bool loop = false; // PlayMusic only
        float volume = 0;  // the volume setters only
        int id = 0;        // PlayEffect: the id returned; StopEffect: the id asked for
    };

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicState_ == MusicState::Playing; }
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file) override; // ids 1, 2, 3 ...
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    const std::vector<Call>& calls() const { return calls_; }
    // The calls as short lines ("playMusic sound/bgsnd.mp3 loop", "playEffect sound/btnsnd.mp3 #1",
    // "setMusicVolume 0.5", "stopMusic"), which make readable test expectations.
    std::vector<std::string> callLines() const;
    void clearCalls() { calls_.clear(); }

    MusicState musicState() const { return musicState_; }
    // The track that is playing or paused; empty when stopped.
    const std::string& musicFile() const { return musicFile_; }
    bool musicLoops() const { return musicLoop_; }

private:
    void record(Call::Kind kind, const std::string& file = std::string(), int id = 0);

    std::vector<Call> calls_;
    MusicState musicState_ = MusicState::Stopped;
    std::string musicFile_;
    bool musicLoop_ = false;
    int nextEffectId_ = 1;
};

} // namespace engine
