/*
 * Keeps the window's size and fullscreen flag in a text file of name=value lines. Loading starts
 * from the defaults and replaces a field only when its line parses, so a damaged line costs that
 * one setting. Saving writes a neighbouring file, then renames it over the real one.
 */
#include "platform/desktop/WindowSettings.h"
#include "engine/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace desktop {

namespace {
bool parseSide(const std::string& text, int& out)
{
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a stale error would reject a good
    // number.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // "800" passes; "800px" stops at the p and "200" is under 320, so both leave out unchanged.
    if (text.empty() || errno || *end || v < WindowSettings::kMinSide || v > WindowSettings::kMaxSide) return false;
    out = int(v);
    return true;
}
} // namespace

std::string windowSettingsPath(const std::string& dataDir) { return dataDir + "/window.cfg"; }

WindowSettings loadWindowSettings(const std::string& path)
{
    WindowSettings s;
    std::ifstream in(path);
    if (!in) return s;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        const std::string name = line.substr(0, eq), value = eq == std::string::npos ? "" : line.substr(eq + 1);
        bool ok = eq != std::string::npos;
        // A repeated name overwrites the earlier value, unless the later one fails to parse.
        if (ok && name == "width") ok = parseSide(value, s.width);
        else if (ok && name == "height") ok = parseSide(value, s.height);
        else if (ok && name == "fullscreen") {
            ok = value == "0" || value == "1";
            if (ok) s.fullscreen = value == "1";
        } else ok = false;
        if (!ok) engine::log("desktop: %s:%d: \"%s\" ignored", path.c_str(), lineNo, line.c_str());
    }
    return s;
}

bool saveWindowSettings(const std::string& path, const WindowSettings& s)
{
    // Written beside and moved over, so a crash mid-write never leaves half a file.
    const std::string partial = path + ".partial";
    {
        // The inner block closes this stream before the rename.
        std::ofstream out(partial, std::ios::trunc);
        out << "# The window of the last run; delete this file to start at 1280 x 720 in a window.\n"
            << "width=" << s.width << "\nheight=" << s.height << "\nfullscreen=" << (s.fullscreen ? 1 : 0) << "\n";
        // Flushing makes a failed open or a full disk show while the old file is still untouched.
        if (!out.flush()) {
            engine::log("desktop: cannot write %s", partial.c_str());
            return false;
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        engine::log("desktop: cannot write %s", path.c_str());
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

} // namespace desktop
