#include "Classes/autoplay/ShotChooser.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

namespace {

constexpr double kPi = 3.1415926;
constexpr int kSpacing = 28;          // touching balls, in curve-point indices
constexpr int kRunGap = 29;           // neighbours of one run are at most this far apart
constexpr int kRoomSteps = 55;        // a neighbour this close to the slot is pushed, and touches
constexpr float kFunctionReach = 66;  // a neighbouring function ball closer than this is hit instead
constexpr float kBoardLeft = -60, kBoardRight = 1340, kBoardBottom = -60, kBoardTop = 780;
constexpr int kMaxFrames = 60;
constexpr int kMissDirections = 24;
constexpr int kLightningKind = 7, kGoalKind = 5, kColourKind = 6;
constexpr float kLightningReach = 56;
constexpr float kBombReach = 280, kGoalReach = 173;

Vec2 heading(float degrees)
{
    const double a = double(degrees) * kPi / 180.0;
    return Vec2(float(std::cos(a)), float(std::sin(a)));
}

float angleTo(const Vec2& from, const Vec2& to) { return float(std::atan2(to.y - from.y, to.x - from.x) * 180.0 / kPi); }

bool stopsRuns(int kind) { return kind == kGoalKind || kind == kColourKind; }

// The front of the rearmost group of seen balls moves on one index per tick (every second frame);
// groups beyond a gap wait.
std::vector<bool> movingBalls(const SeenChain& c)
{
    std::vector<bool> moving(c.balls.size(), false);
    for (std::size_t j = 0; j < c.balls.size(); ++j) {
        if (j > 0 && c.balls[j].index - c.balls[j - 1].index > kSpacing) break;
        moving[j] = true;
    }
    return moving;
}

// How close the chain has come to the hole: 0 while every front ball is short of 60 % of its track,
// 1 from 90 % on.
float danger(const BoardView& view)
{
    float front = 0;
    for (const SeenChain& c : view.chains)
        if (!c.balls.empty() && !c.path.empty()) front = std::max(front, float(c.balls.back().index) / float(c.path.size()));
    return std::clamp((front - 0.6f) / 0.3f, 0.0f, 1.0f);
}

struct Item {
    int colour, kind, index;
    const SeenBall* seen;  // null for the shot's own ball
};

} // namespace

struct ShotChooser::Landing {
    int chain = -1, hit = -1;  // hit: the seen ball met (after the neighbouring-function rule)
    int frames = 0;            // frames of flight
    Vec2 at;                   // the flying ball's place at the hit
    Vec2 dir;
    std::vector<int> indices;  // the chain's seen balls' indices at the hit
};

bool ShotChooser::land(const BoardView& view, float angle, Landing& out) const
{
    const Vec2 dir = heading(angle);
    const Vec2 mouth = view.shooter.at + dir * kMouth;
    // Only balls near the line can be met; the chain moves a little during the flight.
    struct Near {
        int chain, ball;
        bool moving;
    };
    std::vector<Near> near;
    for (std::size_t c = 0; c < view.chains.size(); ++c) {
        const SeenChain& chain = view.chains[c];
        const std::vector<bool> moving = movingBalls(chain);
        for (std::size_t j = 0; j < chain.balls.size(); ++j) {
            const Vec2 rel = chain.balls[j].at - mouth;
            const float along = rel.x * dir.x + rel.y * dir.y;
            const float across = std::fabs(rel.x * dir.y - rel.y * dir.x);
            if (along > -kHitDistance - 40 && across <= kHitDistance + 40) near.push_back({int(c), int(j), bool(moving[j])});
        }
    }
    for (int k = 0; k < kMaxFrames; ++k) {
        const Vec2 p = mouth + dir * (kFlightStep * float(k));
        if (p.x < kBoardLeft || p.y < kBoardBottom || p.x > kBoardRight || p.y > kBoardTop) return false;
        for (const Near& n : near) {
            const SeenChain& chain = view.chains[std::size_t(n.chain)];
            const int count = int(chain.path.size());
            const int index = std::min(chain.balls[std::size_t(n.ball)].index + (n.moving ? k / 2 : 0), count - 1);
            if (index < 0 || chain.path[std::size_t(index)].distance(p) > kHitDistance) continue;
            out.chain = n.chain;
            out.hit = n.ball;
            out.frames = k;
            out.at = p;
            out.dir = dir;
            const std::vector<bool> moving = movingBalls(chain);
            out.indices.clear();
            for (std::size_t j = 0; j < chain.balls.size(); ++j)
                out.indices.push_back(std::min(chain.balls[j].index + (moving[j] ? k / 2 : 0), count - 1));
            return true;
        }
    }
    return false;
}

