/*
 * Condenses the recorded plays, grouped by level and skill, into figures and prints them as
 * Markdown or CSV. The reports get their figures from summary, which works a cell out again from
 * its plays on each call, so nothing has to be refreshed after plays are added; playsCsv alone
 * lists the plays themselves. Levels come out in ascending order and skills in the order of the
 * skill table, which keeps rows and slash-separated cells aligned across the reports. Win rates
 * are held as fractions from 0 to 1 and become percentages in the Markdown.
 */
#include "tools/difficulty/DifficultyTable.h"

#include "Classes/autoplay/Skill.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

// Takes its own copy because it sorts. An even count averages the middle two, so 2, 4, 10, 20
// gives 7; an empty list gives 0.
double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The format must take exactly one double. Text longer than 31 characters is cut off rather than
// overrunning the buffer.
std::string format(const char* f, double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

} // namespace

// A level and skill that were not played give a summary with no plays instead of an error, so
// callers tell a missing cell from a lost one by its play count.
CellSummary DifficultyTable::summary(int level, const std::string& skill) const
{
    CellSummary s;
    auto it = plays_.find({level, skill});
    if (it == plays_.end()) return s;
    std::vector<double> winSeconds, shots, closest;
    double stars = 0;
    for (const PlayResult& r : it->second) {
        ++s.plays;
        s.wins += r.won;
        s.timeouts += r.timedOut;
        s.faults += !r.fault.empty();
        // Only wins enter the time to win, at 60 frames a second: a win after 5400 frames counts
        // as 90 s. Shots, stars and closest approach take in lost plays too.
        if (r.won) winSeconds.push_back(r.frames / 60.0);
        shots.push_back(r.shots);
        closest.push_back(r.closestBalls);
        stars += r.stars;
    }
    s.winRate = s.plays ? double(s.wins) / s.plays : 0;
    s.medianWinSeconds = median(winSeconds);
    s.medianShots = median(shots);
    s.meanStars = s.plays ? stars / s.plays : 0;
    s.medianClosest = median(closest);
    return s;
}

std::vector<int> DifficultyTable::levels() const
{
    // The set drops the repeats that arise when several skills played the same level, and sorts
    // the numbers.
    std::set<int> out;
    for (const auto& [key, _] : plays_) out.insert(key.first);
    return {out.begin(), out.end()};
}

std::vector<std::string> DifficultyTable::skills() const
{
    // Walking the skill table first fixes the order and lists a name once, at its first matching
    // play. A skill that is not in that table is left out, and so are its cells in the reports
    // built from this list.
    std::vector<std::string> out;
    for (const Skill& s : skillTable())
        for (const auto& [key, _] : plays_)
            if (key.second == s.name) {
                out.push_back(s.name);
                break;
            }
    return out;
}

// Counts plays that carry a fault text, one line for each.
int DifficultyTable::faults() const { return int(faultLines().size()); }

std::vector<std::string> DifficultyTable::faultLines() const
{
    std::vector<std::string> out;
    for (const auto& [key, list] : plays_)
        for (const PlayResult& r : list)
            if (!r.fault.empty())
                out.push_back("level " + std::to_string(r.level) + " skill " + r.skill + " seed " + std::to_string(r.seed) + ": " + r.fault);
    return out;
}

std::string DifficultyTable::markdown(const std::string& header) const
{
    const std::vector<std::string> names = skills();
    std::string joined;
    for (const std::string& n : names) joined += (joined.empty() ? "" : " / ") + n;
    std::string out = header;
    out += "\nEach cell gives the skills in the order " + joined + ".\n\n";
    out += themeSummary(names);
    out += "\n## By level\n\n";
    out += "| level | wins % | median time to win, s | median shots | mean stars | closest to the hole, balls |\n";
    out += "| ---: | :---: | :---: | :---: | :---: | :---: |\n";
    for (int level : levels()) {
        std::string cells[5];
        for (const std::string& n : names) {
            const CellSummary s = summary(level, n);
            // Chosen before any cell grows, so one test serves all five columns: the first skill
            // gets no separator and later ones do, as in "85 / 40".
            const char* sep = cells[0].empty() ? "" : " / ";
            cells[0] += sep + format("%.0f", s.winRate * 100);
            // The median of no wins would print as 0 seconds, so a dash stands for it.
            cells[1] += sep + (s.wins ? format("%.0f", s.medianWinSeconds) : std::string("-"));
            cells[2] += sep + format("%.0f", s.medianShots);
            cells[3] += sep + format("%.1f", s.meanStars);
            cells[4] += sep + format("%.1f", s.medianClosest);
        }
        out += "| " + std::to_string(level);
        for (const std::string& c : cells) out += " | " + c;
        out += " |\n";
    }
    return out;
}

