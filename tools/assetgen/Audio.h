#pragma once
// Sound building blocks: mono float signals at 44.1 kHz, the voices the effects and the music are
// made of, and the MP3 encoder (LAME, with its tag so that decoders trim the encoder's delay and
// padding and loops play without a gap).
#include "Rng.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gen {

constexpr int kSampleRate = 44100;

using Signal = std::vector<float>;

inline int samplesFor(double seconds) { return int(seconds * kSampleRate + 0.5); }
inline float noteHz(float midi) { return 440.f * std::pow(2.f, (midi - 69.f) / 12.f); }

// Adds `src` times `gain` into `dst` from sample `at`. With `wrap`, what runs past the end continues
// at the start (music loops: a note's tail rings on into the loop's first bar).
void mixInto(Signal& dst, const Signal& src, long at, float gain, bool wrap = false);

// Scales to the given peak after a soft limiter, so loud mixes never clip.
void finish(Signal& s, float peak);

// One-pole filters, run over the whole signal.
void lowPass(Signal& s, float cutoffHz);
void highPass(Signal& s, float cutoffHz);

// Voices (all start at once and end on their own; `seconds` is the voice's length).
enum class Wave { Sine, Triangle, Square, Saw };
// A tone whose pitch glides exponentially from hz0 to hz1; attack and an exponential decay (time
// constant `decay` seconds; 0 keeps the level flat until a short release at the end).
Signal tone(Wave w, float hz0, float hz1, double seconds, double attack, double decay);
// A bell or marimba: a few inharmonic partials, each decaying at its own rate.
Signal bell(float hz, double seconds, float brightness);
// Plucked string from a few harmonics with a brightness that dies faster than the body.
Signal pluck(float hz, double seconds, float brightness);
// Soft chord pad: detuned harmonics under a slow swell and release.
Signal pad(const std::vector<float>& midiNotes, double seconds);
// White noise shaped by attack and exponential decay; `seed` makes it repeatable.
Signal noise(double seconds, double attack, double decay, uint64_t seed);
// Drum kit pieces.
Signal kick();
Signal snare(uint64_t seed);
Signal hat(uint64_t seed, bool open);

// MP3 bytes of a mono signal: constant bit rate, with the LAME tag frame.
std::vector<uint8_t> encodeMp3(const Signal& s, int kbps);

} // namespace gen
