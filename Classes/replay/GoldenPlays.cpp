/*
 * Turns the golden list into GoldenPlay records line by line, writes a record back as such a line,
 * and plays a record's replay file headless to compare the end it reaches with the one on record.
 */
#include "Classes/replay/GoldenPlays.h"

#include <sstream>

std::string GoldenPlay::toLine() const
{
    std::ostringstream line;
    line << name << ' ' << level << ' ' << skill << ' ' << seed << ' ' << limit << " :";
    if (recorded) line << ' ' << end.toText();
    return line.str();
}

bool readGoldenPlays(const std::string& text, std::vector<GoldenPlay>& out, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // The second test is reached only when the line holds a non-blank, so its index into the
        // line is valid.
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
        const std::size_t colon = line.find(':');
        std::istringstream head(line.substr(0, colon));
        GoldenPlay play;
        std::string more;
        // A sixth word before the colon also makes the line bad.
        if (colon == std::string::npos || !(head >> play.name >> play.level >> play.skill >> play.seed >> play.limit) ||
            (head >> more)) {
            // Plays read from earlier lines stay in out.
            error = "line " + std::to_string(number) + ": not NAME LEVEL SKILL SEED LIMIT : END";
            return false;
        }
        const std::string tail = line.substr(colon + 1);
        play.recorded = tail.find_first_not_of(" \t\r") != std::string::npos;
        if (play.recorded && !ReplayEnd::fromText(tail, play.end)) {
            error = "line " + std::to_string(number) + ": the end is not RESULT SCORE FRAMES STATE";
            return false;
        }
        out.push_back(play);
    }
    return true;
}

bool checkGoldenPlay(const GoldenPlay& play, const std::string& dir, ReplayEnd& actual, std::string& error)
{
    Replay replay;
    if (!Replay::load(dir + "/" + play.name + ".replay", replay, error)) return false;
    actual = playReplayHeadless(replay, play.limit);
    // A play with no recorded end gives false, yet actual is filled, so error stays unset in that
    // case.
    return play.recorded && actual == play.end;
}
