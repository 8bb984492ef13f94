#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/QuitSignals.h"
#include "engine/director/Director.h"
#include "engine/base/Log.h"
#include "engine/resources/UserDefault.h"
#include "engine/backends/SdlRenderer.h"
#include "engine/backends/SdlScreenshot.h"
#include "engine/render/UnchangedFrameFilter.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace desktop {

using engine::Director;
using engine::log;

namespace {
constexpr int kStartWidth = 1280, kStartHeight = 720;
constexpr const char* kTitle = "Marble Chain";
constexpr const char* kReplayTitle = "Marble Chain - watching a replay (Escape ends it)";

int driverIndex(const char* name)
{
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

double nowSeconds()
{
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}
} // namespace

DesktopApp::DesktopApp(Options options)
    : options_(std::move(options)), input_(Director::getInstance()),
      pacer_(Director::getInstance()->getAnimationInterval())
{
}

DesktopApp::~DesktopApp()
{
    Director* director = Director::getInstance();
    // Scenes go first, while the renderer that holds their textures' copies still exists.
    director->reset();
    director->setRenderer(nullptr);
    director->setPlatformPolicy(std::nullopt);  // the window's fit goes with the window
    filter_.reset();
    renderer_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    input_.closeGamepads();
    if (padsUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopApp::initVideo()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        // SDL falls back to drawing offscreen by itself when there is no display; say so, or a
        // player sees a program that runs and shows nothing.
        const char* driver = SDL_GetCurrentVideoDriver();
        unthrottled_ = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (options_.screenshot.empty() && unthrottled_)
            log("desktop: no display found, drawing with SDL's %s video driver: nothing is shown "
                "(start it from a desktop session, under xvfb-run, or with --screenshot)",
                driver);
        return videoUp_ = true;
    }
    // A screenshot needs no screen: without a display, draw offscreen.
    if (!options_.screenshot.empty() && !std::getenv("SDL_VIDEODRIVER")) {
        log("desktop: no display (%s), using the offscreen video driver", SDL_GetError());
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return videoUp_ = true;
    }
    log("desktop: cannot start SDL video: %s", SDL_GetError());
    return false;
}

bool DesktopApp::init()
{
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (!initVideo()) return false;
    const bool screenshot = !options_.screenshot.empty();
    // Gamepads plugged in now are announced as added once the loop polls; later ones as they come.
    if (!screenshot) {
        padsUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!padsUp_) log("desktop: no gamepad support: %s", SDL_GetError());
    }
    // A screenshot is always the 1280 x 720 picture; a played window opens as the last run left it.
    if (!screenshot && !options_.dataDir.empty()) windowSettings_ = loadWindowSettings(windowSettingsPath(options_.dataDir));
    if (options_.screen != Options::Screen::Remembered) windowSettings_.fullscreen = options_.screen == Options::Screen::Fullscreen;
    if (screenshot) windowSettings_ = WindowSettings{};
    // A high-density screen gets a drawing surface of its own pixels (a page: CSS size times the
    // device pixel ratio); the game is still told the window's size in pointer units.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (screenshot ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (windowSettings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = windowSettings_.width, h = windowSettings_.height;
    // Asking for GL up front spares SDL re-creating the window for the GL renderer.
    // Everything is drawn in order, flat: a depth buffer would only take a window's worth of memory.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    const char* title = watching() ? kReplayTitle : kTitle;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags | SDL_WINDOW_OPENGL);
    if (!window_) window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        log("desktop: cannot open a window: %s", SDL_GetError());
        return false;
    }
    if (!screenshot) SDL_SetWindowMinimumSize(window_, WindowSettings::kMinWindowWidth, WindowSettings::kMinWindowHeight);
    if (!createRenderer()) return false;
    input_.setWatchOnly(watching());
    if (screenshot) {
        target_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kStartWidth, kStartHeight);
        if (!target_ || SDL_SetRenderTarget(sdlRenderer_, target_) != 0) {
            log("desktop: no offscreen target (%s), reading the window instead", SDL_GetError());
            if (target_) SDL_DestroyTexture(target_);
            target_ = nullptr;
        }
        input_.setHooksEnabled(false);
    }
    Director* director = Director::getInstance();
    // The picture keeps its 16:9 shape in any window (black bars), unless --stretch asks for the
    // phone's stretch over the whole window.
    director->setPlatformPolicy(options_.stretch ? engine::ResolutionPolicy::ExactFit : engine::ResolutionPolicy::ShowAll);
    renderer_ = std::make_unique<engine::SdlRenderer>(sdlRenderer_, director->getWinSize());
    director->setRenderer(renderer_.get());
    syncFrameSize();
    return true;
}

