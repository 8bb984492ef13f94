#pragma once
// What a sound system offers the Audio API: one background track and any number of one-shot effects.
//
// Files are passed exactly as the game names them ("sound/btnsnd.mp3"); turning such a name into a
// real path is the backend's job. A backend never throws and never crashes on a missing or undecodable
// file: it logs one line and plays nothing. Volumes are 0 (silent) to 1 (full), already clamped.
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default; // stops whatever this backend is playing

    // Background music.
    virtual void preloadMusic(const std::string& file) = 0;
    // Starts `file` from its beginning, replacing any track that is playing or paused;
    // loop = true repeats it without end.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;  // only a playing track pauses
    virtual void resumeMusic() = 0; // only a paused track resumes, where it was paused
    // True while a track is audibly playing: false when paused, stopped or finished.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    // One-shot effects, mixed over the music and over each other.
    virtual void preloadEffect(const std::string& file) = 0;
    // Returns an id > 0 for stopEffect, or 0 when the effect cannot be played.
    virtual int playEffect(const std::string& file) = 0;
    virtual void stopEffect(int id) = 0; // an id that has finished or never existed is ignored
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

} // namespace engine
