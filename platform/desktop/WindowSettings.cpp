/*
 * Keeps the window's size and fullscreen flag as name=value text. Loading starts from the defaults
 * and overwrites a field only when its line passes the checks, so a missing, refused or partly
 * damaged file still gives usable settings. Saving writes the same three names that loading
 * accepts.
 */
#include "platform/desktop/WindowSettings.h"
#include "engine/base/FileAccess.h"
#include "engine/base/Log.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace desktop {

namespace {
// The number must reach the end of the text: "800" passes, "800px" and the too small "200" do not.
// On failure out is untouched, so the caller keeps its earlier value.
bool parseSide(const std::string& text, int& out)
{
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it; a leftover error would refuse a good
    // number.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || errno || *end || v < WindowSettings::kMinSide || v > WindowSettings::kMaxSide) return false;
    out = int(v);
    return true;
}
} // namespace

std::string windowSettingsPath(const std::string& dataDir) { return dataDir + "/window.cfg"; }

WindowSettings loadWindowSettings(const std::string& path)
{
    WindowSettings s;
    std::string text, why;
    switch (engine::readFile(path, engine::FileKind::WindowSettings, text, why)) {
    case engine::ReadStatus::Missing: return s;
    case engine::ReadStatus::Refused:
        engine::log("desktop: window settings not read, starting at the default size: %s", why.c_str());
        return s;
    case engine::ReadStatus::Ok: break;
    }
    std::istringstream in(text);
    std::string line;
    int lineNo = 0, ignored = 0;
    constexpr int kLinesReported = 5;  // a file of garbage says so in a few lines, not thousands
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        const std::string name = line.substr(0, eq), value = eq == std::string::npos ? "" : line.substr(eq + 1);
        bool ok = eq != std::string::npos;
        if (ok && name == "width") ok = parseSide(value, s.width);
        else if (ok && name == "height") ok = parseSide(value, s.height);
        else if (ok && name == "fullscreen") {
            // Anything but 0 or 1, such as "true", counts as a damaged line.
            ok = value == "0" || value == "1";
            if (ok) s.fullscreen = value == "1";
        } else ok = false;
        // Bad lines are counted past the limit too: 8 of them give five messages and then "3 more
        // lines ignored".
        if (!ok && ++ignored <= kLinesReported)
            engine::log("desktop: %s:%d: \"%s\" ignored", path.c_str(), lineNo, line.c_str());
    }
    if (ignored > kLinesReported)
        engine::log("desktop: %s: %d more lines ignored", path.c_str(), ignored - kLinesReported);
    return s;
}

bool saveWindowSettings(const std::string& path, const WindowSettings& s)
{
    std::ostringstream out;
    // Loading skips this line because of its leading #.
    out << "# The window of the last run; delete this file to start at 1280 x 720 in a window.\n"
        << "width=" << s.width << "\nheight=" << s.height << "\nfullscreen=" << (s.fullscreen ? 1 : 0) << "\n";
    std::string error;
    if (!engine::writeFileDurably(path, out.str(), error)) {
        engine::log("desktop: window settings not kept: %s", error.c_str());
        return false;
    }
    return true;
}

} // namespace desktop
