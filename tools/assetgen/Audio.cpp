/*
 * Computes mono sounds sample by sample and encodes them as MP3. Each voice fills a buffer of its
 * own with sines, another wave or noise, shaped by a level curve over time; the drums are built
 * from those voices with mixInto and the filters. Mixing adds without limiting, so sums can pass 1
 * until finish brings them to a chosen peak. encodeMp3 does no scaling and takes the samples as
 * they come.
 */
#include "Audio.h"

#include <lame/lame.h>

#include <cmath>

namespace gen {

void mixInto(Signal& dst, const Signal& src, long at, float gain, bool wrap)
{
    const long n = long(dst.size());
    for (size_t i = 0; i < src.size(); ++i) {
        long j = at + long(i);
        // The remainder is taken twice because % keeps the sign in C++: with n = 100, position -30
        // becomes 70 and 130 becomes 30. When wrapping, dst must not be empty, since n is the
        // divisor.
        if (wrap) j = ((j % n) + n) % n;
        else if (j < 0 || j >= n) continue;
        dst[size_t(j)] += src[i] * gain;
    }
}

void finish(Signal& s, float peak)
{
    // Peaks are first brought to a fixed level, so the limiter shapes every sound alike: it rounds
    // off the loudest moments a little and leaves the rest clean.
    float maxAbs = 1e-9f;
    for (float v : s) maxAbs = std::max(maxAbs, std::fabs(v));
    // The loudest sample lands on 1.2, where tanh gives about 0.83, while one at 0.12 stays at
    // about 0.119. The tiny starting value of maxAbs prevents a division by zero, so silence stays
    // silent.
    const float pre = 1.2f / maxAbs;
    maxAbs = 1e-9f;
    for (float& v : s) {
        v = std::tanh(v * pre);
        maxAbs = std::max(maxAbs, std::fabs(v));
    }
    // Measured again because tanh changed the peak: from 0.83 to a wanted 0.9 the factor is about
    // 1.08.
    const float k = peak / maxAbs;
    for (float& v : s) v *= k;
}

void lowPass(Signal& s, float hz)
{
    // The share of the remaining distance to the input that y covers per sample; 900 Hz gives
    // about 0.12. A higher cutoff follows the input faster.
    const float a = 1 - std::exp(-2 * kPi * hz / kSampleRate);
    float y = 0;
    for (float& v : s) v = y += a * (v - y);
}

void highPass(Signal& s, float hz)
{
    const float a = 1 - std::exp(-2 * kPi * hz / kSampleRate);
    float low = 0;
    for (float& v : s) {
        // Tracks the low part as lowPass does, then subtracts it, leaving what lies above the
        // cutoff.
        low += a * (v - low);
        v -= low;
    }
}

static float waveAt(Wave w, double phase)
{
    // Keeps only the fraction of a cycle, so callers can let the phase grow: 2.75 becomes 0.75,
    // where the triangle is at 0 and the saw at 0.35.
    const double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return float(std::sin(2 * M_PI * p));
    case Wave::Triangle: return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::Square: return p < 0.5 ? 0.7f : -0.7f;
    case Wave::Saw: return float(2 * p - 1) * 0.7f;
    }
    return 0;
}

// Level of a voice at time t: linear attack, exponential decay, 5 ms release at the end.
static float envelope(double t, double len, double attack, double decay)
{
    float e = attack > 0 && t < attack ? float(t / attack) : 1.f;
    if (decay > 0) e *= float(std::exp(-t / decay));
    const double rel = 0.005;
    // Fades to zero so the voice doesn't end in a click: with len 0.1, t = 0.098 gives a factor of
    // 0.4. The max covers a time past len.
    if (t > len - rel) e *= float(std::max(0.0, (len - t) / rel));
    return e;
}

Signal tone(Wave w, float hz0, float hz1, double seconds, double attack, double decay)
{
    Signal s(size_t(samplesFor(seconds)));
    double phase = 0;
    // Gliding on the logarithm covers equal musical intervals in equal times: from 130 to 42 Hz
    // the midpoint is about 74 Hz, not 86. Both pitches must be above zero.
    const double ratio = std::log(double(hz1) / hz0);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const double hz = hz0 * std::exp(ratio * t / seconds);
        // The phase is summed step by step because the pitch changes; multiplying the current
        // pitch by t would bend the glide.
        phase += hz / kSampleRate;
        s[i] = waveAt(w, phase) * envelope(t, seconds, attack, decay);
    }
    return s;
}

Signal bell(float hz, double seconds, float brightness)
{
    static const float ratios[] = {1.f, 2.01f, 2.76f, 4.07f, 5.43f};
    static const float gains[] = {1.f, 0.5f, 0.35f, 0.2f, 0.12f};
    Signal s(size_t(samplesFor(seconds)));
    for (int k = 0; k < 5; ++k) {
        // Higher partials die sooner: in a one-second bell the first has a time constant of 0.45 s
        // and the fifth about 0.11 s.
        const double f = hz * ratios[k], d = seconds * 0.45 / (1 + k * 0.8);
        // Brightness scales the overtones only, so the fundamental keeps its level.
        const float g = gains[k] * (k == 0 ? 1.f : brightness);
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / kSampleRate;
            s[i] += g * float(std::sin(2 * M_PI * f * t)) * envelope(t, seconds, 0.002, d);
        }
    }
    return s;
}

