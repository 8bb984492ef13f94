/*
 * Checks scanned includes against one layering rule. An include is a breach when its file lies
 * under a covered folder and no excepted one, its target matches a banned entry, and no allowance
 * names exactly that file and target. Folders match as plain prefixes, so their entries need the
 * closing slash.
 */
#include "layout/LayerRule.h"

#include <algorithm>
#include <cctype>

namespace layout {

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool under(const std::string& path, const std::vector<std::string>& folders)
{
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& f) { return startsWith(path, f); });
}

// The form of the entry picks the test: the word "SDL", a folder ending in '/', or else an exact
// name.
bool bans(const std::string& banned, const std::string& target)
{
    if (banned == "SDL") return isSdlHeader(target);
    if (!banned.empty() && banned.back() == '/') return startsWith(target, banned);
    return target == banned;
}

} // namespace

bool isSdlHeader(const std::string& name)
{
    // SDL.h, SDL_mixer.h, ..., also under SDL2/.
    const std::string base = startsWith(name, "SDL2/") ? name.substr(5) : name;
    // Five characters is the length of "SDL.h", the shortest name that passes; the check also
    // keeps the lengths below from going under zero.
    if (!startsWith(base, "SDL") || base.size() < 5 || base.compare(base.size() - 2, 2, ".h") != 0) return false;
    // "SDL_mixer.h" gives "_mixer"; "SDL.h" gives "", which passes.
    const std::string middle = base.substr(3, base.size() - 5);
    return std::all_of(middle.begin(), middle.end(), [](char c) { return std::isalnum((unsigned char)c) || c == '_'; });
}

std::vector<std::string> breaches(const std::vector<Include>& includes, const LayerRule& rule,
                                  const std::vector<AllowedInclude>& allowed)
{
    std::vector<std::string> out;
    for (const Include& inc : includes) {
        if (!under(inc.file, rule.from) || under(inc.file, rule.except)) continue;
        const bool banned = std::any_of(rule.banned.begin(), rule.banned.end(),
                                        [&](const std::string& b) { return bans(b, inc.target); });
        if (!banned) continue;
        const bool excused = std::any_of(allowed.begin(), allowed.end(), [&](const AllowedInclude& a) {
            return a.file == inc.file && a.target == inc.target;
        });
        if (!excused) out.push_back(where(inc) + "  (" + rule.what + ")");
    }
    return out;
}

} // namespace layout
