#pragma once
// The bonus levels 41..48. The level counter runs on past the fortieth level, so once the player
// has reached them ("smallnum" 41 or more) the theme selection offers a fifth page whose grid holds
// them. They are played with the fourth theme, whose key their stars are stored under.
namespace bonus {

constexpr int kPage = 5;         // the theme selection's page, and `currentTheme` while it is shown
constexpr int kFirstLevel = 41;
constexpr int kLastLevel = 48;   // the level manager wraps to level 1 after it
constexpr int kTheme = 4;

constexpr bool unlocked(int smallLevel) { return smallLevel >= kFirstLevel; }

} // namespace bonus
