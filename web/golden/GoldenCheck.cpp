// Plays the golden plays (DIR/plays.txt, DIR/NAME.replay) in WebAssembly and says, per play, whether
// it came to its recorded end. Exit status 0 when all did, 1 when one did not, 2 when the list
// cannot be read.
#include "Classes/level/LevelManager.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/replay/GoldenPlays.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/UserDefault.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: golden-check DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::ifstream in(dir + "/plays.txt");
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<GoldenPlay> plays;
    std::string error;
    if (!in || !readGoldenPlays(text.str(), plays, error) || plays.empty()) {
        std::fprintf(stderr, "golden-check: %s/plays.txt: %s\n", dir.c_str(), error.empty() ? "cannot read it" : error.c_str());
        return 2;
    }
    engine::setLogQuiet(true);
    engine::Audio::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
    // No pictures or sounds, and a won level's profile in a folder of its own, as in the other builds.
    char tmpl[] = "/tmp/golden-check-XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("golden-check: mkdtemp");
        return 2;
    }
    const std::string settings = std::string(tmpl) + "/UserDefault.xml";
    engine::FileUtils::getInstance()->setResourceRoot(tmpl);
    engine::UserDefault::getInstance()->setFilePath(settings);

    int differ = 0;
    for (const GoldenPlay& play : plays) {
        ReplayEnd actual;
        const bool same = checkGoldenPlay(play, dir, actual, error);
        if (!error.empty()) {
            std::printf("golden play %s: %s\n", play.name.c_str(), error.c_str());
            ++differ;
        } else if (same) {
            std::printf("golden play %s: %s, as recorded\n", play.name.c_str(), actual.toText().c_str());
        } else {
            std::printf("golden play %s (browser build) came to\n    %s\nrecorded as\n    %s\n", play.name.c_str(),
                        actual.toText().c_str(), play.recorded ? play.end.toText().c_str() : "(nothing)");
            ++differ;
        }
        error.clear();
    }
    LevelManager::purgeLevelManager();
    KivUserDefaultManager::purgeKivUserDefaultManager();
    engine::UserDefault::destroyInstance();
    std::remove(settings.c_str());
    rmdir(tmpl);
    if (differ)
        std::printf("If a rule of the game changed on purpose, record the plays again with tools/golden/record.sh, "
                    "look at git diff tests/golden and commit it.\n");
    return differ ? 1 : 0;
}
