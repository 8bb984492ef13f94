#pragma once
// Sound on the phone: the engine's audio backend over the app's Java class
// com/dorvika/pellovastrin/GameAudio, whose static methods play the background track
// (MediaPlayer) and the effects (SoundPool).
//
// Every call is made on the calling thread (the engine's) and looked up each time, like the host
// bridge's calls. The game's names ("sound/btnsnd.mp3") are resolved through FileUtils here, so the
// Java side gets a file path it can open as it is. Without a VM, or with the class or a method
// missing, a call writes one log line and does nothing (queries answer false and 0); an exception
// thrown on the Java side is cleared and logged the same way. Nothing here keeps sound state: the
// Java side owns the players and the effect ids.
#include "engine/audio/AudioBackend.h"

// The Java class the calls go to, as the JNI names it.
inline constexpr const char* kGameAudioClass = "com/dorvika/pellovastrin/GameAudio";

class JniAudioBackend final : public engine::AudioBackend {
public:
    JniAudioBackend() = default;
    // Stops the track and every effect on the Java side.
    ~JniAudioBackend() override;
    JniAudioBackend(const JniAudioBackend&) = delete;
    JniAudioBackend& operator=(const JniAudioBackend&) = delete;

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
};