bool DesktopApp::createRenderer()
{
    std::vector<std::string> order = {"opengl", "opengles2", "software"};
    // SDL_RENDER_DRIVER=name puts that renderer first (to try the fallback, or a GL flavour).
    if (const char* wanted = std::getenv("SDL_RENDER_DRIVER"); wanted && wanted[0]) order.insert(order.begin(), wanted);
    for (const std::string& driver : order) {
        const char* name = driver.c_str();
        int index = driverIndex(name);
        if (index < 0) continue;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, name);
        sdlRenderer_ = SDL_CreateRenderer(window_, index, 0);
        if (sdlRenderer_) {
            rendererName_ = name;
            if (rendererName_ == "software") log("desktop: drawing with the software renderer (slow)");
            else engine::debugLog("desktop: drawing with the %s renderer", name);
            return true;
        }
        log("desktop: renderer \"%s\" failed: %s", name, SDL_GetError());
    }
    log("desktop: no SDL renderer could be created");
    return false;
}

bool DesktopApp::recreateRenderer()
{
    if (!window_ || target_) return false;
    log("desktop: the drawing context was lost and is back; making the renderer anew");
    Director* director = Director::getInstance();
    const bool filtered = filter_ != nullptr;
    director->setRenderer(nullptr);
    // The old device's copies go with the old renderer; the pictures are read again when drawn.
    renderer_->reloadDeviceObjects();
    filter_.reset();
    renderer_.reset();
    SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
    if (!createRenderer()) return false;
    renderer_ = std::make_unique<engine::SdlRenderer>(sdlRenderer_, director->getWinSize());
    director->setRenderer(renderer_.get());
    if (filtered) skipUnchangedFrames();
    surfaceRecreated();
    return true;
}

void DesktopApp::skipUnchangedFrames()
{
    if (!renderer_ || filter_) return;
    filter_ = std::make_unique<engine::UnchangedFrameFilter>(renderer_.get());
    Director::getInstance()->setRenderer(filter_.get());
}

void DesktopApp::syncFrameSize()
{
    int w = 0, h = 0;
    surfaceSize(&w, &h);
    Director::getInstance()->setFrameSize(float(w), float(h));
}

void DesktopApp::surfaceSize(int* width, int* height) const
{
    *width = kStartWidth;
    *height = kStartHeight;
    // Mouse positions come in window coordinates, so that is the surface size the game is told.
    if (window_ && !target_) SDL_GetWindowSize(window_, width, height);
}

void DesktopApp::surfaceRecreated()
{
    log("desktop: the render device was reset; restoring textures");
    int w = 0, h = 0;
    surfaceSize(&w, &h);
    if (input_.hooks().surfaceCreated) input_.hooks().surfaceCreated(w, h);
    else Director::getInstance()->reloadDeviceObjects();
    syncFrameSize();
}

void DesktopApp::toggleFullscreen()
{
    const bool full = isFullscreen();
    if (!full) rememberWindowedSize();
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        log("desktop: fullscreen toggle failed: %s", SDL_GetError());
    // Back in a window, its size is set again: with no window manager the window never became the
    // screen's size while SDL took it for that, and the picture and the clicks would stay off
    // until the next resize.
    if (full) SDL_SetWindowSize(window_, windowSettings_.width, windowSettings_.height);
    syncFrameSize();
}

bool DesktopApp::isFullscreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP); }

void DesktopApp::keepMinimumSize()
{
    // Window managers keep to the minimum size SDL asks for; without one, the window is put back.
    if (!window_ || target_ || isFullscreen()) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w >= WindowSettings::kMinWindowWidth && h >= WindowSettings::kMinWindowHeight) return;
    SDL_SetWindowSize(window_, std::max(w, WindowSettings::kMinWindowWidth), std::max(h, WindowSettings::kMinWindowHeight));
    syncFrameSize();
}

void DesktopApp::rememberWindowedSize()
{
    // Only a window's own size is worth keeping: a fullscreen one is the screen's, a maximised one
    // would reopen as a window the size of the screen.
    if (!window_ || target_ || isFullscreen() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w >= WindowSettings::kMinSide && h >= WindowSettings::kMinSide && w <= WindowSettings::kMaxSide && h <= WindowSettings::kMaxSide)
        windowSettings_.width = w, windowSettings_.height = h;
}

