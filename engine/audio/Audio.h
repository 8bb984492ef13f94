#pragma once
// The game's audio API: one looped background track and one-shot effects.
//
// Every call goes to the current AudioBackend; until setBackend() is called that is a silent
// NullAudioBackend, so headless runs and tests need no sound device. File names are the game's asset
// names ("sound/bgsnd.mp3") and reach the backend unchanged. An empty file name is refused with one
// log line. Volumes are 0 (silent) to 1 (full), default 1; values outside are clamped.
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

class Audio {
public:
    static Audio* getInstance();
    // Deletes the instance and its backend (which stops its sound); the next getInstance() starts
    // afresh with a NullAudioBackend and full volumes.
    static void destroyInstance();

    // Replaces the backend (null means a NullAudioBackend). The old one is deleted, which stops its
    // sound; the new one starts silent and receives the current volumes.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }
    // As setBackend, but the background track that is playing goes on in the new backend (from its
    // beginning, with its loop flag). The browser opens the sound device only at the player's first
    // click or key, after the menu has already asked for its music.
    void handOverBackend(std::unique_ptr<AudioBackend> backend);

    void preloadBackgroundMusic(const std::string& file);
    // Starts `file` from the beginning, replacing the current track; loop = true repeats it.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();  // keeps the position; only a playing track pauses
    void resumeBackgroundMusic(); // continues a paused track where it stopped
    bool isBackgroundMusicPlaying() const; // false while paused
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    void preloadEffect(const std::string& file);
    // Returns an id > 0 for stopEffect, or 0 when nothing plays.
    int playEffect(const std::string& file);
    void stopEffect(int id);
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

private:
    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool acceptFile(const std::string& file, const char* operation) const;

    std::unique_ptr<AudioBackend> backend_;
    std::string musicFile_; // the last track started, until it is stopped
    bool musicLoop_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

} // namespace engine
