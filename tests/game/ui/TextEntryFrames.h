#pragma once
// The text entry's pictures and the letters at the generated sizes, so that taps land on its keys.
#include "game/scenes/GameSceneFixture.h"

#include <string>

inline void addTextEntryFrames(void (*addFrame)(const std::string&, int, int))
{
    addFrame("optboard.png", 1000, 500);
    addFrame("txtfield.png", 680, 70);
    for (const char* key : {"txtkey1.png", "txtkey2.png"}) addFrame(key, 62, 56);
    for (const char* key : {"txtwide1.png", "txtwide2.png", "txtok1.png", "txtok2.png"}) addFrame(key, 132, 56);
    for (int c = 32; c <= 126; ++c) addFrame("txtchar" + std::to_string(c) + ".png", 26, 44);  // a 16-unit advance
}
