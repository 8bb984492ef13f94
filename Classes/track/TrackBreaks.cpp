#include "Classes/track/TrackBreaks.h"

#include "Classes/track/Bezier.h"
#include "Classes/track/CurvePoint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

using engine::Vec2;
using namespace track_rules;

namespace {

double dist(Vec2 a, Vec2 b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// One break for every run of neighbouring flagged points.
void addRuns(const std::vector<char>& flagged, TrackRule rule, const char* message, std::vector<TrackBreak>& out)
{
    const int n = int(flagged.size());
    for (int i = 0; i < n;) {
        if (!flagged[std::size_t(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < n && flagged[std::size_t(j + 1)]) ++j;
        out.push_back({rule, i, j, message});
        i = j + 1;
    }
}

// Points that come within the lane gap of a point of another lane (more than the neighbour span
// away along the path). A grid of gap-sized cells keeps this near linear for long paths.
std::vector<char> laneClashes(const std::vector<Vec2>& curve)
{
    std::vector<char> flagged(curve.size(), 0);
    auto cellOf = [](Vec2 p) {
        return std::make_pair(int(std::floor(p.x / kLaneGap)), int(std::floor(p.y / kLaneGap)));
    };
    auto key = [](int cx, int cy) { return (long long)(cx) * 1000003LL + cy; };
    std::unordered_map<long long, std::vector<int>> grid;
    for (int i = 0; i < int(curve.size()); ++i) {
        auto c = cellOf(curve[std::size_t(i)]);
        grid[key(c.first, c.second)].push_back(i);
    }
    for (int i = 0; i < int(curve.size()); ++i) {
        if (flagged[std::size_t(i)]) continue;
        auto c = cellOf(curve[std::size_t(i)]);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                auto it = grid.find(key(c.first + dx, c.second + dy));
                if (it == grid.end()) continue;
                for (int j : it->second) {
                    if (std::abs(j - i) <= kNeighbourIndices) continue;
                    if (dist(curve[std::size_t(i)], curve[std::size_t(j)]) < kLaneGap) {
                        flagged[std::size_t(i)] = flagged[std::size_t(j)] = 1;
                    }
                }
            }
    }
    return flagged;
}

} // namespace

std::vector<Vec2> sampleTrack(const std::vector<Vec2>& controls)
{
    std::vector<Vec2> out;
    if (controls.size() < 3) return out;
    engine::RefPtr<engine::Array<CurvePoint>> path(engine::Array<CurvePoint>::create());
    Bezier::buildPath(controls.data(), int(controls.size()), path.get());
    out.reserve(path->count());
    for (CurvePoint* p : *path) out.push_back(p->position);
    return out;
}

double trackLength(const std::vector<Vec2>& curve)
{
    double sum = 0;
    for (std::size_t i = 1; i < curve.size(); ++i) sum += dist(curve[i - 1], curve[i]);
    return sum;
}

std::vector<TrackBreak> trackBreaks(const std::vector<Vec2>& curve, Vec2 shooter)
{
    std::vector<TrackBreak> out;
    const std::size_t n = curve.size();
    std::vector<char> nearShooter(n), underBar(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = curve[i];
        nearShooter[i] = dist(p, shooter) < kShooterClearance;
        const bool shown = p.x >= 0 && p.x <= kScreenWidth && p.y >= 0 && p.y <= kScreenHeight;
        underBar[i] = shown && p.y > kBoxTop;
    }
    addRuns(nearShooter, TrackRule::NearShooter, "too close to the shooter", out);
    addRuns(laneClashes(curve), TrackRule::LanesTooClose, "lanes too close", out);
    addRuns(underBar, TrackRule::UnderBar, "under the bar", out);
    std::stable_sort(out.begin(), out.end(), [](const TrackBreak& a, const TrackBreak& b) { return a.first < b.first; });

    const double length = trackLength(curve);
    const int last = n ? int(n) - 1 : 0;
    char message[64];
    if (length < kMinLength) {
        std::snprintf(message, sizeof message, "too short (%.0f of %.0f)", length, kMinLength);
        out.push_back({TrackRule::TooShort, 0, last, message});
    } else if (length > kMaxLength) {
        std::snprintf(message, sizeof message, "too long (%.0f of %.0f)", length, kMaxLength);
        out.push_back({TrackRule::TooLong, 0, last, message});
    }
    return out;
}
