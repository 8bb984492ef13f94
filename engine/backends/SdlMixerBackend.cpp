/*
 * Loads music and effects by file name through one shared cache and plays them with SDL2_mixer.
 * Preload and play calls both go through loadOnce, so a preload only fills the map that a later
 * play finds ready. The constructor sets open_ once the device is up, and the methods that reach
 * the mixer depend on it, so without a device they do nothing. Effects are tracked by ids:
 * channelIds_ ties each mixing channel to the id it was last given, and stopping or querying an
 * effect searches that table.
 */
#include "engine/backends/SdlMixerBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/base/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Volumes outside 0 to 1 are clamped first; 0.5 becomes 64 on the mixer's scale of 0 to 128.
int toMixVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
} // namespace

SdlMixerBackend::SdlMixerBackend(int channels)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SdlMixerBackend: no sound (%s); music and effects stay silent", SDL_GetError());
        return;
    }
    // Set before the device is opened, so the destructor still shuts the subsystem down when
    // Mix_OpenAudio fails.
    audioSubsystem_ = true;
    // The game's sounds are MP3; the other decoders load on demand.
    if (!(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3)) log("SdlMixerBackend: no MP3 decoder (%s)", Mix_GetError());
    // 1024 sample frames at 44100 Hz make a buffer of about 23 ms.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("SdlMixerBackend: cannot open the sound device (%s); music and effects stay silent", Mix_GetError());
        return;
    }
    open_ = true;
    channels = std::max(1, channels);
    channels = Mix_AllocateChannels(channels);
    // Sized by what the mixer really allocated. 0 marks a channel that has had no effect yet, as
    // real ids start at 1.
    channelIds_.assign(std::size_t(std::max(0, channels)), 0);
}