bool DesktopApp::saveWindowSettings()
{
    // A replay being watched leaves the data folder as it found it.
    if (target_ || !window_ || options_.dataDir.empty() || watching()) return false;
    rememberWindowedSize();
    windowSettings_.fullscreen = isFullscreen();
    return desktop::saveWindowSettings(windowSettingsPath(options_.dataDir), windowSettings_);
}

bool DesktopApp::stepFrames(int steps)
{
    Director* director = Director::getInstance();
    const float dt = float(director->getAnimationInterval());
    // Catch-up steps only advance the game; the frame that will be shown is drawn once, after them.
    for (int i = 0; i < steps && !director->isEnded() && !director->isEnding(); ++i, ++stepped_) director->update(dt);
    return !director->isEnded() && drawFrame();
}

bool DesktopApp::drawFrame()
{
    Director* director = Director::getInstance();
    renderer_->setDesignSize(director->getWinSize());
    renderer_->setResolutionPolicy(director->getResolutionPolicy());
    director->draw();
    return !filter_ || filter_->sentLastFrame();
}

void DesktopApp::present()
{
    SDL_RenderPresent(sdlRenderer_);
    if (unthrottled_) {
        // Presenting offscreen never waits for the frame to be drawn: the GL driver would queue
        // frame after frame, its memory growing with them. Reading one pixel waits for this one.
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(sdlRenderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }
    // The cold-start benchmark waits for this line (with MARBLE_DEBUG_LOG=1).
    if (++presented_ == 1) engine::debugLog("desktop: first frame presented");
}

int DesktopApp::runScreenshot()
{
    stepFrames(options_.frames);
    if (!engine::writeRenderPng(sdlRenderer_, options_.screenshot)) return 1;
    return 0;
}

int DesktopApp::run()
{
    if (!sdlRenderer_) return 1;
    if (!options_.screenshot.empty()) return runScreenshot();
    for (;;) {
        switch (runPass(nowSeconds())) {
        case Pass::Ended: return 0;
        case Pass::Waiting: std::this_thread::sleep_for(std::chrono::duration<double>(secondsToNextStep())); break;
        case Pass::Idle: SDL_WaitEventTimeout(nullptr, 100); break;
        case Pass::Drawn:
        case Pass::Unchanged: break;
        }
    }
}

DesktopApp::Pass DesktopApp::runPass(double now)
{
    Director* director = Director::getInstance();
    // However the run ends (the game's Exit, the window closed, a signal), the progress is on disk first,
    // and the window's size and mode for the next start.
    auto ended = [this, director] {
        // An end asked for in the last frame is carried out now, after that frame was shown.
        if (director->isEnding()) director->update(0);
        engine::UserDefault::getInstance()->flush();
        saveWindowSettings();
        return Pass::Ended;
    };
    if (!sdlRenderer_ || director->isEnded() || director->isEnding()) return ended();
    bool quit = false;
    bool redraw = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (input_.handle(e)) {
        case InputMapper::Action::Quit: quit = true; break;
        case InputMapper::Action::ToggleFullscreen: toggleFullscreen(); break;
        case InputMapper::Action::Redraw: redraw = true; keepMinimumSize(); rememberWindowedSize(); break;
        case InputMapper::Action::DeviceReset: surfaceRecreated(); redraw = true; break;
        case InputMapper::Action::None: break;
        }
    }
    if (quit || quitSignal() || director->isEnded()) return ended();
    // A resized or re-exposed output has lost the picture it showed.
    if (redraw && filter_) filter_->invalidate();
    if (pacer_.interval() != director->getAnimationInterval()) pacer_ = engine::FramePacer(director->getAnimationInterval());

    if (!director->isAnimating()) {
        // Paused by the background hook: keep the last picture up; the clock restarts on return.
        director->update(0);
        if (redraw && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) && drawFrame()) present();
        pacer_.reset();
        lastPass_ = -1;
        return Pass::Idle;
    }
    const double elapsed = lastPass_ < 0 ? 0 : now - lastPass_;
    lastPass_ = now;
    // The first picture goes up at once; the pace starts from there.
    int steps = presented_ == 0 ? 1 : pacer_.advance(elapsed);
    if (steps == 0) return Pass::Waiting;
    // --frames counts the game's frames, as headless: catch-up steps are frames too, so the run
    // stops after the frame asked for however many pictures were shown on the way.
    if (options_.frames > 0) steps = std::min(steps, options_.frames - int(stepped_));
    const bool drawn = stepFrames(steps);
    if (director->isEnded()) return ended();
    if (!drawn) return Pass::Unchanged;
    present();
    if (options_.frames > 0 && stepped_ >= unsigned(options_.frames)) return ended();
    return Pass::Drawn;
}

} // namespace desktop
