#pragma once
// The game on the phone's GL surface: what the activity's GL thread asks of the library through
// GameRenderer's native methods, without JNI in it (JniEntry forwards each call).
//
// The first surfaceCreated makes the OpenGL ES renderer, hands it to the director and starts the
// game (appentry::surfaceCreated runs the start hook); every later one means the GL context was made
// anew, and the same entry point restores the renderer's GL objects. Each display frame advances the
// game by whole animation intervals of real time (a 120 Hz display still plays at the game's pace,
// and a stall is not fast-forwarded) and draws once. Touches arrive in view pixels (origin top-left)
// and are queued for the next update in design units; the back key likewise. All calls come from the
// one GL thread.
#include "engine/backends/GlesRenderer.h"
#include "engine/director/FramePacer.h"

#include <map>
#include <memory>
#include <string>

class PhoneSurface {
public:
    static PhoneSurface& instance();

    // Where the game's files are unpacked and where its settings file goes; before the first surface.
    void setPaths(const std::string& resourceRoot, const std::string& settingsFile);
    // The GL surface exists in a context made now, width x height pixels.
    void surfaceCreated(int width, int height);
    void surfaceChanged(int width, int height);
    // One display frame at `now` seconds of a steady clock. False once the game has ended (the
    // exit dialog's Exit): the settings store is written and the activity then ends the app.
    bool drawFrame(double now);
    // The app left / regained the foreground: the game's background and foreground hooks. A finger
    // down when the app leaves is cancelled, since its release will never come; the settings store
    // is written, since the system may end a background app without notice.
    void enterBackground();
    void enterForeground();

    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void touch(TouchPhase phase, int id, float x, float y);
    void backKey();

    engine::GlesRenderer* renderer() const { return renderer_.get(); }
    // Forgets the renderer and the pace (tests; the process ends otherwise).
    void reset();

private:
    PhoneSurface() = default;
    bool ended();

    std::unique_ptr<engine::GlesRenderer> renderer_;
    engine::FramePacer pacer_;
    double last_ = -1;  // time of the last frame; negative: none yet, or the pace was interrupted
    std::map<int, engine::Vec2> fingers_;  // fingers down: their last place, design units
};
