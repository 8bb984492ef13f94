// Five music loops: the menu and one per theme. Each is a whole number of bars rendered into a
// buffer of exactly the loop's length; notes that ring past the end continue at the start, so the
// loop has no seam.
#include "Audio.h"
#include "Generator.h"
#include "Output.h"
#include "SoundSet.h"

namespace gen {

namespace {

enum class Lead { Bell, Pluck, Square };

struct Style {
    float root;                  // midi note of the key
    std::vector<int> scale;      // semitones from the root
    std::vector<int> chords;     // scale degree of each bar's chord (cycled)
    Lead lead;
    float leadGain, arpGain, padGain, bassGain, drumGain;
    const char* kick;            // one character per eighth: x hit, . rest
    const char* snare;
    const char* hat;             // x closed, o open
    bool bassEighths;
    uint64_t seed;
};

const Style& styleFor(int track)
{
    static const Style styles[5] = {
        // Menu: bright and relaxed.
        {60, {0, 2, 4, 5, 7, 9, 11}, {0, 5, 3, 4}, Lead::Bell, 0.32f, 0.16f, 0.22f, 0.4f, 0.5f,
         "x...x...", "..x...x.", "x.x.x.x.", false, 101},
        // Forest: marimba and a light groove.
        {62, {0, 2, 4, 5, 7, 9, 11}, {0, 3, 5, 4, 0, 3, 1, 4}, Lead::Pluck, 0.34f, 0.2f, 0.16f, 0.45f, 0.6f,
         "x..x.x..", "..x...x.", "xxxxxxxx", true, 202},
        // Desert: minor with a raised seventh, plucked.
        {57, {0, 2, 3, 5, 7, 8, 11}, {0, 3, 4, 0, 5, 3, 4, 4}, Lead::Pluck, 0.36f, 0.18f, 0.18f, 0.45f, 0.55f,
         "x...x.x.", "....x...", "x.xxx.xx", false, 303},
        // Ice: slow bells over soft pads.
        {64, {0, 2, 4, 7, 9, 11, 14}, {0, 5, 3, 4}, Lead::Bell, 0.3f, 0.22f, 0.3f, 0.35f, 0.35f,
         "x.......", "....x...", "..x...x.", false, 404},
        // Temple: driving minor.
        {55, {0, 2, 3, 5, 7, 8, 10}, {0, 5, 6, 4, 0, 5, 3, 4}, Lead::Square, 0.22f, 0.18f, 0.18f, 0.5f, 0.7f,
         "x..xx...", "..x...x.", "xoxxxoxx", true, 505},
    };
    return styles[track];
}

float degreeNote(const Style& st, int degree)
{
    const int n = int(st.scale.size());
    const int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    const int idx = degree - octave * n;
    return st.root + float(st.scale[size_t(idx)] + 12 * octave);
}

std::vector<float> chordNotes(const Style& st, int degree)
{
    return {degreeNote(st, degree), degreeNote(st, degree + 2), degreeNote(st, degree + 4)};
}

Signal leadNote(const Style& st, float midi, double len)
{
    switch (st.lead) {
    case Lead::Bell: return bell(noteHz(midi), len + 0.4, 0.55f);
    case Lead::Pluck: return pluck(noteHz(midi), len + 0.3, 0.55f);
    case Lead::Square: {
        Signal s = tone(Wave::Square, noteHz(midi), noteHz(midi), len, 0.01, len * 1.5);
        lowPass(s, 2500);
        return s;
    }
    }
    return {};
}

Signal render(const MusicPlan& plan, const Style& st)
{
    const long total = samplesFor(plan.seconds());
    Signal mix(static_cast<size_t>(total));
    const double eighth = double(total) / (plan.bars * 8);
    auto pos = [&](double eighths) { return long(std::lround(eighths * eighth)); };
    const double eighthSec = eighth / kSampleRate;
    Rng rng(st.seed);
    const Signal kickHit = kick(); // the same hit every time

    // Melody: a two-bar phrase answered by a variation, on the notes of each bar's chord and scale.
    static const char* rhythms[] = {"x.x.xx.x", "x..xx.x.", "x.xxx..x", "xx.x.x.x", "x...x.xx"};
    for (int bar = 0; bar < plan.bars; ++bar) {
        const int chord = st.chords[size_t(bar) % st.chords.size()];
        const std::vector<float> chordTones = chordNotes(st, chord);
        mixInto(mix, pad(chordTones, eighthSec * 8 + 0.6), pos(bar * 8), st.padGain / 3, true);
        // Bass.
        const float bassNote = degreeNote(st, chord) - 24;
        for (int e = 0; e < 8; e += st.bassEighths ? 1 : 4) {
            const float note = (e == 6 && !st.bassEighths) ? bassNote + 7 : bassNote;
            Signal b = tone(Wave::Triangle, noteHz(note), noteHz(note), eighthSec * (st.bassEighths ? 0.9 : 3.5), 0.004, 0.35);
            mixInto(mix, b, pos(bar * 8 + e), st.bassGain * (e % 4 == 0 ? 1.f : 0.7f), true);
        }
        // Arpeggio of the chord, an octave up.
        static const int order[] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e)
            mixInto(mix, pluck(noteHz(chordTones[size_t(order[e])] + 12), 0.35, 0.3f), pos(bar * 8 + e), st.arpGain, true);
        // Drums.
        for (int e = 0; e < 8; ++e) {
            if (st.kick[e] == 'x') mixInto(mix, kickHit, pos(bar * 8 + e), st.drumGain, true);
            if (st.snare[e] == 'x') mixInto(mix, snare(st.seed + uint64_t(bar * 8 + e)), pos(bar * 8 + e), st.drumGain * 0.5f, true);
            if (st.hat[e] != '.')
                mixInto(mix, hat(st.seed * 3 + uint64_t(bar * 8 + e), st.hat[e] == 'o'), pos(bar * 8 + e), st.drumGain * 0.22f, true);
        }
    }
    // Lead: a one-bar motif, played over each bar's chord (its notes counted from the chord's root,
    // so strong beats stay on chord tones); every fourth bar answers with a cadence that comes to
    // rest on the chord's root, and the second phrase of eight bars lifts the motif a third.
    const char* motifRhythm = rhythms[rng.below(5)];
    const char* cadenceRhythm = "x.x.x...";
    std::vector<int> motif;
    int step = 0;
    for (int e = 0; e < 8; ++e) {
        if (motifRhythm[e] != 'x') continue;
        if (motif.empty()) step = 2 * rng.below(3); // root, third or fifth of the chord
        else step += (e < 4 ? 1 : -1) * (1 + rng.below(2)) * (rng.uniform() < 0.8f ? 1 : -1);
        motif.push_back(e % 4 == 0 ? (step + 8) / 2 * 2 - 8 : step);
    }
    for (int bar = 0; bar < plan.bars; ++bar) {
        const int chord = st.chords[size_t(bar) % st.chords.size()];
        const bool cadence = bar % 4 == 3;
        const int lift = (bar / 8) % 2 == 1 ? 2 : 0;
        const char* rhythm = cadence ? cadenceRhythm : motifRhythm;
        const int cadenceNotes[] = {4, 2, 0};
        int k = 0;
        for (int e = 0; e < 8; ++e) {
            if (rhythm[e] != 'x') continue;
            const int offset = cadence ? cadenceNotes[std::min(k, 2)] : motif[size_t(k)] + lift;
            ++k;
            int len = 1;
            while (e + len < 8 && rhythm[e + len] != 'x') ++len;
            mixInto(mix, leadNote(st, degreeNote(st, chord + 7 + offset), eighthSec * len), pos(bar * 8 + e), st.leadGain, true);
        }
    }
    finish(mix, kMusicPeak);
    return mix;
}

} // namespace

void addMusicJobs(std::vector<Job>& jobs)
{
    // 64 kbit/s mono, as many bits a channel as a 128 kbit/s stereo file: ample for the synthesised
    // tunes, at little more than half the bytes a browser player waits for.
    for (int i = 0; i < 5; ++i)
        jobs.push_back([i](Output& out) { out.bytes(kMusic[i].file, encodeMp3(render(kMusic[i], styleFor(i)), 64)); });
}

} // namespace gen
