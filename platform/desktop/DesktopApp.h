#pragma once
// The desktop host: an SDL2 window (1280 x 720 at start, resizable, F11 toggles fullscreen), a GL
// renderer (opengl, else opengles2; software as the last resort), input mapping and the frame loop.
//
// The loop paces real frames at the director's animation interval and updates the director by
// exactly that interval (a few catch-up updates at most after a stall), then draws once. A screenshot
// run (--screenshot) updates --frames times without pacing, draws the last frame into an offscreen
// target, writes it as PNG and ends.
#include "engine/director/FramePacer.h"
#include "platform/desktop/InputMapper.h"
#include "platform/desktop/Options.h"
#include "platform/desktop/WindowSettings.h"

#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace engine {
class SdlRenderer;
class UnchangedFrameFilter;
}

namespace desktop {

class DesktopApp {
public:
    explicit DesktopApp(Options options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // SDL, window and renderer. False, with a log line, when there is no way to show anything.
    bool init();
    // Runs until the director ends, the window closes or --frames are done. Returns the exit code.
    int run();

    // What one pass of the loop did.
    enum class Pass {
        Drawn,   // the due updates ran and a frame went up
        Unchanged, // the due updates ran, but the picture was the one already shown: nothing drawn
        Waiting, // no update was due yet: secondsToNextStep() tells how long
        Idle,    // the game is in the background: only an event brings it back
        Ended,   // the director ended, the window closed or --frames are done (the store is flushed)
    };
    // One pass of the loop at real time `now` (seconds, any steady clock): the queued events, then
    // the updates that are due, then one picture. run() is these passes with sleeps between them;
    // a browser page, which must never block, makes one pass per animation callback.
    Pass runPass(double now);
    double secondsToNextStep() const { return pacer_.untilNextStep(); }
    // From now on a frame the same as the last one shown is neither drawn nor presented (Unchanged):
    // a paused level or a menu at rest costs no drawing. For a host whose output keeps its picture
    // between presents (a page's canvas).
    void skipUnchangedFrames();

    // Installed by the application; called from the event loop.
    void setHooks(AppHooks hooks) { input_.setHooks(std::move(hooks)); }
    // The drawing context was lost and is back (a page's WebGL context): the SDL renderer is made
    // anew on it and every texture is read again, as after a device reset. False, with a log line,
    // when no renderer can be made.
    bool recreateRenderer();
    // The host says the program went to (or came back from) the background outside SDL's events.
    void setBackground(bool background) { background ? input_.enterBackground() : input_.enterForeground(); }
    const Options& options() const { return options_; }
    // A replay is being watched (--replay): the player's input does not reach the game, the back
    // key ends the run, the title says so and nothing is stored.
    bool watching() const { return !options_.replay.empty(); }
    // "opengl", "opengles2" or "software" once init succeeded.
    const std::string& rendererName() const { return rendererName_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return sdlRenderer_; }
    engine::SdlRenderer* renderer() const { return renderer_.get(); }
    unsigned presentedFrames() const { return presented_; }
    unsigned steppedFrames() const { return stepped_; }  // game frames run, shown or caught up
    // The drawing surface's size as the game sees it: the window's size in the units mouse events
    // use, or the offscreen target's size in a screenshot run.
    void surfaceSize(int* width, int* height) const;
    // The window's mode and size as they will be remembered (F11, resizing; the options at start).
    const WindowSettings& windowSettings() const { return windowSettings_; }
    bool isFullscreen() const;
    void toggleFullscreen();
    // Writes them to the data folder (done when run() ends); false for a screenshot run or a replay.
    bool saveWindowSettings();

private:
    bool initVideo();
    bool createRenderer();
    int runScreenshot();
    bool stepFrames(int steps);
    bool drawFrame();
    void present();
    void rememberWindowedSize();
    void keepMinimumSize();
    void syncFrameSize();
    void surfaceRecreated();

    Options options_;
    InputMapper input_;
    engine::FramePacer pacer_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* target_ = nullptr;  // screenshot runs draw here instead of the window
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::unique_ptr<engine::UnchangedFrameFilter> filter_;  // between the director and renderer_, when on
    std::string rendererName_;
    unsigned presented_ = 0;
    unsigned stepped_ = 0;  // game frames run
    double lastPass_ = -1; // time of the last pass; negative while the clock is stopped
    bool videoUp_ = false;
    bool padsUp_ = false;
    WindowSettings windowSettings_;
    bool unthrottled_ = false;  // offscreen or dummy video: presenting never waits for the driver
};

} // namespace desktop
