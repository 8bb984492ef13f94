#pragma once
// The window as the last run left it: its size in a window and whether it was fullscreen. Kept in
// the data folder ("window.cfg", lines "name=value"), read at start and written when the run ends,
// so the next start opens the same way. A missing file gives the defaults; a damaged line is
// skipped with a log line, never a failed start.
#include <string>

namespace desktop {

struct WindowSettings {
    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;
    // Sizes outside this range (a monitor since unplugged, a damaged file) fall back to the default.
    static constexpr int kMinSide = 320, kMaxSide = 16384;
    // The smallest window the player can make: half the game's size, where its smallest buttons
    // are still some 60 x 30 pixels.
    static constexpr int kMinWindowWidth = 640, kMinWindowHeight = 360;

    int width = kDefaultWidth;   // the windowed size, kept while fullscreen
    int height = kDefaultHeight;
    bool fullscreen = false;

    bool operator==(const WindowSettings& o) const
    {
        return width == o.width && height == o.height && fullscreen == o.fullscreen;
    }
};

std::string windowSettingsPath(const std::string& dataDir);
WindowSettings loadWindowSettings(const std::string& path);
// False, with a log line, when the file cannot be written.
bool saveWindowSettings(const std::string& path, const WindowSettings& settings);

} // namespace desktop
