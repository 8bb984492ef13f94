#include "Classes/autoplay/ShotChooser.h"

#include "Classes/base/GamePi.h"
#include "Classes/chain/Ball.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

namespace {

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
    const double a = double(degrees) * kGamePi / 180.0;
    return Vec2(float(std::cos(a)), float(std::sin(a)));
}

float angleTo(const Vec2& from, const Vec2& to) { return float(std::atan2(to.y - from.y, to.x - from.x) * 180.0 / kGamePi); }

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

} // namespace

struct ShotChooser::Item {
    int colour, kind, index;
    const SeenBall* seen;  // null for the shot's own ball
};

// One chain as the chooser follows it through a shot.
struct ShotChooser::Row {
    int chain = -1;
    std::vector<Item> items;
    std::vector<bool> link;  // link[k]: items k and k + 1 touch
};

// Where a shot can slide in now, per chain and seen ball: 1 behind it, 2 ahead of it.
struct ShotChooser::Reach {
    std::vector<std::vector<unsigned char>> sides;
};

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
    case PauseBall: return 2 + 6 * d;
    case BombBall: return float(around);
    case BackwardBall: return 2 + 8 * d;
    case LightningBall: return 3;  // a strike to aim
    case SameColorBall: return float(sameColour);
    case SlowDownBall: return 1 + 4 * d;
    case AimBall: return 0.5f;
    case ArrowBall: return 5;  // six arrows
    default: return 0;
    }
}

ShotChooser::Row ShotChooser::rowOf(const BoardView& view, int chain, const std::vector<int>& indices)
{
    const SeenChain& c = view.chains[std::size_t(chain)];
    Row row;
    row.chain = chain;
    for (std::size_t j = 0; j < c.balls.size(); ++j) row.items.push_back({c.balls[j].colour, c.balls[j].kind, indices[j], &c.balls[j]});
    for (std::size_t k = 0; k + 1 < row.items.size(); ++k) row.link.push_back(row.items[k + 1].index - row.items[k].index <= kRunGap);
    return row;
}

bool ShotChooser::slidesInAhead(const BoardView& view, const Landing& l)
{
    const SeenChain& chain = view.chains[std::size_t(l.chain)];
    const int count = int(chain.path.size());
    const int i = l.indices[std::size_t(l.hit)];
    const Vec2 target = chain.path[std::size_t(i)];
    const Vec2 q = l.at - l.dir * (kHitDistance - target.distance(l.at));
    const Vec2 behind = chain.path[std::size_t(std::max(i - kSpacing, 0))];
    const Vec2 ahead = chain.path[std::size_t(std::min(i + kSpacing, count - 1))];
    return behind.distance(q) > ahead.distance(q);
}

std::size_t ShotChooser::insertAt(Row& row, int j, bool after, int colour, int kind)
{
    std::vector<Item>& items = row.items;
    std::vector<bool>& link = row.link;
    const int i = items[std::size_t(j)].index;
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
    return s;
}

ShotChooser::Outcome ShotChooser::insertion(const BoardView& view, const Landing& l, int colour, int kind, Row* rest) const
{
    Row row = rowOf(view, l.chain, l.indices);
    const std::size_t s = insertAt(row, l.hit, slidesInAhead(view, l), colour, kind);
    Outcome out = settle(view, row, s, colour);
    out.chain = l.chain;
    out.hit = l.hit;
    if (rest) *rest = std::move(row);
    return out;
}

ShotChooser::Outcome ShotChooser::settle(const BoardView& view, Row& row, std::size_t s, int colour) const
{
    const SeenChain& chain = view.chains[std::size_t(row.chain)];
    std::vector<Item>& items = row.items;
    std::vector<bool>& link = row.link;
    Outcome out;

    // The run around the new ball.
    std::size_t lo = s, hi = s;
    while (hi + 1 < items.size() && link[hi] && items[hi + 1].colour == colour && !stopsRuns(items[hi + 1].kind)) ++hi;
    while (lo > 0 && link[lo - 1] && items[lo - 1].colour == colour && !stopsRuns(items[lo - 1].kind)) --lo;
    out.run = int(hi - lo + 1);
    if (out.run < 3) {
        out.value = out.run == 2 ? -0.2f : -1.0f;
        return out;
    }

    // Clears: the run, then every gap that closes between equal colours and makes three. The row
    // keeps the gap open between the ends of each clear.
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
        const std::size_t from = a > 0 ? a - 1 : a, to = std::min(b + 1, link.size());
        link.erase(link.begin() + long(from), link.begin() + long(to));
        if (a > 0 && a < items.size()) link.insert(link.begin() + long(a - 1), false);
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
    // Ends of one colour pull every part of the chain together.
    if (gap > 0 && gap < items.size() && items[gap - 1].colour == items[gap].colour) closeGaps(row);
    return out;
}

