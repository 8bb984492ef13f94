#pragma once
// The way between the screens. Every screen is built through this table of factories, so a screen
// names the screen it leads to, never its class: the screens do not include each other, and the
// fade of every change is decided in one call.
//
// The application registers the factories once at start; tests register only what they exercise.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
} // namespace engine

enum class Screen { Welcome, Help, ThemeSelect, LevelSelect, Game, LevelWon, LevelFailed, Options, Records, Editor, Count };

// What a screen's scene is built with: the result screens take the score (and the won one the
// stars and the level won), help takes its page, options whether it was pushed over a paused level
// (its way back then pops it instead of going to the welcome menu).
struct ScreenArgs {
    int score = 0;
    int stars = 0;
    int page = 0;
    int level = 0;
    bool overPlay = false;
    std::string levelFile{};  // the editor: a level of the player's to edit, its file's name in the levels folder
};

using ScreenFactory = engine::Scene* (*)(const ScreenArgs&);

namespace SceneFlow {
// Sets (or, with null, clears) the factory of a screen.
void setFactory(Screen screen, ScreenFactory factory);
// What to do once a scene of the screen that the flow started is drawn alone, the one it replaced no
// longer drawn (a fade's halfway frame, or at once): let go of what only the screens before drew.
// Null: nothing. Cleared with the factories.
using ScreenShown = void (*)();
void setOnShown(Screen screen, ScreenShown onShown);
void clearFactories();
// A new scene of the screen, or null (with a log line) when it has no factory or its build failed.
engine::Scene* build(Screen screen, const ScreenArgs& args = {});
// Replaces the running scene by a new scene of the screen inside a fade to black of fadeSeconds
// (0: at once, without a transition; the first scene of the program is run this way). While a
// fade is under way a further change is refused, so a second press of a button during the fade
// starts nothing. Returns whether the change was started.
bool go(Screen screen, float fadeSeconds, const ScreenArgs& args = {});
// As go, but the new scene is pushed over the running one, which stays on the scene stack.
bool push(Screen screen, float fadeSeconds, const ScreenArgs& args = {});
// True while a scene change started here (or any fade) is still running, or waits for its files.
bool isChanging();

// The files a screen reads as it is built and first drawn, for a host that fetches files when first
// needed (a page). Null: none to wait for. Cleared with the factories.
using ScreenFiles = std::vector<std::string> (*)(const ScreenArgs&);
void setFiles(Screen screen, ScreenFiles files);
// The host's word on files: the share (0..1) of them that are there, the rest fetched from now on.
// With a gate, a change whose screen's files are not all there waits over the running scene with a
// loading bar, polling the gate every frame, and goes on once they are. Null (the default): every
// file is always there. Cleared with the factories.
using FileGate = std::function<float(const std::vector<std::string>& files)>;
void setFileGate(FileGate gate);
bool hasFileGate();
// Runs `then` once all of `files` are there: at once when they are (or there is no gate), else on
// the first frame the gate says so, asking it every frame meanwhile (which fetches them). One wait
// at a time: a new call replaces the one before, as does clearing the factories.
void whenFilesThere(const std::vector<std::string>& files, std::function<void()> then);
} // namespace SceneFlow