Signal pluck(float hz, double seconds, float brightness)
{
    Signal s(size_t(samplesFor(seconds)));
    for (int k = 1; k <= 6; ++k) {
        const double f = hz * k;
        // Harmonics only rise, so the first one above the limit ends the loop: a 2500 Hz note
        // keeps four.
        if (f > 12000) break;
        const float g = std::pow(brightness, float(k - 1)) / float(k);
        const double d = seconds * 0.35 / k;
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / kSampleRate;
            s[i] += g * float(std::sin(2 * M_PI * f * t)) * envelope(t, seconds, 0.003, d);
        }
    }
    return s;
}

Signal pad(const std::vector<float>& midiNotes, double seconds)
{
    Signal s(size_t(samplesFor(seconds)));
    // The fractions keep swell and release from overlapping in short pads: one second gets 0.3 s
    // and 0.4 s, while long pads stop at 0.6 s and 0.8 s.
    const double attack = std::min(0.6, seconds * 0.3), release = std::min(0.8, seconds * 0.4);
    for (float m : midiNotes)
        for (int voice = 0; voice < 2; ++voice) {
            // Two copies slightly apart beat against each other: 440 Hz becomes 438.24 and 441.76,
            // a slow pulse of about 3.5 per second.
            const double f = noteHz(m) * (voice ? 1.004 : 0.996);
            for (size_t i = 0; i < s.size(); ++i) {
                const double t = double(i) / kSampleRate;
                const double ph = f * t;
                const float v = float(std::sin(2 * M_PI * ph) + 0.3 * std::sin(4 * M_PI * ph) + 0.12 * std::sin(6 * M_PI * ph));
                double e = std::min(1.0, t / attack);
                if (t > seconds - release) e *= std::max(0.0, (seconds - t) / release);
                s[i] += v * float(e) * 0.5f;
            }
        }
    return s;
}

Signal noise(double seconds, double attack, double decay, uint64_t seed)
{
    Rng rng(seed);
    Signal s(size_t(samplesFor(seconds)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = (rng.uniform() * 2 - 1) * envelope(double(i) / kSampleRate, seconds, attack, decay);
    return s;
}

Signal kick()
{
    Signal s = tone(Wave::Sine, 130, 42, 0.35, 0.001, 0.12);
    Signal click = noise(0.01, 0, 0.003, 7);
    mixInto(s, click, 0, 0.3f);
    return s;
}

Signal snare(uint64_t seed)
{
    Signal s = noise(0.22, 0.001, 0.06, seed);
    // Filtered before the body is mixed in, since the body lies at 220 Hz and below and would be
    // mostly removed.
    highPass(s, 900);
    Signal body = tone(Wave::Triangle, 220, 160, 0.1, 0.001, 0.04);
    mixInto(s, body, 0, 0.6f);
    return s;
}

Signal hat(uint64_t seed, bool open)
{
    Signal s = noise(open ? 0.25 : 0.06, 0.0005, open ? 0.08 : 0.015, seed);
    highPass(s, 6000);
    return s;
}

std::vector<uint8_t> encodeMp3(const Signal& s, int kbps)
{
    lame_global_flags* gf = lame_init();
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    // The tag frame carries the encoder delay and padding: decoders that read it give back exactly
    // the samples put in, which is what makes a looping track seamless.
    lame_set_bWriteVbrTag(gf, 1);
    lame_init_params(gf);
    std::vector<uint8_t> out;
    // LAME's worst case for one call, 1.25 times the samples plus 7200 bytes, is 17440 here. A
    // larger block in the loop needs a larger buffer.
    std::vector<unsigned char> buf(size_t(1.25 * 8192 + 7200));
    for (size_t at = 0; at < s.size(); at += 8192) {
        const int n = int(std::min<size_t>(8192, s.size() - at));
        const int got = lame_encode_buffer_ieee_float(gf, s.data() + at, s.data() + at, n, buf.data(), int(buf.size()));
        if (got > 0) out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    // Fetches the frames LAME still holds back. This must come before the tag is read, because the
    // tag describes the finished stream.
    const int tail = lame_encode_flush(gf, buf.data(), int(buf.size()));
    if (tail > 0) out.insert(out.end(), buf.begin(), buf.begin() + tail);
    // The first frame was a placeholder; the finished tag takes its place.
    const size_t tagSize = lame_get_lametag_frame(gf, buf.data(), buf.size());
    // Overwrites in place, so the frames after it keep their positions and the length stays the
    // same.
    if (tagSize > 0 && tagSize <= out.size()) std::copy(buf.begin(), buf.begin() + long(tagSize), out.begin());
    lame_close(gf);
    return out;
}

} // namespace gen
