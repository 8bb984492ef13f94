#pragma once
// Real sound through SDL2_mixer: one streamed background track (Mix_Music) and one-shot effects
// (Mix_Chunk) on a pool of mixing channels.
//
// File names are the game's asset names ("sound/bgsnd.mp3"), resolved through FileUtils and read by
// it (a regular file within the sound or music size cap, engine/base/FileAccess.h): the mixer only
// ever decodes bytes in memory, never opens a path itself, so a pipe or device in a sound's place
// cannot hold or flood the game. A track streams from its bytes, kept while the track is. Decoded
// tracks and effects are kept by name for the backend's lifetime, so replaying one costs nothing.
// Without a sound device (no SDL_AUDIODRIVER that works, no card) the backend says so in one log
// line and stays silent; a file that is missing or cannot be decoded is logged once and skipped.
// Nothing here ever throws or crashes the game.
//
// Single-threaded use only (the engine's thread); SDL's own audio thread is internal.
#include "engine/audio/AudioBackend.h"
#include "engine/base/FileAccess.h"

#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    // channels: how many effects may sound at once (>= 1); more at once take the oldest channel.
    explicit SdlMixerBackend(int channels = 16);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // False when no sound device could be opened (everything is then silent).
    bool isOpen() const { return open_; }

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    // For tests: is the effect with this id still sounding?
    bool isEffectPlaying(int id) const;
    // The track that is playing or paused; empty when stopped or finished.
    std::string currentMusic() const;

private:
    // The sound of a file, loaded on first use; null when there is no device or it cannot be used.
    template <class Sound, class Load>
    Sound* loadOnce(std::map<std::string, Sound*>& loaded, const std::string& file, FileKind kind, Load load,
                    const char* what);
    Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    // Logs a file that cannot be used, once per file.
    void reportUnusable(const std::string& file, const std::string& path, const char* what);

    bool open_ = false;
    bool audioSubsystem_ = false;
    std::map<std::string, Mix_Music*> tracks_;
    std::map<std::string, std::vector<std::uint8_t>> trackBytes_;  // what each track streams from
    std::map<std::string, Mix_Chunk*> effects_;
    std::set<std::string> unusable_;
    std::vector<int> channelIds_;  // the effect id each channel was last given
    int nextId_ = 1;
    std::string current_;
    float effectsVolume_ = 1.0f;
};

} // namespace engine