void ShotChooser::closeGaps(Row& row)
{
    int shift = 0;
    for (std::size_t k = 0; k < row.link.size(); ++k) {
        row.items[k + 1].index -= shift;
        if (row.link[k]) continue;
        shift += row.items[k + 1].index - row.items[k].index - kSpacing;
        row.items[k + 1].index = row.items[k].index + kSpacing;
        row.link[k] = true;
    }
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

int ShotChooser::takenBy(const SeenChain& chain, const Landing& l)
{
    // A plain ball that comes down next to a function ball is taken by it, as in the game.
    const std::size_t j = std::size_t(l.hit);
    if (chain.balls[j].kind) return l.hit;
    if (j > 0 && chain.balls[j - 1].kind && chain.balls[j - 1].at.distance(l.at) < kFunctionReach) return int(j - 1);
    if (j + 1 < chain.balls.size() && chain.balls[j + 1].kind && chain.balls[j + 1].at.distance(l.at) < kFunctionReach) return int(j + 1);
    return l.hit;
}

ShotChooser::Outcome ShotChooser::evaluate(const BoardView& view, int colour, int kind, float angle, Row* rest) const
{
    if (kind == kLightningKind) return lightning(view, angle);
    Landing l;
    if (!land(view, angle, l)) {
        Outcome miss;
        miss.value = kind ? -3.0f : -0.5f;  // a wasted power, or only a new colour to hold
        return miss;
    }
    const SeenChain& chain = view.chains[std::size_t(l.chain)];
    if (!kind) l.hit = takenBy(chain, l);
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
    return insertion(view, l, colour, kind, rest);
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
    if (skill_.lookahead > 0) return plan(view, skill_.swaps);
    const SeenShooter& s = view.shooter;
    Choice loaded = bestFor(view, s.loadedColour, s.loadedKind);
    if (!skill_.swaps || (s.nextColour == s.loadedColour && s.nextKind == s.loadedKind)) return loaded;
    Choice next = bestFor(view, s.nextColour, s.nextKind);
    if (next.outcome.value <= loaded.outcome.value + 0.5f) return loaded;
    next.swap = true;
    return next;
}

ShotChooser::Choice ShotChooser::chooseLoaded(const BoardView& view) const
{
    if (skill_.lookahead > 0) return plan(view, false);
    return bestFor(view, view.shooter.loadedColour, view.shooter.loadedKind);
}

ShotChooser::Choice ShotChooser::chooseBehind(const BoardView& view, int chain, int index) const
{
    if (skill_.lookahead > 0) return plan(view, false, chain, index);
    return chooseLoaded(view);
}

float ShotChooser::followUp(const BoardView& view, const Row& row, const Reach& reach, int colour, int kind) const
{
    float best = -0.5f;  // it can always fly off
    const SeenChain& chain = view.chains[std::size_t(row.chain)];
    const std::vector<unsigned char>& sides = reach.sides[std::size_t(row.chain)];
    for (std::size_t k = 0; k < row.items.size(); ++k) {
        const Item& target = row.items[k];
        if (!target.seen || stopsRuns(target.kind)) continue;
        const unsigned char can = sides[std::size_t(target.seen - chain.balls.data())];
        for (int side = 0; side < 2; ++side) {
            if (!(can & (1 << side))) continue;
            Row next = row;
            const std::size_t s = insertAt(next, int(k), side == 1, colour, kind);
            best = std::max(best, settle(view, next, s, colour).value);
        }
    }
    return best;
}

ShotChooser::Choice ShotChooser::plan(const BoardView& view, bool maySwap, int fenceChain, int fenceIndex) const
{
    const std::vector<float> angles = candidates(view);
    // Where a plain shot can slide in now; the second shot is taken to reach the same places.
    Reach reach;
    for (const SeenChain& c : view.chains) reach.sides.emplace_back(c.balls.size(), 0);
    for (float angle : angles) {
        Landing l;
        if (!land(view, angle, l)) continue;
        if (takenBy(view.chains[std::size_t(l.chain)], l) != l.hit) continue;
        reach.sides[std::size_t(l.chain)][std::size_t(l.hit)] |= slidesInAhead(view, l) ? 2 : 1;
    }
    std::vector<Row> still;  // the chains as they stand
    for (std::size_t c = 0; c < view.chains.size(); ++c) {
        std::vector<int> indices;
        for (const SeenBall& b : view.chains[c].balls) indices.push_back(b.index);
        still.push_back(rowOf(view, int(c), indices));
    }
    struct Ball {
        int colour, kind;
    };
    const SeenShooter& s = view.shooter;
    const Ball held[3] = {{s.loadedColour, s.loadedKind}, {s.nextColour, s.nextKind}, {s.thirdColour, s.thirdKind}};
    // The best second shot of a ball on the chains a first shot leaves; a function ball's on the
    // board as it is (worked out once).
    float asItIs[3];
    for (int k = 0; k < 3; ++k) asItIs[k] = held[k].kind ? bestFor(view, held[k].colour, held[k].kind).outcome.value : 0;
    auto second = [&](int k, const Row* changed) {
        const Ball& b = held[k];
        if (b.kind) return asItIs[k];
        float best = -0.5f;
        for (const Row& r : still) best = std::max(best, followUp(view, changed && changed->chain == r.chain ? *changed : r, reach, b.colour, b.kind));
        return best;
    };
    // Every ball is out and none of the colours it holds is on the board: the shooter keeps offering
    // colours the chain has lost (balls pushed back out came in again in new ones). Only a clear of
    // its own colours changes that, so it starts a run of one of them at the rear instead of
    // throwing them away.
    bool locked = skill_.breaksColourLocks && view.allOut;
    for (const SeenChain& c : view.chains)
        for (const SeenBall& b : c.balls)
            for (const Ball& h : held) locked &= b.colour != h.colour;
    Choice best;
    float bestValue = 0;
    bool any = false;
    // Fire the loaded ball (then the waiting one, or the third after a swap), or swap first and fire
    // the waiting ball (then the third, or the loaded one after another swap).
    for (int first = 0; first < (maySwap && skill_.swaps ? 2 : 1); ++first) {
        const Ball& ball = held[first];
        if (first == 1 && ball.colour == held[0].colour && ball.kind == held[0].kind) break;
        const int free = first == 0 ? 1 : 2, swapped = first == 0 ? 2 : 0;
        struct Shot {
            float angle;
            Outcome outcome;
            Row rest;
        };
        std::vector<Shot> shots;
        for (float angle : angles) {
            Shot shot{angle, Outcome(), Row()};
            shot.outcome = evaluate(view, ball.colour, ball.kind, angle, &shot.rest);
            if (fenceChain >= 0) {
                // Lightning and arrows reach too far to be sure of; an insertion must land behind the fence.
                if (ball.kind || shot.outcome.chain < 0) continue;
                if (shot.outcome.chain == fenceChain &&
                    view.chains[std::size_t(fenceChain)].balls[std::size_t(shot.outcome.hit)].index >= fenceIndex)
                    continue;
            }
            if (locked && !ball.kind && shot.outcome.run == 1) {
                const SeenChain& c = view.chains[std::size_t(shot.outcome.chain)];
                shot.outcome.value = -0.3f - 0.2f * float(c.balls[std::size_t(shot.outcome.hit)].index) / float(c.path.size());
            }
            bool seen = false;
            for (Shot& o : shots)
                if (o.outcome.chain == shot.outcome.chain && o.outcome.hit == shot.outcome.hit && o.outcome.cleared == shot.outcome.cleared &&
                    o.outcome.run == shot.outcome.run) {
                    if (shot.outcome.value > o.outcome.value) o = shot;
                    seen = true;
                    break;
                }
            if (!seen) shots.push_back(std::move(shot));
        }
        std::stable_sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.outcome.value > b.outcome.value; });
        if (shots.size() > std::size_t(skill_.planBreadth)) shots.resize(std::size_t(skill_.planBreadth));
        for (const Shot& shot : shots) {
            const Row* changed = shot.rest.chain >= 0 ? &shot.rest : nullptr;
            float next = second(free, changed);
            if (held[swapped].colour || held[swapped].kind) next = std::max(next, second(swapped, changed) - skill_.swapCost);
            const float value = shot.outcome.value + skill_.lookahead * next - (first == 1 ? skill_.swapCost : 0.0f);
            if (!any || value > bestValue) {
                best.angle = shot.angle;
                best.swap = first == 1;
                best.outcome = shot.outcome;
                bestValue = value;
                any = true;
            }
        }
    }
    return best;
}