float ShotChooser::ballWorth(const BoardView& view, const SeenChain& chain, const SeenBall& b) const
{
    if (!skill_.weighsDanger || chain.path.empty()) return 1;
    return 1 + 1.5f * danger(view) * float(b.index) / float(chain.path.size());
}

float ShotChooser::powerWorth(const BoardView& view, const SeenChain&, const SeenBall& b) const
{
    if (!skill_.usesPowers || b.kind == 0) return 0;
    const float d = danger(view);
    int around = 0, sameColour = 0;
    for (const SeenChain& c : view.chains)
        for (const SeenBall& o : c.balls) {
            around += o.at.distance(b.at) <= kBombReach;
            sameColour += o.colour == b.colour;
        }
    switch (b.kind) {
    case 2: return 2 + 6 * d;          // pause
    case 3: return float(around);      // bomb
    case 4: return 2 + 8 * d;          // backward
    case 7: return 3;                  // lightning: a strike to aim
    case 8: return float(sameColour);  // same colour
    case 9: return 1 + 4 * d;          // slow down
    case 10: return 0.5f;              // aim line
    case 11: return 5;                 // six arrows
    default: return 0;
    }
}

ShotChooser::Outcome ShotChooser::insertion(const BoardView& view, const Landing& l, int colour, int kind) const
{
    const SeenChain& chain = view.chains[std::size_t(l.chain)];
    const int count = int(chain.path.size());
    Outcome out;
    out.chain = l.chain;
    out.hit = l.hit;

    std::vector<Item> items;
    for (std::size_t j = 0; j < chain.balls.size(); ++j)
        items.push_back({chain.balls[j].colour, chain.balls[j].kind, l.indices[j], &chain.balls[j]});
    std::vector<bool> link;  // link[k]: items k and k + 1 touch
    for (std::size_t k = 0; k + 1 < items.size(); ++k) link.push_back(items[k + 1].index - items[k].index <= kRunGap);

    // The side of the target the ball slides in on, as the game decides it.
    const int j = l.hit;
    const int i = items[std::size_t(j)].index;
    const Vec2 target = chain.path[std::size_t(i)];
    const Vec2 q = l.at - l.dir * (kHitDistance - target.distance(l.at));
    const Vec2 behind = chain.path[std::size_t(std::max(i - kSpacing, 0))];
    const Vec2 ahead = chain.path[std::size_t(std::min(i + kSpacing, count - 1))];
    const bool after = behind.distance(q) > ahead.distance(q);
    std::size_t s;
    if (after) {
        s = std::size_t(j) + 1;
        const bool pushes = s < items.size() && items[s].index - i <= kRoomSteps;
        items.insert(items.begin() + long(s), Item{colour, kind, i + kSpacing, nullptr});
        link.insert(link.begin() + long(j), true);  // the target and the new ball
        if (s < link.size()) link[s] = pushes;       // the new ball and the one it pushes open
    } else {
        s = std::size_t(j);
        const bool room = j == 0 || i - items[s - 1].index > kRoomSteps;
        const int index = room ? i - kSpacing : items[s - 1].index + kSpacing;
        items.insert(items.begin() + long(s), Item{colour, kind, index, nullptr});
        link.insert(link.begin() + long(s), true);  // the new ball touches the target
        if (s > 0) link[s - 1] = !room || index - items[s - 1].index <= kRunGap;
    }

    // The run around the new ball.
    std::size_t lo = s, hi = s;
    while (hi + 1 < items.size() && link[hi] && items[hi + 1].colour == colour && !stopsRuns(items[hi + 1].kind)) ++hi;
    while (lo > 0 && link[lo - 1] && items[lo - 1].colour == colour && !stopsRuns(items[lo - 1].kind)) --lo;
    out.run = int(hi - lo + 1);
    if (out.run < 3) {
        out.value = out.run == 2 ? -0.2f : -1.0f;
        return out;
    }

    // Clears: the run, then every gap that closes between equal colours and makes three.
    auto clear = [&](std::size_t a, std::size_t b) {
        for (std::size_t k = a; k <= b; ++k) {
            if (!items[k].seen) {
                out.value += 1;
                continue;
            }
            out.value += ballWorth(view, chain, *items[k].seen) + powerWorth(view, chain, *items[k].seen);
        }
        out.cleared += int(b - a + 1);
        items.erase(items.begin() + long(a), items.begin() + long(b) + 1);
    };
    clear(lo, hi);
    std::size_t gap = lo;  // items[gap - 1] and items[gap] are the ends of the new gap
    while (skill_.weighsCombos && gap > 0 && gap < items.size()) {
        const int c = items[gap - 1].colour;
        if (items[gap].colour != c || stopsRuns(items[gap].kind) || stopsRuns(items[gap - 1].kind)) break;
        std::size_t a = gap - 1, b = gap;
        while (a > 0 && items[a - 1].colour == c && !stopsRuns(items[a - 1].kind)) --a;
        while (b + 1 < items.size() && items[b + 1].colour == c && !stopsRuns(items[b + 1].kind)) ++b;
        if (b - a + 1 < 3) break;
        ++out.combos;
        clear(a, b);
        gap = a;
    }
    out.value += 3.0f * float(out.combos);
    return out;
}

