#include "Classes/scenes/EditorDraft.h"

#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/SceneFlow.h"

#include "engine/resources/UserDefault.h"

#include <optional>

namespace editordraft {

namespace {
constexpr const char* kDraftKey = "editorDraft";

std::optional<Tried>& tried()
{
    static std::optional<Tried> t;
    return t;
}
} // namespace

void rememberTried(const LevelDraft& draft, const std::string& file)
{
    tried() = Tried{draft, file};
    // A drag under way when the level was started ends there, as one step to undo.
    if (tried()->draft.dragging()) tried()->draft.endDrag();
}

const Tried* triedInPlay()
{
    const std::optional<Tried>& t = tried();
    // Another level from a file played since (from My levels, the command line) is not the editor's.
    if (!t || sharedKivUserDefaultManager()->currentLevel != kFileLevel || playingLevelFileKey() != levelFileKey(t->draft.level()))
        return nullptr;
    return &*t;
}

void forgetTried() { tried().reset(); }

std::string nextFile() { return engine::UserDefault::getInstance()->getStringForKey(kDraftKey); }

void rememberDraft(const std::string& file)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->getStringForKey(kDraftKey) == file) return;
    store->setStringForKey(kDraftKey, file);
    store->flush();
}

bool editInEditor(const std::string& file, float fadeSeconds)
{
    if (SceneFlow::isChanging()) return false;
    rememberDraft(file);
    forgetTried();
    return SceneFlow::go(Screen::Editor, fadeSeconds);
}

} // namespace editordraft
