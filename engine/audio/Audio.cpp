/*
 * Passes the game's sound calls to one replaceable backend and keeps what must outlive it: both
 * volumes and the current track with its loop flag. setBackend() gives the volumes to the new
 * backend, and handOverBackend() also starts the track there again. Empty file names are turned
 * away before they reach a backend.
 */
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {

namespace {

Audio* g_instance = nullptr;

float clampVolume(float volume)
{
    if (!(volume > 0.0f)) return 0.0f; // also catches NaN
    return volume > 1.0f ? 1.0f : volume;
}

} // namespace

Audio* Audio::getInstance()
{
    if (!g_instance) g_instance = new Audio;
    return g_instance;
}

void Audio::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

// The methods use backend_ unchecked, so the constructor and setBackend() must both leave it
// non-null.
Audio::Audio() : backend_(std::make_unique<NullAudioBackend>()) {}

Audio::~Audio() = default;

void Audio::setBackend(std::unique_ptr<AudioBackend> backend)
{
    // The old backend goes first so two backends never hold the sound device at once.
    backend_.reset();
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

void Audio::handOverBackend(std::unique_ptr<AudioBackend> backend)
{
    // Asked before setBackend() deletes the old backend. A paused track counts as not playing, so
    // it is not carried over.
    const bool playing = backend_->isMusicPlaying();
    setBackend(std::move(backend));
    if (playing && !musicFile_.empty()) backend_->playMusic(musicFile_, musicLoop_);
}

bool Audio::acceptFile(const std::string& file, const char* operation) const
{
    if (!file.empty()) return true;
    log("Audio: %s called with an empty file name; ignored", operation);
    return false;
}

void Audio::preloadBackgroundMusic(const std::string& file)
{
    if (acceptFile(file, "preloadBackgroundMusic")) backend_->preloadMusic(file);
}

void Audio::playBackgroundMusic(const std::string& file, bool loop)
{
    if (!acceptFile(file, "playBackgroundMusic")) return;
    // Kept for handOverBackend(), which needs the name and loop flag after the old backend is
    // gone.
    musicFile_ = file;
    musicLoop_ = loop;
    backend_->playMusic(file, loop);
}

void Audio::stopBackgroundMusic()
{
    // With no name kept, a later handOverBackend() has nothing to start again.
    musicFile_.clear();
    backend_->stopMusic();
}
void Audio::pauseBackgroundMusic() { backend_->pauseMusic(); }
void Audio::resumeBackgroundMusic() { backend_->resumeMusic(); }
bool Audio::isBackgroundMusicPlaying() const { return backend_->isMusicPlaying(); }

void Audio::setBackgroundMusicVolume(float volume)
{
    // The clamped value is stored, so a later backend gets it too.
    musicVolume_ = clampVolume(volume);
    backend_->setMusicVolume(musicVolume_);
}

void Audio::preloadEffect(const std::string& file)
{
    if (acceptFile(file, "preloadEffect")) backend_->preloadEffect(file);
}

int Audio::playEffect(const std::string& file)
{
    if (!acceptFile(file, "playEffect")) return 0;
    int id = backend_->playEffect(file);
    // A negative id becomes 0, so callers need only test for an id above 0.
    return id > 0 ? id : 0;
}

void Audio::stopEffect(int id)
{
    if (id > 0) backend_->stopEffect(id);
}

void Audio::stopAllEffects() { backend_->stopAllEffects(); }

void Audio::setEffectsVolume(float volume)
{
    effectsVolume_ = clampVolume(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

} // namespace engine
