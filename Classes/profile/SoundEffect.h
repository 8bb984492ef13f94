#pragma once
// One-shot game sounds obey the player's sound-effects switch.
#include "Classes/profile/KivUserDefaultManager.h"
#include "engine/audio/Audio.h"

inline void playSoundEffect(const char* file)
{
    if (sharedKivUserDefaultManager()->soundEffectOn) engine::Audio::getInstance()->playEffect(file);
}
