#pragma once
// Every sound file of the set with its length, shared by the generator and the tests that decode
// the files again. Header only.
#include <cstddef>

namespace gen {

// Peak levels the sounds are made to, as a fraction of full scale. The game plays music and
// effects at full volume and they add up: effects peak at -8 dBFS and the music at -14 dBFS, so the
// music, a few overlapping effects and the MP3 decoder's overshoot (about 1.5 dB) stay clear of full
// scale, and the music sits under the effects.
inline constexpr float kEffectPeak = 0.4f;
inline constexpr float kMusicPeak = 0.2f;
// The danger warning repeats under everything else that plays: -14 dBFS, as low as the music.
inline constexpr float kWarningPeak = 0.2f;

struct EffectSpec {
    const char* file;   // path under the asset root
    double seconds;     // length of the synthesised signal
    float peak = kEffectPeak;
};

inline constexpr EffectSpec kEffects[] = {
    {"sound/btnsnd.mp3", 0.12},          {"sound/ydshootsnd.mp3", 0.22},
    {"sound/ydswapballsnd.mp3", 0.18},   {"sound/ydcollisionsnd.mp3", 0.15},
    {"sound/ydmovesnd.mp3", 0.45},       {"sound/ydcombosnd.mp3", 0.55},
    {"sound/ydcombo1snd.mp3", 0.55},     {"sound/ydcombo2snd.mp3", 0.55},
    {"sound/ydcombo3snd.mp3", 0.6},      {"sound/ydcombo4snd.mp3", 0.65},
    {"sound/ydbombsnd.mp3", 1.1},        {"sound/ydlightsnd.mp3", 0.7},
    {"sound/ydpausesnd.mp3", 0.7},       {"sound/ydbacktheballsnd.mp3", 0.8},
    {"sound/ydallballsnd.mp3", 0.9},     {"sound/ydgosnd.mp3", 0.6},
    {"sound/ydmovelatersnd.mp3", 0.9},   {"sound/ydpropsnd.mp3", 0.4},
    {"sound/ydstarsnd.mp3", 0.7},        {"sound/ydwinsnd.mp3", 2.2},
    {"sound/ydfailedsnd.mp3", 2.0},      {"sound/ydfontinsnd.mp3", 0.3},
    {"sound/ydlevelclocksnd.mp3", 0.3},  {"sound/ydpathhintsnd.mp3", 1.3},
    {"sound/ydrollinginsnd.mp3", 1.6},   {"sound/dangersnd.mp3", 0.5, kWarningPeak},
};

struct MusicPlan {
    const char* file;
    int bars;           // of four beats
    double bpm;
    double seconds() const { return bars * 4 * 60.0 / bpm; }
};

// The menu loop and one loop per theme, each 20 to 40 s.
inline constexpr MusicPlan kMusic[] = {
    {"sound/bgsnd.mp3", 12, 100},
    {"sound/gameplaysnd1.mp3", 16, 120},
    {"sound/gameplaysnd2.mp3", 12, 104},
    {"sound/gameplaysnd3.mp3", 12, 92},
    {"sound/gameplaysnd4.mp3", 16, 128},
};

} // namespace gen