ShotChooser::Outcome ShotChooser::lightning(const BoardView& view, float angle) const
{
    Outcome out;
    for (float a : {angle, angle + 30, angle - 30}) {
        const Vec2 dir = heading(a);
        for (const SeenChain& c : view.chains)
            for (const SeenBall& b : c.balls) {
                const Vec2 rel = b.at - view.shooter.at;
                if (rel.x * dir.x + rel.y * dir.y <= 0 || std::fabs(rel.x * dir.y - rel.y * dir.x) > kLightningReach) continue;
                ++out.cleared;
                out.value += ballWorth(view, c, b);
            }
    }
    return out;
}

ShotChooser::Outcome ShotChooser::arrow(const BoardView& view, const Landing& l) const
{
    const SeenChain& chain = view.chains[std::size_t(l.chain)];
    const std::size_t j = std::size_t(l.hit);
    Outcome out;
    out.chain = l.chain;
    out.hit = l.hit;
    out.cleared = 1;
    out.value = ballWorth(view, chain, chain.balls[j]);
    // The gap left behind closes when its ends share a colour, and may clear.
    if (skill_.weighsCombos && j > 0 && j + 1 < chain.balls.size() && chain.balls[j - 1].colour == chain.balls[j + 1].colour) {
        const int c = chain.balls[j - 1].colour;
        std::size_t a = j - 1, b = j + 1;
        while (a > 0 && chain.balls[a - 1].colour == c) --a;
        while (b + 1 < chain.balls.size() && chain.balls[b + 1].colour == c) ++b;
        const int run = int(b - a);  // without the arrow's target
        if (run >= 3) {
            out.combos = 1;
            out.cleared += run;
            out.value += float(run) + 3;
        }
    }
    return out;
}

