#pragma once
// The bonus levels 41..48. The level counter runs on past the fortieth level, so once the player
// has reached them ("smallnum" 41 or more) the theme selection offers a fifth page whose grid holds
// them. They are played with the fourth theme, whose key their stars are stored under.
#include "Classes/track/LevelCatalogue.h"

namespace bonus {

constexpr int kPage = 5;         // the theme selection's page, and `currentTheme` while it is shown
constexpr int kFirstLevel = 41;
constexpr int kLastLevel = kPlayableLevels;
constexpr int kTheme = 4;

constexpr bool unlocked(int smallLevel) { return smallLevel >= kFirstLevel; }

} // namespace bonus
