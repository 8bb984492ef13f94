#pragma once
// What the editor opens. Try it remembers the level it starts with its undo history (and the file its
// draft is kept in), so that the result screens can offer going back to the editor while that level
// is in play, and the editor reopens on it where it left off, its steps still to undo (in memory
// only: a restart opens the kept file without them). Otherwise the editor opens the draft it kept last (its file's name is in the
// settings, so it is found again after a restart), or the level chosen to be edited from My levels.
#include "Classes/level/LevelDraft.h"

#include <string>

namespace editordraft {

struct Tried {
    LevelDraft draft;
    std::string file;  // the draft's file in the levels folder; empty when it could not be kept
};

// Try it is about to play the level of `draft`.
void rememberTried(const LevelDraft& draft, const std::string& file);
// The level Try it started while it is the one in play (the file level, by its key), else null.
const Tried* triedInPlay();
void forgetTried();

// The file in the levels folder the editor opens next; empty for none (a blank level).
std::string nextFile();
// The editor keeps its draft in `file` from now on.
void rememberDraft(const std::string& file);
// Opens the editor on `file` of the levels folder (a level chosen on My levels). False when a
// change of screen is already under way.
bool editInEditor(const std::string& file, float fadeSeconds);

} // namespace editordraft