// Themes of ten levels (the bonus levels 41 to 48 on their own): each skill's mean win rate, and the
// first and last level's win rate with the seed noise of their difference (two standard errors).
std::string DifficultyTable::themeSummary(const std::vector<std::string>& names) const
{
    // Without levels the section is left out altogether, heading included.
    const std::vector<int> all = levels();
    if (all.empty()) return "";
    std::string out = "## By theme\n\n| levels | mean wins %";
    for (const std::string& n : names) out += " | " + n + ": first -> last level, wins % (noise)";
    out += " |\n| :---: | :---:";
    for (std::size_t k = 0; k < names.size(); ++k) out += " | :---:";
    out += " |\n";
    for (int first = 1; first <= 41; first += 10) {
        // The groups are 1-10, 11-20, 21-30, 31-40 and 41-48; a level outside them has no row
        // here.
        const int last = first == 41 ? 48 : first + 9;
        std::vector<int> group;
        for (int l : all)
            if (l >= first && l <= last) group.push_back(l);
        if (group.empty()) continue;
        // The label shows the levels actually played: if only 3 to 7 of the first ten were, the
        // row reads 3-7, and its first and last rates are those of 3 and 7.
        out += "| " + std::to_string(group.front()) + "-" + std::to_string(group.back()) + " | ";
        std::string means;
        for (const std::string& n : names) {
            double sum = 0;
            for (int l : group) sum += summary(l, n).winRate;
            means += (means.empty() ? "" : " / ") + format("%.0f", 100 * sum / double(group.size()));
        }
        out += means;
        for (const std::string& n : names) {
            const CellSummary a = summary(group.front(), n), b = summary(group.back(), n);
            // The noise is a fraction, like the rates, and is scaled to points when printed. The
            // lower bound of 1 keeps an unplayed cell from dividing by zero.
            const double noise = 2 * std::sqrt(a.winRate * (1 - a.winRate) / std::max(1, a.plays) +
                                               b.winRate * (1 - b.winRate) / std::max(1, b.plays));
            out += " | " + format("%.0f", 100 * a.winRate) + " -> " + format("%.0f", 100 * b.winRate) + " (" +
                   format("%.0f", 100 * noise) + ")";
        }
        out += " |\n";
    }
    return out;
}

// Two standard errors of the difference between two cells' win rates: the seed noise.
double DifficultyTable::noise(int a, int b, const std::string& skill) const
{
    // The variances of the two independent rates add up. Rates of 0.8 and 0.6 over 50 plays each
    // give 2 * sqrt(0.0032 + 0.0048), about 0.18 or 18 points. A rate of exactly 0 or 1 adds no
    // noise.
    const CellSummary x = summary(a, skill), y = summary(b, skill);
    return 2 * std::sqrt(x.winRate * (1 - x.winRate) / std::max(1, x.plays) + y.winRate * (1 - y.winRate) / std::max(1, y.plays));
}

