#pragma once
// One rule of the layering: files in some folders must not include headers of some kinds.
#include "layout/IncludeScan.h"

#include <string>
#include <vector>

namespace layout {

// An include a rule lets pass for now: the including file and what it names.
struct AllowedInclude {
    std::string file, target;
};

struct LayerRule {
    std::string what;                  // the rule in words, shown with every breach
    std::vector<std::string> from;     // folders whose files it covers ("engine/")
    std::vector<std::string> except;   // folders inside those that it leaves out ("engine/backends/")
    // What those files must not include: a folder ("Classes/"), a header by name ("jni.h"), or
    // "SDL" for every SDL header (<SDL.h>, <SDL2/SDL_mixer.h>, ...).
    std::vector<std::string> banned;
};

bool isSdlHeader(const std::string& name);

// The includes that break `rule` and are not in `allowed`, as "file:line: text (rule)" lines.
std::vector<std::string> breaches(const std::vector<Include>& includes, const LayerRule& rule,
                                  const std::vector<AllowedInclude>& allowed = {});

} // namespace layout
