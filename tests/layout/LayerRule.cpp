#include "layout/LayerRule.h"

#include <algorithm>
#include <regex>

namespace layout {

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool under(const std::string& path, const std::vector<std::string>& folders)
{
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& f) { return startsWith(path, f); });
}

bool bans(const std::string& banned, const std::string& target)
{
    if (banned == "SDL") return isSdlHeader(target);
    if (!banned.empty() && banned.back() == '/') return startsWith(target, banned);
    return target == banned;
}

} // namespace

bool isSdlHeader(const std::string& name)
{
    static const std::regex sdl(R"(^(SDL2/)?SDL[A-Za-z0-9_]*\.h$)");
    return std::regex_match(name, sdl);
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
