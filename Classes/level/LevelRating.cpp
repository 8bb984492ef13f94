/*
 * Fixes the list of plays that make up a rating, turns each play's outcome into a line of text and
 * back, and tallies those lines into win counts. Workers take their plays from ratingShare and
 * report with ratingLine; RatingTally parses each line and checks it against the same list, so
 * both sides must be built with the same play counts. The casual win rate then gives a place on
 * the built-in curve. Finished counts are packed into one stored integer, from which the place is
 * computed afresh on reading.
 */
#include "Classes/level/LevelRating.h"

#include "engine/resources/UserDefault.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

RatingStarter& starter()
{
    // Built on first call, so a starter can be set even while other files' statics are still being
    // initialised.
    static RatingStarter s;
    return s;
}

} // namespace

const std::vector<RatingPlay>& ratingPlays()
{
    static const std::vector<RatingPlay> plays = [] {
        std::vector<RatingPlay> p;
        for (int s = 1; s <= kRatingCasualPlays; ++s) p.push_back({"casual", unsigned(s)});
        for (int s = 1; s <= kRatingExpertPlays; ++s) p.push_back({"expert", unsigned(s)});
        return p;
    }();
    return plays;
}

std::vector<RatingPlay> ratingShare(int part, int parts)
{
    std::vector<RatingPlay> share;
    if (parts < 1 || part < 0 || part >= parts) return share;
    const auto& all = ratingPlays();
    // With 40 plays and 3 parts, part 0 takes indices 0, 3, ... 39 (14 plays) and the others 13
    // each; the shares never overlap.
    for (std::size_t i = std::size_t(part); i < all.size(); i += std::size_t(parts)) share.push_back(all[i]);
    return share;
}

std::string ratingLine(const RatingPlay& play, bool won)
{
    return "play " + play.skill + " " + std::to_string(play.seed) + (won ? " won" : " lost");
}

bool parseRatingLine(const std::string& line, RatingPlay& play, bool& won)
{
    std::istringstream in(line);
    std::string word, skill, outcome, rest;
    long long seed = 0;
    // Reading one more word must fail, so a line with trailing text is rejected.
    if (!(in >> word >> skill >> seed >> outcome) || (in >> rest) || word != "play") return false;
    if ((skill != "casual" && skill != "expert") || seed < 1 || seed > 1000000) return false;
    if (outcome != "won" && outcome != "lost") return false;
    // The outputs are written only after every check, so a rejected line leaves them untouched.
    play = {skill, unsigned(seed)};
    won = outcome == "won";
    return true;
}

const std::vector<CurveLevel>& builtInCurve()
{
    // Written by the build from the difficulty table's page: one source for the page and the game.
    static const std::vector<CurveLevel> curve = {
#include "CasualCurve.inc"
    };
    return curve;
}

int curvePlace(double casualWinRate, const std::vector<CurveLevel>& curve)
{
    // Whole percents are compared, as the curve stores them: 13 wins of 32 is 40.6, which counts
    // as 41.
    const int percent = int(std::lround(std::clamp(casualWinRate, 0.0, 1.0) * 100));
    for (const CurveLevel& c : curve)
        if (c.casualWinPercent <= percent) return c.level;
    return 0;
}

bool RatingTally::add(const std::string& line)
{
    RatingPlay play;
    bool won = false;
    if (!parseRatingLine(line, play, won)) return false;
    const auto& all = ratingPlays();
    if (std::find(all.begin(), all.end(), play) == all.end()) return false;
    // A repeated play is refused even with a different outcome: the first result stands.
    if (std::find(done_.begin(), done_.end(), play) != done_.end()) return false;
    done_.push_back(play);
    const bool casual = play.skill == "casual";
    (casual ? counts_.casualPlays : counts_.expertPlays) += 1;
    if (won) (casual ? counts_.casualWins : counts_.expertWins) += 1;
    return true;
}

LevelRatingResult RatingTally::result() const
{
    LevelRatingResult r = counts_;
    r.asHardAs = curvePlace(r.casualWinRate());
    return r;
}

namespace {
// One number a level: the four counts, a byte each (a rating's plays are far fewer than 256).
std::string ratingKey(const std::string& levelKey) { return "levelRating_" + levelKey; }
} // namespace

void keepRating(const std::string& levelKey, const LevelRatingResult& r)
{
    if (levelKey.empty()) return;
    const auto byte = [](int v) { return std::clamp(v, 0, 255); };
    // 16 of 32 casual and 2 of 8 expert wins pack to 0x08022010. keptRating must unpack in this
    // same order.
    const int packed = byte(r.casualWins) | byte(r.casualPlays) << 8 | byte(r.expertWins) << 16 | byte(r.expertPlays) << 24;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(ratingKey(levelKey), packed);
    store->flush();
}

bool keptRating(const std::string& levelKey, LevelRatingResult& r)
{
    if (levelKey.empty()) return false;
    const int packed = engine::UserDefault::getInstance()->getIntegerForKey(ratingKey(levelKey), 0);
    LevelRatingResult k;
    k.casualWins = packed & 0xff;
    k.casualPlays = packed >> 8 & 0xff;
    k.expertWins = packed >> 16 & 0xff;
    k.expertPlays = packed >> 24 & 0x7f;
    // An absent key reads as 0, so zero casual plays also means nothing was kept.
    if (k.casualPlays == 0 || k.casualWins > k.casualPlays || k.expertWins > k.expertPlays) return false;
    k.asHardAs = curvePlace(k.casualWinRate());
    r = k;
    return true;
}

void setRatingStarter(RatingStarter s) { starter() = std::move(s); }

std::unique_ptr<RatingRun> startRating(const LevelFile& level, std::string& why)
{
    if (!starter()) {
        why = "this platform cannot rate a level";
        return nullptr;
    }
    std::unique_ptr<RatingRun> run = starter()(level, why);
    // A reason given by the starter is kept; this one only fills a blank.
    if (!run && why.empty()) why = "the rating did not start";
    return run;
}
