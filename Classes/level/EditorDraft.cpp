#include "Classes/level/EditorDraft.h"

#include "Classes/profile/KivUserDefaultManager.h"

#include <optional>

namespace editordraft {

namespace {
std::optional<Tried>& tried()
{
    static std::optional<Tried> t;
    return t;
}
} // namespace

void rememberTried(const LevelFile& level, const std::string& file) { tried() = Tried{level, file}; }

const Tried* triedInPlay()
{
    const std::optional<Tried>& t = tried();
    // Another level from a file played since (from My levels, the command line) is not the editor's.
    if (!t || sharedKivUserDefaultManager()->currentLevel != kFileLevel || playingLevelFileKey() != levelFileKey(t->level))
        return nullptr;
    return &*t;
}

void forgetTried() { tried().reset(); }

} // namespace editordraft
