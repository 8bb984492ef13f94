// The browser's rating worker: the game's plays alone (no window, no sound), built as a program of
// its own that the page starts in Web Workers, each with its own copy of the game's singletons, as
// the desktop starts processes. The page posts it the level file's text and its share of the plays
// (rating-worker.js); each play's line goes back to the page as it ends. Under node it takes the
// same from its command line and prints the lines, for the tests.
#include "Classes/autoplay/HeadlessSession.h"
#include "Classes/autoplay/RatingPlays.h"
#include "Classes/level/LevelRating.h"

#include <emscripten.h>

#include <string>

extern "C" EMSCRIPTEN_KEEPALIVE int marbleRate(const char* levelText, int part, int parts)
{
    LevelFile level;
    std::string why;
    if (!readLevelFile(levelText ? levelText : "", level, why)) {
        EM_ASM({ Module.ratingRefused(UTF8ToString($0)); }, why.c_str());
        return 1;
    }
    headless::HeadlessSession session;
    playRatingPlays(level, ratingShare(part, parts), [](const std::string& line) {
        EM_ASM({ Module.ratingLine(UTF8ToString($0)); }, line.c_str());
        return true;
    });
    return 0;
}

int main() { return 0; }
