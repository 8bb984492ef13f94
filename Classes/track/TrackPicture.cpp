#include "Classes/track/TrackPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kScale = 0.75f;                                // design units to picture pixels
constexpr float kGroove = 24, kRim = 6, kShade = 11;           // pixels, as the level pictures have them
constexpr float kReach = kGroove + kRim + kShade;

struct Rgb {
    float r, g, b;
};
struct Palette {
    Rgb grooveDark, grooveLight, rim;
};
// Per theme 1..4: a channel darker than the ground it is cut into, and a rim lighter than it.
constexpr Palette kPalettes[4] = {
    {{70, 46, 26}, {128, 92, 56}, {206, 170, 118}},
    {{92, 66, 40}, {150, 116, 76}, {222, 196, 150}},
    {{48, 74, 104}, {104, 142, 176}, {214, 236, 250}},
    {{74, 56, 40}, {132, 106, 76}, {216, 186, 112}},
};

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
float mix(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

std::vector<uint8_t> drawTrackPicture(const std::vector<std::vector<engine::Vec2>>& paths, int theme)
{
    const int w = kTrackPictureWidth, h = kTrackPictureHeight;
    // Distance of each pixel to the nearest sampled point, from discs stamped along every path:
    // the points are under two pixels apart, so the nearest point stands for the nearest curve.
    std::vector<float> distance(std::size_t(w) * h, std::numeric_limits<float>::max());
    const int reach = int(std::ceil(kReach)) + 1;
    for (const auto& path : paths) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            const float cx = path[i].x * kScale, cy = float(h) - path[i].y * kScale;
            const int x0 = std::max(0, int(cx) - reach), x1 = std::min(w - 1, int(cx) + reach);
            const int y0 = std::max(0, int(cy) - reach), y1 = std::min(h - 1, int(cy) + reach);
            for (int y = y0; y <= y1; ++y) {
                const float dy = float(y) + 0.5f - cy;
                float* row = &distance[std::size_t(y) * w];
                for (int x = x0; x <= x1; ++x) {
                    const float dx = float(x) + 0.5f - cx;
                    row[x] = std::min(row[x], dx * dx + dy * dy);
                }
            }
        }
    }
    const Palette& p = kPalettes[std::clamp(theme, 1, 4) - 1];
    std::vector<uint8_t> rgba(std::size_t(w) * h * 4, 0);
    for (std::size_t i = 0; i < distance.size(); ++i) {
        if (distance[i] > kReach * kReach) continue;
        const float d = std::sqrt(distance[i]);
        Rgb c;
        float alpha = 1;
        if (d <= kGroove) {
            // Lighter along the middle of the channel, where the balls run.
            const float lit = clamp01(1 - d / kGroove);
            c = {mix(p.grooveDark.r, p.grooveLight.r, lit), mix(p.grooveDark.g, p.grooveLight.g, lit),
                 mix(p.grooveDark.b, p.grooveLight.b, lit)};
        } else if (d <= kGroove + kRim) {
            const float t = clamp01((d - kGroove) / kRim);
            const float shade = 1 - 0.25f * t;
            c = {p.rim.r * shade, p.rim.g * shade, p.rim.b * shade};
        } else {
            c = {0, 0, 0};
            alpha = 0.45f * (1 - clamp01((d - kGroove - kRim) / kShade));
        }
        rgba[4 * i + 0] = uint8_t(c.r + 0.5f);
        rgba[4 * i + 1] = uint8_t(c.g + 0.5f);
        rgba[4 * i + 2] = uint8_t(c.b + 0.5f);
        rgba[4 * i + 3] = uint8_t(alpha * 255 + 0.5f);
    }
    return rgba;
}
