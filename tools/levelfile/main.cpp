// levelfile: writes the built-in levels out as level files, or checks level files.
//
//   levelfile export DIR        DIR/level-01.level .. DIR/level-90.level, the table's levels
//   levelfile check FILE...     reads each file; prints "FILE: ok" or why it is refused
//
// Exit status 0 when everything was written or every file read, 1 otherwise, 2 for a bad command line.
#include "Classes/track/LevelFile.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: levelfile export DIR | levelfile check FILE...\n");
    return 2;
}

int exportLevels(const std::string& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "levelfile: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (int level = 1; level <= kLevelCount; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "level-%02d.level", level);
        std::string error;
        if (!saveLevelFile((std::filesystem::path(dir) / name).string(), builtInLevelFile(level), error)) {
            std::fprintf(stderr, "levelfile: %s\n", error.c_str());
            return 1;
        }
        engine::AutoreleasePool::instance().drain();  // the sampled path the hole was placed by
    }
    std::printf("%d levels written to %s\n", kLevelCount, dir.c_str());
    return 0;
}

int check(int count, char** files)
{
    int refused = 0;
    for (int i = 0; i < count; ++i) {
        LevelFile level;
        std::string error;
        if (loadLevelFile(files[i], level, error)) {
            std::printf("%s: ok\n", files[i]);
        } else {
            std::printf("%s\n", error.c_str());
            ++refused;
        }
    }
    return refused ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    engine::setLogQuiet(true);
    if (argc == 3 && std::strcmp(argv[1], "export") == 0) return exportLevels(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "check") == 0) return check(argc - 2, argv + 2);
    return usage();
}
