// Every sound decodes through SDL2_mixer, as the game plays it, to the length it was made with: the
// encoder's delay and padding are trimmed (LAME tag), which is what lets the music loop seamlessly.
#include "AssetTree.h"

#include "tools/assetgen/SoundSet.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

class AssetSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << Mix_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite()
    {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    // Decoded samples of a file, as floats in -1..1.
    static std::vector<float> decode(const std::string& rel)
    {
        Mix_Chunk* chunk = Mix_LoadWAV(assets::path(rel).c_str());
        if (!chunk) {
            ADD_FAILURE() << rel << ": " << Mix_GetError();
            return {};
        }
        std::vector<float> out(chunk->alen / 2);
        const int16_t* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        for (size_t i = 0; i < out.size(); ++i) out[i] = float(s[i]) / 32768.f;
        Mix_FreeChunk(chunk);
        return out;
    }

    static float rms(const std::vector<float>& s, size_t from, size_t n)
    {
        double sum = 0;
        for (size_t i = from; i < from + n && i < s.size(); ++i) sum += double(s[i]) * s[i];
        return float(std::sqrt(sum / double(n)));
    }
};

long expectedSamples(double seconds) { return long(seconds * 44100 + 0.5); }

TEST_F(AssetSounds, EffectsDecodeToTheirLength)
{
    for (const gen::EffectSpec& e : gen::kEffects) {
        SCOPED_TRACE(e.file);
        const std::vector<float> s = decode(e.file);
        EXPECT_NEAR(long(s.size()), expectedSamples(e.seconds), 2);
        EXPECT_GT(rms(s, 0, s.size()), 0.02f) << "silent";
    }
}

// Music: 20 to 40 s, exactly the loop's length, with sound right up to both ends (an untrimmed
// encoder delay or padding would be a silent gap at the seam).
TEST_F(AssetSounds, MusicLoopsAreSeamless)
{
    for (const gen::MusicPlan& m : gen::kMusic) {
        SCOPED_TRACE(m.file);
        EXPECT_GE(m.seconds(), 20.0);
        EXPECT_LE(m.seconds(), 40.0);
        const std::vector<float> s = decode(m.file);
        ASSERT_NEAR(long(s.size()), expectedSamples(m.seconds()), 2);
        // An encoder's gap would be silence (under 0.001); the menu tune fades to about 0.01 at its end.
        EXPECT_GT(rms(s, 0, 1024), 0.005f);
        EXPECT_GT(rms(s, s.size() - 1024, 1024), 0.005f);
        // Across the seam the signal moves no more than it does between neighbouring samples.
        float maxStep = 0;
        for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), maxStep);
    }
}

float peak(const std::vector<float>& s)
{
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

float dB(float v) { return 20 * std::log10(std::max(v, 1e-9f)); }

// The game plays music and effects at full volume and they add up in the mixer: each sound keeps
// its headroom as decoded (MP3 overshoot included), and the music sits well under the effects.
TEST_F(AssetSounds, MusicAndEffectsLeaveHeadroomForEachOther)
{
    double effectsRms = 0;
    for (const gen::EffectSpec& e : gen::kEffects) {
        const std::vector<float> s = decode(e.file);
        ASSERT_FALSE(s.empty()) << e.file;
        EXPECT_LE(dB(peak(s)), -5.0f) << e.file;
        effectsRms += dB(rms(s, 0, s.size()));
    }
    effectsRms /= double(std::size(gen::kEffects));
    for (const gen::MusicPlan& m : gen::kMusic) {
        const std::vector<float> s = decode(m.file);
        ASSERT_FALSE(s.empty()) << m.file;
        EXPECT_LE(dB(peak(s)), -12.0f) << m.file;
        EXPECT_LE(dB(rms(s, 0, s.size())), effectsRms - 6) << m.file << " under the effects";
    }
}

// The danger warning repeats over the music and whatever effects a busy moment plays: the loudest
// stretch of every theme's music with the warning twice and the loudest effects at once, summed as
// the mixer sums them, stays under full scale, and the warning sits below the effects' peak.
TEST_F(AssetSounds, TheDangerWarningOverMusicAndEffectsNeverClips)
{
    const std::vector<float> warning = decode("sound/dangersnd.mp3");
    ASSERT_FALSE(warning.empty());
    EXPECT_LE(dB(peak(warning)), 20 * std::log10(gen::kWarningPeak) + 1.5f) << "MP3 overshoot allowed, no more";
    std::vector<std::vector<float>> effects;
    for (const char* f : {"sound/ydbombsnd.mp3", "sound/ydcombo4snd.mp3", "sound/ydshootsnd.mp3"}) effects.push_back(decode(f));
    for (const gen::MusicPlan& m : gen::kMusic) {
        const std::vector<float> music = decode(m.file);
        ASSERT_FALSE(music.empty()) << m.file;
        // Where the music is loudest.
        size_t at = 0;
        for (size_t i = 0; i < music.size(); ++i)
            if (std::fabs(music[i]) > std::fabs(music[at])) at = i;
        const size_t from = at > 2000 ? at - 2000 : 0;
        float worst = 0;
        for (size_t i = 0; i < 8000 && from + i < music.size(); ++i) {
            float sum = music[from + i];
            for (size_t w : {i, i + warning.size() / 2})
                if (w < warning.size()) sum += warning[w];
            for (const std::vector<float>& e : effects)
                if (i < e.size()) sum += e[i];
            worst = std::max(worst, std::fabs(sum));
        }
        EXPECT_LT(worst, 1.0f) << m.file << " with the warning and three effects";
    }
}

} // namespace
