/*
 * Plays nothing but logs each playback, preload and volume call through record() and tracks the
 * music state those calls would lead to. Calls are recorded even when they change nothing, such as
 * pausing while stopped. callLines() turns the log into text.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cstdio>

namespace engine {

void NullAudioBackend::record(Call::Kind kind, const std::string& file, int id)
{
    // The other members keep their defaults; callers that have a loop flag or volume fill it in
    // through calls_.back() right after record().
    Call call{kind, file};
    call.id = id;
    calls_.push_back(call);
}

void NullAudioBackend::preloadMusic(const std::string& file) { record(Call::Kind::PreloadMusic, file); }

void NullAudioBackend::playMusic(const std::string& file, bool loop)
{
    record(Call::Kind::PlayMusic, file);
    calls_.back().loop = loop;
    // Set from any state, so a new track also replaces a paused one and starts out playing.
    musicState_ = MusicState::Playing;
    musicFile_ = file;
    musicLoop_ = loop;
}

void NullAudioBackend::stopMusic()
{
    record(Call::Kind::StopMusic);
    musicState_ = MusicState::Stopped;
    musicFile_.clear();
    musicLoop_ = false;
}

void NullAudioBackend::pauseMusic()
{
    record(Call::Kind::PauseMusic);
    // Pausing while stopped must not lead to Paused, or a later resumeMusic() would report playing
    // with no track.
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
}

void NullAudioBackend::resumeMusic()
{
    record(Call::Kind::ResumeMusic);
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
}

void NullAudioBackend::setMusicVolume(float volume)
{
    record(Call::Kind::SetMusicVolume);
    calls_.back().volume = volume;
}

void NullAudioBackend::preloadEffect(const std::string& file) { record(Call::Kind::PreloadEffect, file); }

int NullAudioBackend::playEffect(const std::string& file)
{
    // Ids start at 1 because 0 means that nothing plays. clearCalls() leaves the counter alone, so
    // numbering goes on after it.
    int id = nextEffectId_++;
    record(Call::Kind::PlayEffect, file, id);
    return id;
}

void NullAudioBackend::stopEffect(int id) { record(Call::Kind::StopEffect, std::string(), id); }

void NullAudioBackend::stopAllEffects() { record(Call::Kind::StopAllEffects); }

void NullAudioBackend::setEffectsVolume(float volume)
{
    record(Call::Kind::SetEffectsVolume);
    calls_.back().volume = volume;
}

std::vector<std::string> NullAudioBackend::callLines() const
{
    // Indexed by the value of Call::Kind, so the order here must match the enum; a new kind needs
    // its name at the same place.
    static const char* const names[] = {
        "preloadMusic", "playMusic", "stopMusic", "pauseMusic", "resumeMusic", "setMusicVolume",
        "preloadEffect", "playEffect", "stopEffect", "stopAllEffects", "setEffectsVolume",
    };
    std::vector<std::string> lines;
    for (const Call& call : calls_) {
        std::string line = names[static_cast<int>(call.kind)];
        if (!call.file.empty()) line += " " + call.file;
        // Stays empty for kinds without a detail, so the line is then just the name and any file.
        char extra[32] = "";
        switch (call.kind) {
        case Call::Kind::PlayMusic: std::snprintf(extra, sizeof extra, " %s", call.loop ? "loop" : "once"); break;
        case Call::Kind::PlayEffect:
        case Call::Kind::StopEffect: std::snprintf(extra, sizeof extra, " #%d", call.id); break;
        case Call::Kind::SetMusicVolume:
        // %g drops trailing zeros: 0.5 prints as 0.5 and 1.0 as 1.
        case Call::Kind::SetEffectsVolume: std::snprintf(extra, sizeof extra, " %g", call.volume); break;
        default: break;
        }
        lines.push_back(line + extra);
    }
    return lines;
}

} // namespace engine
