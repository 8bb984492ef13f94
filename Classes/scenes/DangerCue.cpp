/*
 * Drives a glow and a repeating sound from one distance reported each frame. track() switches the
 * cue through set(), then advances the pulse and the sound timer; stop() uses the same switch, so
 * onChanged fires only on real changes. init() must have made glow_ first.
 */
#include "Classes/scenes/DangerCue.h"

#include "Classes/profile/SoundEffect.h"

#include <algorithm>
#include <cmath>

using namespace engine;

DangerCue* DangerCue::create()
{
    auto* c = new DangerCue;
    return autoreleased(c, c->init());
}

bool DangerCue::init()
{
    if (!Node::init()) return false;
    glow_ = Sprite::createWithSpriteFrameName("dangerglow.png");
    glow_->setVisible(false);
    addChild(glow_);
    return true;
}

float DangerCue::pulsePeriod(float places)
{
    // At 4 of 8 places the share is 0.5 and a pulse lasts 0.65 s.
    const float share = std::clamp(places / kStartPlaces, 0.0f, 1.0f);
    return kFastPulse + (kSlowPulse - kFastPulse) * share;
}

void DangerCue::set(bool on)
{
    if (on == on_) return;
    on_ = on;
    glow_->setVisible(on);
    phase_ = 0;
    untilWarning_ = 0;  // the first warning sounds at once
    if (onChanged) onChanged(on);
}

void DangerCue::track(float places, Vec2 hole, float dt)
{
    set(places <= kStartPlaces);
    if (!on_) return;
    const float period = pulsePeriod(places);
    untilWarning_ -= dt;
    if (untilWarning_ <= 0) {
        playSoundEffect(kSound);
        ++warnings_;
        untilWarning_ = period * kWarningPulses;
    }
    // Adding up the phase keeps the beat smooth while the period changes.
    phase_ = std::fmod(phase_ + dt / period, 1.0f);
    const float beat = 0.5f + 0.5f * std::sin(phase_ * 6.2831853f);
    const float nearness = 1 - std::clamp(places / kStartPlaces, 0.0f, 1.0f);
    glow_->setPosition(hole);
    glow_->setScale(1.1f + 0.4f * beat + 0.3f * nearness);
    glow_->setOpacity(uint8_t(140 + 115 * beat));
}

void DangerCue::stop() { set(false); }