ShotChooser::Outcome ShotChooser::evaluate(const BoardView& view, int colour, int kind, float angle) const
{
    if (kind == kLightningKind) return lightning(view, angle);
    Landing l;
    if (!land(view, angle, l)) {
        Outcome miss;
        miss.value = kind ? -3.0f : -0.5f;  // a wasted power, or only a new colour to hold
        return miss;
    }
    // A plain ball that comes down next to a function ball is taken by it, as in the game.
    const SeenChain& chain = view.chains[std::size_t(l.chain)];
    if (!kind && !chain.balls[std::size_t(l.hit)].kind) {
        const std::size_t j = std::size_t(l.hit);
        if (j > 0 && chain.balls[j - 1].kind && chain.balls[j - 1].at.distance(l.at) < kFunctionReach) l.hit = int(j - 1);
        else if (j + 1 < chain.balls.size() && chain.balls[j + 1].kind && chain.balls[j + 1].at.distance(l.at) < kFunctionReach)
            l.hit = int(j + 1);
    }
    if (kind) return arrow(view, l);  // the shooter holds no other kind than lightning and arrows
    const SeenBall& target = chain.balls[std::size_t(l.hit)];
    if (target.kind == kGoalKind) {
        Outcome out;
        out.chain = l.chain;
        out.hit = l.hit;
        const std::size_t j = std::size_t(l.hit);
        for (std::size_t k = j >= 3 ? j - 3 : 0; k <= std::min(j + 3, chain.balls.size() - 1); ++k)
            if (chain.balls[k].at.distance(target.at) <= kGoalReach) {
                ++out.cleared;
                out.value += ballWorth(view, chain, chain.balls[k]);
            }
        if (!skill_.usesPowers) out.value = 1;
        return out;
    }
    if (target.kind == kColourKind) {
        Outcome out;
        out.chain = l.chain;
        out.hit = l.hit;
        out.value = skill_.usesPowers ? 1.5f : 0.5f;
        return out;
    }
    return insertion(view, l, colour, kind);
}

std::vector<float> ShotChooser::candidates(const BoardView& view) const
{
    std::vector<float> out;
    const Vec2 s = view.shooter.at;
    for (const SeenChain& c : view.chains) {
        const std::vector<bool> moving = movingBalls(c);
        const int count = int(c.path.size());
        for (std::size_t j = 0; j < c.balls.size(); ++j) {
            const SeenBall& b = c.balls[j];
            // Where the ball will be when a shot reaches it.
            const int lead = moving[j] ? int(b.at.distance(s) / kFlightStep) / 2 : 0;
            for (int offset : {0, -kSpacing / 2, kSpacing / 2}) {
                const int index = std::clamp(b.index + lead + offset, 0, count - 1);
                out.push_back(angleTo(s, c.path[std::size_t(index)]));
            }
        }
    }
    for (int k = 0; k < kMissDirections; ++k) out.push_back(360.0f * float(k) / kMissDirections);
    return out;
}

ShotChooser::Choice ShotChooser::bestFor(const BoardView& view, int colour, int kind) const
{
    Choice best;
    bool any = false;
    for (float angle : candidates(view)) {
        const Outcome o = evaluate(view, colour, kind, angle);
        if (!any || o.value > best.outcome.value) {
            best.angle = angle;
            best.outcome = o;
            any = true;
        }
    }
    return best;
}

ShotChooser::Choice ShotChooser::choose(const BoardView& view) const
{
    const SeenShooter& s = view.shooter;
    Choice loaded = bestFor(view, s.loadedColour, s.loadedKind);
    if (!skill_.swaps || (s.nextColour == s.loadedColour && s.nextKind == s.loadedKind)) return loaded;
    Choice next = bestFor(view, s.nextColour, s.nextKind);
    if (next.outcome.value <= loaded.outcome.value + 0.5f) return loaded;
    next.swap = true;
    return next;
}
