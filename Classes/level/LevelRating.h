#pragma once
// How hard a player's level is, told by the computer player: the casual skill plays it over a few
// dozen seeds and the expert over a few, each play a line of text from whoever runs them (worker
// processes on the desktop, since the level manager is one per process). The casual win rate is
// placed on the built-in curve: the casual win rates of the level table at Normal, compiled in from
// the difficulty table's own page at build time.
#include "Classes/track/LevelFile.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct RatingPlay {
    std::string skill;  // "casual" or "expert"
    unsigned seed = 0;
    bool operator==(const RatingPlay& o) const { return skill == o.skill && seed == o.seed; }
};

constexpr int kRatingCasualPlays = 32;
constexpr int kRatingExpertPlays = 8;
// Every play of one rating: the casual seeds 1..32, then the expert seeds 1..8.
const std::vector<RatingPlay>& ratingPlays();
// The plays that worker `part` of `parts` (0-based) plays: every parts-th one, so each worker has
// some of both skills and they all end at about the same time.
std::vector<RatingPlay> ratingShare(int part, int parts);

// A play's line, "play casual 7 won" (or "lost"), and back; false for any other line.
std::string ratingLine(const RatingPlay& play, bool won);
bool parseRatingLine(const std::string& line, RatingPlay& play, bool& won);

// A level table row's place on the curve.
struct CurveLevel {
    int level;
    int casualWinPercent;
};
// The built-in curve: every level of the difficulty table's Normal section, in level order.
const std::vector<CurveLevel>& builtInCurve();
// The level a casual win rate (0..1) is as hard as on `curve`: the first level whose casual win
// rate is at or below it, so that a level is placed where the curve comes down to it. 0 when the
// rate is below every level's (harder than them all); the first level when above every one.
int curvePlace(double casualWinRate, const std::vector<CurveLevel>& curve = builtInCurve());

struct LevelRatingResult {
    int casualPlays = 0, casualWins = 0;
    int expertPlays = 0, expertWins = 0;
    double casualWinRate() const { return casualPlays ? double(casualWins) / casualPlays : 0; }
    // Every expert play has been lost: no skill of the computer player wins this level.
    bool expertCannotWin() const { return expertPlays > 0 && expertWins == 0; }
    int asHardAs = 0;  // curvePlace of the casual win rate; 0: harder than every built-in level
};

// A finished rating kept with the player's settings under the level's key (levelFileKey), so that a
// list of levels can show it after a restart; the place on the curve is worked out again on reading.
void keepRating(const std::string& levelKey, const LevelRatingResult& rating);
// The kept rating of the level with that key; false when there is none (or it makes no sense).
bool keptRating(const std::string& levelKey, LevelRatingResult& rating);

// The lines of one rating gathered as they come, in whatever order.
class RatingTally {
public:
    // True when `line` is a play of the rating not counted yet; other lines change nothing.
    bool add(const std::string& line);
    int playsDone() const { return int(done_.size()); }
    int playsWanted() const { return int(ratingPlays().size()); }
    bool complete() const { return playsDone() == playsWanted(); }
    float progress() const { return float(playsDone()) / float(playsWanted()); }  // 0..1
    LevelRatingResult result() const;

private:
    std::vector<RatingPlay> done_;
    LevelRatingResult counts_;
};

// A rating running somewhere else, as the host runs it. Dropping it cancels it.
class RatingRun {
public:
    virtual ~RatingRun() = default;
    // The lines that came since the last call, without waiting; false once every worker has ended
    // (after its last lines have been handed on).
    virtual bool poll(std::vector<std::string>& lines) = 0;
    // Stops every worker at once and waits for them: no process outlives it.
    virtual void cancel() = 0;
};

// How the host starts a rating of `level`: null, with the reason in `why`, when it cannot.
using RatingStarter = std::function<std::unique_ptr<RatingRun>(const LevelFile& level, std::string& why)>;
// Set by the platform at start; none is set where ratings cannot run.
void setRatingStarter(RatingStarter starter);
// A rating of `level`, or null with the reason (the platform has no starter, or it refused).
std::unique_ptr<RatingRun> startRating(const LevelFile& level, std::string& why);
