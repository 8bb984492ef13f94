#pragma once
// Runs scenes one frame at a time, in two parts that only ever run downwards: update(dt) advances
// the game (the input queued since the last frame, ticks and actions, a pending scene change, the
// autorelease pool) and draw() visits the running scene into the renderer. step(dt) is both, for
// headless callers. Nothing here reads the wall clock; the desktop loop paces real frames, updates
// by the animation interval (several times to catch up after a stall) and draws once per shown
// frame.
#include "engine/base/Geometry.h"
#include "engine/input/InputQueue.h"
#include "engine/nodes/MenuFocus.h"
#include "engine/render/Viewport.h"
#include "engine/stage/Stage.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class GLView;
class Renderer;
class Scene;

class Director {
public:
    static Director* getInstance();

    // The stage's (Stage::get()), which nodes reach without the director.
    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actions_; }
    TouchDispatcher* getTouchDispatcher() { return touch_; }
    KeypadDispatcher* getKeypadDispatcher() { return keypad_; }
    // Where the platform puts touches and keys; dispatched at the start of the next update.
    InputQueue* getInputQueue() { return &input_; }
    // The keyboard focus over the running scene's buttons. Arrows and Accept (or Fire) that no
    // key-input layer used move and press it; a press is a tap at the focused button's centre with
    // touch id kFocusTouchId, queued for the next frame. A finger or mouse press hides the ring.
    MenuFocus* getMenuFocus() { return &focus_; }
    // The target the shown focus ring is on (a screen steps its own focusable controls with the
    // arrows), or null when the ring is hidden or on nothing.
    Node* focusedTarget();
    static constexpr int kFocusTouchId = 1000;

    // --- scenes -------------------------------------------------------------------------------
    // The first scene; applied at the next step.
    void runWithScene(Scene* scene);
    // Replaces the running scene (the old one leaves and is cleaned up when the new one starts).
    void replaceScene(Scene* scene);
    // Puts a scene over the running one, which stays on the stack without running.
    void pushScene(Scene* scene);
    // Returns to the scene below the top; ends the director when none is left.
    void popScene();
    Scene* getRunningScene() const { return running_; }
    Scene* getNextScene() const { return next_; }
    std::size_t sceneStackSize() const { return stack_.size(); }

    // One frame of dt seconds: update, then draw, unless the frame does not run (animation stopped,
    // or an end() pending).
    void step(float dt);
    // Advances the game by dt seconds (scaled by the time scale): dispatches the queued input, then
    // runs actions and ticks. While the animation is stopped only the autorelease pool is drained
    // (input keeps waiting); a pending end() tears everything down here.
    void update(float dt);
    // Visits the running scene into the renderer: the picture of the last update. Draws while the
    // animation is stopped too (a window that needs repainting); nothing without a renderer.
    void draw();

    // --- configuration ------------------------------------------------------------------------
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }  // not owned; null draws nothing
    Renderer* getRenderer() const { return renderer_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }  // default 1/60
    double getAnimationInterval() const { return interval_; }
    // Game time per real time (1 = normal): every frame's dt is scaled here, once, before the
    // scheduler and the actions see it.
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    // The animation loop switch used by the background and foreground hooks.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Ends the run: the running scene leaves, everything is released at the next step.
    void end();
    bool isEnded() const { return ended_; }
    // end() was called and the next update will carry it out: a host that owns the loop stops here,
    // with the frame that asked for the end as its last picture.
    bool isEnding() const { return pendingEnd_ && !ended_; }
    // Updates run so far, counting the one in progress: the number of the current frame.
    unsigned getTotalFrames() const { return frames_; }
    // True from the start of an update (frame getTotalFrames()) to its end: what happens now belongs
    // to that frame, not to the next one.
    bool isUpdating() const { return updating_; }

    // The surface the director draws on; null until the start hook attaches it.
    void setOpenGLView(GLView* view) { view_ = view; }
    GLView* getOpenGLView() const { return view_; }
    // Drops everything the renderer keeps on the device (textures), so it is rebuilt from the CPU-side
    // copies: used when the drawing context was lost and made again.
    void reloadDeviceObjects();

    // --- screen geometry ----------------------------------------------------------------------
    // Window size in pixels.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frame_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The platform's own fit, over the game's policy (the desktop keeps the picture's shape in any
    // window unless told to stretch); nothing: the game's.
    void setPlatformPolicy(std::optional<ResolutionPolicy> policy) { platformPolicy_ = policy; }
    // The policy in force: the platform's when set, else the game's.
    ResolutionPolicy getResolutionPolicy() const { return platformPolicy_ ? *platformPolicy_ : policy_; }
    // The design area's rectangle on the frame (window pixels, origin top-left).
    Rect getViewport() const { return designViewport(design_, frame_, getResolutionPolicy()); }
    // Design size (1280 x 720 once set).
    Size getWinSize() const { return design_; }
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
    // Window pixel (origin top-left, y down) to design units (origin bottom-left, y up), through the
    // viewport: a point in the bars beside it lies outside 0..width x 0..height.
    Vec2 convertToGL(const Vec2& windowPoint) const;
    // Design units back to window pixels.
    Vec2 convertToUI(const Vec2& designPoint) const;

    // Called by a transition scene when it has run its course.
    void finishTransition(Scene* transition, Scene* incoming, Scene* outgoing);
    bool isInTransition() const;

    // Tears everything down (scenes, ticks, actions, pending objects and input) and restores defaults;
    // for tests and for process exit. The renderer and the input listener stay.
    void reset();

private:
    Director();
    void applyNextScene();

    Stage& stage_ = *Stage::get();
    Scheduler& scheduler_ = *stage_.getScheduler();
    ActionManager& actions_ = *stage_.getActionManager();
    TouchDispatcher* touch_ = stage_.getTouchDispatcher();
    KeypadDispatcher* keypad_ = stage_.getKeypadDispatcher();
    InputQueue input_;
    bool updating_ = false;
    MenuFocus focus_;
    bool focusControl(Control control);
    Rect designRect() const { return Rect(0, 0, design_.width, design_.height); }
    Renderer* renderer_ = nullptr;
    GLView* view_ = nullptr;
    std::vector<Scene*> stack_;  // retained
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    bool nextIsPush_ = false;
    bool ended_ = false;
    bool pendingEnd_ = false;
    bool animating_ = true;
    bool displayStats_ = false;
    double interval_ = 1.0 / 60.0;
    float timeScale_ = 1;
    unsigned frames_ = 0;
    Size frame_{1280, 720};
    Size design_{1280, 720};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    std::optional<ResolutionPolicy> platformPolicy_;
};

} // namespace engine