// The goals the levels' curve is designed to: for the casual player, each group's first level within
// 10 points of the group before's last, no rise beyond the noise from one level to the next inside a
// group, the bonus levels' mean at least 5 points under the fourth theme's; the expert wins every
// play. Each goal is printed with what the table shows.
std::string DifficultyTable::curveGoals() const
{
    const std::vector<int> all = levels();
    // Guards the comparisons below: an unplayed cell would otherwise read as a 0% win rate and
    // distort a goal.
    auto has = [&](int level, const std::string& skill) { return summary(level, skill).plays > 0; };
    auto pct = [&](int level) { return 100 * summary(level, "casual").winRate; };
    const int firsts[] = {1, 11, 21, 31, 41};
    // Must give the same group bounds as themeSummary, so that both sections speak of the same
    // levels.
    auto lastOf = [](int first) { return first == 41 ? 48 : first + 9; };
    std::string out = "| goal | the table | met |\n| --- | --- | :---: |\n";
    auto row = [&](const std::string& goal, const std::string& seen, bool met) {
        out += "| " + goal + " | " + seen + " | " + (met ? "yes" : "**no**") + " |\n";
    };
    // With no casual plays at all, the casual goals get no rows rather than failing ones.
    bool casual = false;
    for (int l : all) casual = casual || has(l, "casual");
    if (casual) {
        for (int k = 1; k < 5; ++k) {
            // Pairs each group's first level with the one just before it: 11 with 10, up to 41
            // with 40.
            const int first = firsts[k], before = lastOf(firsts[k - 1]);
            if (!has(first, "casual") || !has(before, "casual")) continue;
            // The step counts in both directions: going from 62.0 to 51.5 is 10.5 points and fails
            // just as a rise of that size would.
            const double step = pct(first) - pct(before);
            row("casual: level " + std::to_string(first) + " within 10 points of level " + std::to_string(before),
                format("%.1f", pct(before)) + " -> " + format("%.1f", pct(first)), std::fabs(step) <= 10);
        }
        for (int first : firsts) {
            std::string rises;
            bool any = false;
            // Stops one short of the last level, so the final pair of the first group is 9 -> 10;
            // the step 10 -> 11 belongs to the goal above.
            for (int l = first; l < lastOf(first); ++l) {
                if (!has(l, "casual") || !has(l + 1, "casual")) continue;
                // Remembers that at least one neighbouring pair was measured; otherwise an empty
                // list of rises would pass as a met goal.
                any = true;
                // Both figures are in points, hence the factor 100 on the noise. Falls give a
                // negative rise and are not listed.
                const double rise = pct(l + 1) - pct(l), n = 100 * noise(l, l + 1, "casual");
                if (rise > n)
                    rises += (rises.empty() ? "" : ", ") + std::to_string(l) + " -> " + std::to_string(l + 1) + " +" +
                             format("%.1f", rise) + " (noise " + format("%.1f", n) + ")";
            }
            if (any)
                row("casual: no rise beyond the noise inside levels " + std::to_string(first) + "-" +
                        std::to_string(lastOf(first)),
                    rises.empty() ? "none" : rises, rises.empty());
        }
        // Each level counts once in its group's mean, however many plays it has. The goal needs
        // levels from both groups; with a mean of 60 for 31-40, a bonus mean of 55 just meets it.
        double four = 0, bonus = 0;
        int nFour = 0, nBonus = 0;
        for (int l : all) {
            if (!has(l, "casual")) continue;
            if (l >= 31 && l <= 40) four += pct(l), ++nFour;
            if (l >= 41 && l <= 48) bonus += pct(l), ++nBonus;
        }
        if (nFour && nBonus)
            row("casual: levels 41-48 mean at least 5 points under levels 31-40",
                format("%.1f", bonus / nBonus) + " vs " + format("%.1f", four / nFour), bonus / nBonus <= four / nFour - 5);
    }
    std::string lost;
    bool expert = false;
    for (int l : all) {
        if (!has(l, "expert")) continue;
        expert = true;
        const CellSummary s = summary(l, "expert");
        // Compares whole counts instead of the rounded rate, so a single lost play is enough to
        // list the level.
        if (s.wins < s.plays) lost += (lost.empty() ? "" : ", ") + std::to_string(l) + " (" + format("%.1f", 100 * s.winRate) + ")";
    }
    if (expert) row("expert: wins every play of every level", lost.empty() ? "all won" : "lost on " + lost, lost.empty());
    return out;
}

// One row for each pairing of a listed level and skill, even an unplayed one, which shows 0 plays.
// The win rate stays a fraction here, such as 0.850.
std::string DifficultyTable::csv() const
{
    std::string out = "level,skill,plays,wins,win_rate,median_win_seconds,median_shots,mean_stars,median_closest_balls,timeouts,faults\n";
    for (int level : levels())
        for (const std::string& n : skills()) {
            const CellSummary s = summary(level, n);
            out += std::to_string(level) + "," + n + "," + std::to_string(s.plays) + "," + std::to_string(s.wins) + "," +
                   format("%.3f", s.winRate) + "," + format("%.1f", s.medianWinSeconds) + "," + format("%.1f", s.medianShots) +
                   "," + format("%.2f", s.meanStars) + "," + format("%.2f", s.medianClosest) + "," +
                   std::to_string(s.timeouts) + "," + std::to_string(s.faults) + "\n";
        }
    return out;
}

// One row for each single play, leaving out pairings without plays.
std::string DifficultyTable::playsCsv() const
{
    std::string out = "level,skill,seed,won,timed_out,seconds,shots,score,stars,closest_balls,fault\n";
    for (int level : levels())
        for (const std::string& n : skills()) {
            auto it = plays_.find({level, n});
            if (it == plays_.end()) continue;
            // Sorts a copy by seed, which leaves the stored order alone and makes the rows
            // independent of the order in which plays were added, as long as seeds differ within a
            // cell.
            std::vector<PlayResult> plays = it->second;
            std::sort(plays.begin(), plays.end(), [](const PlayResult& a, const PlayResult& b) { return a.seed < b.seed; });
            for (const PlayResult& r : plays)
                out += std::to_string(level) + "," + n + "," + std::to_string(r.seed) + "," + std::to_string(int(r.won)) + "," +
                       std::to_string(int(r.timedOut)) + "," + format("%.1f", r.frames / 60.0) + "," + std::to_string(r.shots) + "," +
                       std::to_string(r.score) + "," + std::to_string(r.stars) + "," + format("%.2f", r.closestBalls) + "," +
                       (r.fault.empty() ? "" : "\"" + r.fault + "\"") + "\n";
        }
    return out;
}
