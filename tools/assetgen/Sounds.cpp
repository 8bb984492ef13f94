// Short sound effects, each synthesised into exactly the length its table entry gives.
#include "Audio.h"
#include "Generator.h"
#include "Output.h"
#include "SoundSet.h"

#include <cstring>
#include <functional>
#include <map>

namespace gen {

namespace {

using Fx = std::function<void(Signal&)>;

// Mixes v into s from `seconds` after its beginning, scaled by gain. The recipes below pick starts
// and lengths so that their parts end within the length kEffects gives: the last win note starts
// at 1.05 s, lasts 1.1 s and ends at 2.15 s of 2.2 s.
void at(Signal& s, double seconds, const Signal& v, float gain) { mixInto(s, v, samplesFor(seconds), gain); }

// A quick rising run of bell notes; combos use higher starting notes.
void sparkle(Signal& s, float baseMidi, int notes, double step)
{
    // Semitone steps of a major chord over two octaves. Base 72 with three notes gives MIDI 72, 76
    // and 79; i % 7 would send an eighth note back to the base.
    static const int major[] = {0, 4, 7, 12, 16, 19, 24};
    for (int i = 0; i < notes; ++i) {
        const float m = baseMidi + float(major[i % 7]);
        at(s, step * i, bell(noteHz(m), 0.35, 0.6f), 0.5f);
        // Twelve semitones up doubles the frequency, so a short, quiet octave rides on each bell
        // note.
        at(s, step * i, tone(Wave::Sine, noteHz(m + 12), noteHz(m + 12), 0.12, 0.002, 0.04), 0.15f);
    }
}

// Mixes swept noise in from the start of s. len has to fit the effect, and both frequencies must
// be above zero because their ratio is raised to a power.
void whoosh(Signal& s, double len, float fromHz, float toHz, uint64_t seed)
{
    // Noise through a low-pass whose cutoff sweeps: filtered in short blocks.
    Signal n = noise(len, len * 0.4, 0, seed);
    float y = 0;
    for (size_t i = 0; i < n.size(); ++i) {
        const float t = float(i) / float(n.size());
        // Equal times cover equal ratios, as the ear hears pitch: from 300 to 4000 Hz the halfway
        // cutoff is sqrt(300 * 4000), about 1095 Hz, not 2150.
        const float hz = fromHz * std::pow(toHz / fromHz, t);
        // Share of the gap to the input that this one-pole low-pass closes per sample. It lies
        // between 0 and 1 for a positive cutoff, which keeps the filter stable, and it is worked
        // out anew for each sample, so the sweep has no steps.
        const float a = 1 - std::exp(-2 * kPi * hz / kSampleRate);
        y += a * (n[i] - y);
        const float env = std::sin(kPi * t);
        // The envelope goes on the output only; y keeps the plain filter state. Half a sine wave
        // lets the sound swell from silence and sink back to it.
        n[i] = y * env;
    }
    mixInto(s, n, 0, 1.2f);
}

// The recipes by file name. The table is built on the first call, a step C++ guards against
// concurrent callers, and is only read afterwards. A key has to equal the `file` of its kEffects
// entry exactly, because addSoundJobs looks it up by that string.
const std::map<std::string, Fx>& effects()
{
    static const std::map<std::string, Fx> table = {
        {"sound/btnsnd.mp3", [](Signal& s) {
             at(s, 0, tone(Wave::Sine, 1400, 700, 0.08, 0.001, 0.02), 0.8f);
             // Each noise has its own fixed seed, so another run starts from the same grain and no
             // two effects share one.
             Signal n = noise(0.01, 0, 0.002, 11);
             // The filters change the signal in place, so they have to run before it is mixed in.
             highPass(n, 3000);
             at(s, 0, n, 0.3f);
         }},
        {"sound/ydshootsnd.mp3", [](Signal& s) {
             at(s, 0, tone(Wave::Triangle, 900, 260, 0.2, 0.002, 0.07), 0.7f);
             Signal n = noise(0.12, 0.002, 0.03, 12);
             lowPass(n, 2500);
             at(s, 0, n, 0.5f);
         }},
        {"sound/ydswapballsnd.mp3", [](Signal& s) {
             at(s, 0, tone(Wave::Sine, 520, 700, 0.07, 0.002, 0.03), 0.6f);
             // Starts at 0.07 s and 700 Hz, where the first tone ends, so the two join into one
             // rising figure.
             at(s, 0.07, tone(Wave::Sine, 700, 980, 0.09, 0.002, 0.03), 0.6f);
         }},
        {"sound/ydcollisionsnd.mp3", [](Signal& s) {
             at(s, 0, tone(Wave::Sine, 2600, 2500, 0.08, 0.0005, 0.015), 0.5f);
             at(s, 0, tone(Wave::Sine, 3900, 3800, 0.06, 0.0005, 0.01), 0.3f);
             at(s, 0, tone(Wave::Sine, 180, 120, 0.1, 0.001, 0.03), 0.6f);
         }},
        {"sound/ydmovesnd.mp3", [](Signal& s) { sparkle(s, 72, 3, 0.05); }},
        {"sound/ydcombosnd.mp3", [](Signal& s) { sparkle(s, 74, 4, 0.05); }},
        {"sound/ydcombo1snd.mp3", [](Signal& s) { sparkle(s, 76, 4, 0.05); }},
        {"sound/ydcombo2snd.mp3", [](Signal& s) { sparkle(s, 78, 4, 0.05); }},
        {"sound/ydcombo3snd.mp3", [](Signal& s) { sparkle(s, 80, 5, 0.05); }},
        {"sound/ydcombo4snd.mp3", [](Signal& s) { sparkle(s, 82, 6, 0.05); }},
        {"sound/ydbombsnd.mp3", [](Signal& s) {
             Signal n = noise(1.0, 0.003, 0.25, 13);
             lowPass(n, 900);
             // A second low-pass in series cuts the treble more steeply than one alone.
             lowPass(n, 1400);
             at(s, 0, n, 2.2f);
             at(s, 0, tone(Wave::Sine, 90, 35, 0.9, 0.002, 0.3), 1.0f);
             Signal crack = noise(0.08, 0, 0.02, 14);
             at(s, 0, crack, 0.6f);
         }},
        {"sound/ydlightsnd.mp3", [](Signal& s) {
             Rng rng(15);
             // The zaps start 40 ms apart plus up to 20 ms of jitter. The last begins by 0.54 s
             // and, at 60 ms long, is over by 0.6 s of the 0.7 s.
             for (int i = 0; i < 14; ++i) {
                 Signal z = tone(Wave::Saw, rng.range(1800, 3200), rng.range(300, 900), 0.06, 0.001, 0.02);
                 at(s, 0.04 * i + rng.range(0, 0.02f), z, 0.35f);
             }
             Signal n = noise(0.65, 0.005, 0.2, 16);
             highPass(n, 2000);
             at(s, 0, n, 0.6f);
             // The saw zaps' top harmonics are what the encoder drops anyway; without them first,
             // dropping them would raise the peaks well above the level the sound is made to.
             lowPass(s, 9000);
         }},
        {"sound/ydpausesnd.mp3", [](Signal& s) {
             at(s, 0, bell(noteHz(84), 0.65, 0.5f), 0.5f);
             at(s, 0.05, tone(Wave::Sine, 1800, 600, 0.6, 0.01, 0.25), 0.3f);
         }},
        {"sound/ydbacktheballsnd.mp3", [](Signal& s) {
             whoosh(s, 0.75, 300, 4000, 17);
             at(s, 0, tone(Wave::Triangle, 900, 250, 0.7, 0.01, 0.3), 0.4f);
         }},
        {"sound/ydallballsnd.mp3", [](Signal& s) {
             // Steps of 2.4 semitones split the octave into five equal parts; ten notes climb from
             // 72 to 93.6.
             for (int i = 0; i < 10; ++i) at(s, 0.045 * i, bell(noteHz(72 + float(i) * 2.4f), 0.4, 0.7f), 0.35f);
         }},
        {"sound/ydgosnd.mp3", [](Signal& s) {
             whoosh(s, 0.4, 500, 6000, 18);
             at(s, 0.15, bell(noteHz(88), 0.45, 0.6f), 0.4f);
         }},
        {"sound/ydmovelatersnd.mp3", [](Signal& s) {
             Signal t(size_t(samplesFor(0.85)));
             for (size_t i = 0; i < t.size(); ++i) {
                 const double x = double(i) / kSampleRate;
                 const double hz = 700 * std::exp(-1.3 * x) * (1 + 0.06 * std::sin(2 * M_PI * 7 * x));
                 // The last factor climbs from 0 to 1 in the first 10 ms, so the sound does not
                 // start with a click.
                 t[i] = float(std::sin(2 * M_PI * hz * x)) * float(std::exp(-x * 2.5)) * std::min(1.f, float(x * 100));
             }
             at(s, 0, t, 0.7f);
         }},
        {"sound/ydpropsnd.mp3", [](Signal& s) {
             at(s, 0, bell(noteHz(86), 0.3, 0.5f), 0.45f);
             at(s, 0.08, bell(noteHz(93), 0.3, 0.5f), 0.45f);
         }},
        {"sound/ydstarsnd.mp3", [](Signal& s) {
             at(s, 0, bell(noteHz(91), 0.7, 0.8f), 0.6f);
             at(s, 0, bell(noteHz(98), 0.5, 0.6f), 0.25f);
         }},
        {"sound/ydwinsnd.mp3", [](Signal& s) {
             const float notes[] = {67, 72, 76, 79, 76, 79, 84};
             const double times[] = {0, 0.15, 0.3, 0.45, 0.7, 0.85, 1.05};
             for (int i = 0; i < 7; ++i) {
                 // The seventh note is held over the chord that starts with it at 1.05 s. The loop
                 // count and this index have to follow the two arrays when notes are added.
                 const double len = i == 6 ? 1.1 : 0.3;
                 at(s, times[i], tone(Wave::Square, noteHz(notes[i]), noteHz(notes[i]), len, 0.01, len * 0.6), 0.25f);
                 at(s, times[i], bell(noteHz(notes[i] + 12), len, 0.4f), 0.25f);
             }
             at(s, 1.05, pad({60, 64, 67, 72}, 1.1), 0.25f);
         }},
        {"sound/ydfailedsnd.mp3", [](Signal& s) {
             const float notes[] = {67, 66, 65, 64};
             for (int i = 0; i < 4; ++i) {
                 const double len = i == 3 ? 1.0 : 0.35;
                 // Only the last note glides, from 64 down to 63; the others subtract 0 and hold
                 // their pitch.
                 Signal v = tone(Wave::Saw, noteHz(notes[i]), noteHz(notes[i] - (i == 3 ? 1.f : 0.f)), len, 0.02, len * 0.8);
                 lowPass(v, 1800);
                 at(s, 0.33 * i, v, 0.5f);
             }
         }},
        {"sound/ydfontinsnd.mp3", [](Signal& s) { whoosh(s, 0.28, 800, 5000, 19); }},
        {"sound/ydlevelclocksnd.mp3", [](Signal& s) {
             at(s, 0, tone(Wave::Square, 160, 110, 0.12, 0.001, 0.04), 0.5f);
             at(s, 0.1, tone(Wave::Square, 130, 90, 0.15, 0.001, 0.05), 0.5f);
             Signal n = noise(0.05, 0, 0.01, 20);
             lowPass(n, 1200);
             at(s, 0, n, 0.5f);
         }},
        {"sound/ydpathhintsnd.mp3", [](Signal& s) {
             // i / 8 is an integer division, 0 for the first eight notes and 1 for the rest, so
             // the run from 76 to 86.5 repeats an octave higher, from 88 to 98.5.
             for (int i = 0; i < 16; ++i) at(s, 0.06 * i, bell(noteHz(76 + float(i % 8) * 1.5f + float(i / 8) * 12), 0.3, 0.7f), 0.22f);
             whoosh(s, 1.2, 300, 3000, 21);
         }},
        {"sound/dangersnd.mp3", [](Signal& s) {
             // Two low falling beeps, a heartbeat's rhythm: urgent without a shriek.
             at(s, 0, tone(Wave::Triangle, 520, 440, 0.12, 0.004, 0.05), 0.8f);
             // Ends at 0.34 s of 0.5 s; the silence left over separates one warning from the next.
             at(s, 0.18, tone(Wave::Triangle, 440, 370, 0.16, 0.004, 0.08), 0.8f);
         }},
        {"sound/ydrollinginsnd.mp3", [](Signal& s) {
             Signal rumble = noise(1.55, 0.2, 0, 22);
             lowPass(rumble, 220);
             lowPass(rumble, 300);
             at(s, 0, rumble, 3.f);
             Rng rng(23);
             // The jitter of up to 30 ms is less than the 70 ms step, so the clicks sound uneven
             // but keep their order.
             for (int i = 0; i < 22; ++i)
                 at(s, 0.07 * i + rng.range(0, 0.03f), tone(Wave::Sine, 2400, 2300, 0.04, 0.0005, 0.008), 0.18f);
         }},
    };
    return table;
}

} // namespace

void addSoundJobs(std::vector<Job>& jobs)
{
    // The job copies its entry, because it runs after this loop is over.
    for (const EffectSpec& e : kEffects)
        jobs.push_back([e](Output& out) {
            auto it = effects().find(e.file);
            // An entry without a recipe is reported as a failure and no file is written for it.
            if (it == effects().end()) return out.fail(std::string("no synthesis for ") + e.file);
            Signal s(size_t(samplesFor(e.seconds)));
            it->second(s);
            // A short fade at the end: no click when an effect is over.
            const size_t fade = std::min<size_t>(220, s.size() / 4);
            // Counts back from the end: with 220 steps the last sample is multiplied by 0, the one
            // before it by 1/220. A signal under 880 samples fades over its last quarter.
            for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= float(i) / float(fade);
            // Comes after the fade, so the level is set on the very samples that get encoded.
            finish(s, e.peak);
            out.bytes(e.file, encodeMp3(s, 96));
        });
}

} // namespace gen