SdlMixerBackend::~SdlMixerBackend()
{
    // Playback stops before the sounds are freed, and they are freed before the device closes.
    // trackBytes_ is a member, so it outlives this body and the tracks reading from it.
    if (open_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& t : tracks_) Mix_FreeMusic(t.second);
        for (auto& e : effects_) Mix_FreeChunk(e.second);
        Mix_CloseAudio();
    }
    if (audioSubsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlMixerBackend::reportUnusable(const std::string& file, const std::string& path, const char* what)
{
    if (!unusable_.insert(file).second) return;
    log("SdlMixerBackend: cannot load %s \"%s\" (%s): %s", what, file.c_str(), path.c_str(), Mix_GetError());
}

template <class Sound, class Load>
Sound* SdlMixerBackend::loadOnce(std::map<std::string, Sound*>& loaded, const std::string& file, FileKind kind,
                                 Load load, const char* what)
{
    if (!open_) return nullptr;
    auto it = loaded.find(file);
    if (it != loaded.end()) return it->second;
    // A failed preload is remembered too, so a later play doesn't read the file again.
    if (unusable_.count(file)) return nullptr;
    // Unreadable (missing, not a regular file, over its cap): FileUtils has said why, once.
    std::optional<std::vector<std::uint8_t>> bytes = FileUtils::getInstance()->getFileData(file, kind);
    if (!bytes) {
        unusable_.insert(file);
        return nullptr;
    }
    Sound* sound = load(*bytes);
    if (!sound) {
        reportUnusable(file, FileUtils::getInstance()->fullPathForFilename(file), what);
        return nullptr;
    }
    // The map owns the sound until the destructor, so the returned pointer stays good for the
    // backend's lifetime.
    return loaded[file] = sound;
}

Mix_Music* SdlMixerBackend::music(const std::string& file)
{
    return loadOnce(tracks_, file, FileKind::Music, [this, &file](std::vector<std::uint8_t>& bytes) -> Mix_Music* {
        // The reader points into the vector's buffer without copying it. Moving the vector into
        // trackBytes_ keeps that same buffer, so the track's pointer stays valid.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        Mix_Music* m = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        // The track reads its bytes while it plays: they live as long as it does.
        if (m) trackBytes_[file] = std::move(bytes);
        return m;
    }, "music");
}

Mix_Chunk* SdlMixerBackend::chunk(const std::string& file)
{
    return loadOnce(effects_, file, FileKind::Sound, [](std::vector<std::uint8_t>& bytes) -> Mix_Chunk* {
        // An effect is decoded whole here; its file's bytes can go afterwards.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    }, "effect");
}

void SdlMixerBackend::preloadMusic(const std::string& file) { music(file); }

void SdlMixerBackend::playMusic(const std::string& file, bool loop)
{
    Mix_Music* m = music(file);
    if (!m) {
        // The old track is replaced even when the new one cannot play: silence, not the wrong music.
        stopMusic();
        return;
    }
    if (Mix_PlayMusic(m, loop ? -1 : 0) != 0) {
        log("SdlMixerBackend: cannot play \"%s\": %s", file.c_str(), Mix_GetError());
        current_.clear();
        return;
    }
    current_ = file;
}

void SdlMixerBackend::stopMusic()
{
    if (open_) Mix_HaltMusic();
    current_.clear();
}

void SdlMixerBackend::pauseMusic()
{
    // The mixer still counts a paused track as playing, so both states are checked.
    if (open_ && Mix_PlayingMusic() && !Mix_PausedMusic()) Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic()
{
    if (open_ && Mix_PausedMusic()) Mix_ResumeMusic();
}

bool SdlMixerBackend::isMusicPlaying() const { return open_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

// current_ is not cleared when a track ends by itself, so the mixer is asked first.
std::string SdlMixerBackend::currentMusic() const { return open_ && Mix_PlayingMusic() ? current_ : std::string(); }

void SdlMixerBackend::setMusicVolume(float volume)
{
    if (open_) Mix_VolumeMusic(toMixVolume(volume));
}

void SdlMixerBackend::preloadEffect(const std::string& file) { chunk(file); }

int SdlMixerBackend::playEffect(const std::string& file)
{
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0 && !channelIds_.empty()) {
        // Every channel busy: the effect that started first gives way.
        auto oldest = std::min_element(channelIds_.begin(), channelIds_.end());
        // Ids grow with every start, so the smallest is the oldest: with ids 8, 5, 7 the 5 sits at
        // index 1, and channel 1 is reused.
        channel = int(oldest - channelIds_.begin());
        Mix_HaltChannel(channel);
        channel = Mix_PlayChannel(channel, c, 0);
    }
    if (channel < 0 || channel >= int(channelIds_.size())) {
        log("SdlMixerBackend: cannot play effect \"%s\": %s", file.c_str(), Mix_GetError());
        return 0;
    }
    Mix_Volume(channel, toMixVolume(effectsVolume_));
    const int id = nextId_++;
    // Overwriting the entry retires the previous effect's id, which later lookups no longer find.
    channelIds_[std::size_t(channel)] = id;
    return id;
}

bool SdlMixerBackend::isEffectPlaying(int id) const
{
    // 0 is what a failed playEffect returns and also marks unused channels, so it must not reach
    // the search.
    if (!open_ || id <= 0) return false;
    for (std::size_t ch = 0; ch < channelIds_.size(); ++ch)
        if (channelIds_[ch] == id) return Mix_Playing(int(ch)) != 0;
    return false;
}

void SdlMixerBackend::stopEffect(int id)
{
    if (!open_ || id <= 0) return;
    // A finished effect's channel may already sound a newer one: only the channel still holding
    // this id is stopped.
    for (std::size_t ch = 0; ch < channelIds_.size(); ++ch)
        if (channelIds_[ch] == id) Mix_HaltChannel(int(ch));
}

void SdlMixerBackend::stopAllEffects()
{
    if (open_) Mix_HaltChannel(-1);
}

void SdlMixerBackend::setEffectsVolume(float volume)
{
    // Kept even without a device.
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_Volume(-1, toMixVolume(effectsVolume_));
}

} // namespace engine
