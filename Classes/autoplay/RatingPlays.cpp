/*
 * Sets the level up once, then runs the plays in list order, reporting each before the next
 * begins.
 */
#include "Classes/autoplay/RatingPlays.h"

#include "Classes/autoplay/HeadlessPlay.h"
#include "Classes/autoplay/Skill.h"
#include "Classes/track/LevelCatalogue.h"

void playRatingPlays(const LevelFile& level, const std::vector<RatingPlay>& plays,
                     const std::function<bool(const std::string& line)>& played)
{
    playLevelFileAsFileLevel(level);
    for (const RatingPlay& play : plays) {
        const Skill* skill = skillByName(play.skill);
        // A skipped play hands on no line, so there can be fewer lines than plays.
        if (!skill) continue;  // not a play of a rating
        const PlayResult r = playLevelHeadless(kFileLevel, *skill, play.seed, kRatingFrameLimit);
        if (!played(ratingLine(play, r.won))) return;
    }
}
