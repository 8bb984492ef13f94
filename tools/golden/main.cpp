// Records the golden plays anew: for each play of DIR/plays.txt the computer player of its skill
// plays its level headless with its seed, the play is written as DIR/NAME.replay, played back
// headless, and the end it came to goes into the list. Run it when a rule of the game changed on
// purpose, then look at what moved (git diff) before committing.
#include "Classes/autoplay/ComputerPlayer.h"
#include "Classes/base/Random.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/level/LevelManager.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/replay/GoldenPlays.h"
#include "Classes/replay/ReplayRecorder.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/shooting/Shooter.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/FileAccess.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/UserDefault.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kPowerKinds = ArrowBall - PauseBall + 1;

void notePowers(const LevelManager& lm, std::set<int>& seen)
{
    auto note = [&](const Ball* b) {
        if (Ball::isFunctionBall(b)) seen.insert(b->functionType);
    };
    if (lm.chains)
        for (DLinkList* c : *lm.chains)
            if (c->head)
                for (MyNode* n = c->head->next; n; n = n->next) note(n->ball);
    if (lm.shooter) note(lm.shooter->currentBall);
}

// The computer player's play of `play`, recorded; `powers` gets the power-up kinds that were on the
// chain or loaded in the shooter.
Replay record(const GoldenPlay& play, const Skill& skill, std::set<int>& powers)
{
    engine::Director* director = engine::Director::getInstance();
    LevelManager::purgeLevelManager();
    director->reset();
    KivUserDefaultManager::purgeKivUserDefaultManager();
    sharedKivUserDefaultManager()->soundEffectOn = false;
    ReplayRecorder recorder(play.skill);
    recorder.attach(*director);
    setNextLevelSeed(play.seed);
    engine::Scene* scene = GameLayer::sceneForLevel(play.level);
    engine::RefPtr<GameLayer> layer(static_cast<GameLayer*>(scene->getChildren()[0]));
    director->runWithScene(scene);
    ComputerPlayer player(skill, play.seed);
    const float dt = float(director->getAnimationInterval());
    while (!layer->isLevelOver() && recorder.current().frames < play.limit) {
        LevelManager* lm = LevelManager::sharedLevelManager();
        notePowers(*lm, powers);
        player.step(*lm, dt);
        director->step(dt);
    }
    const Replay made = recorder.current();
    recorder.detach();
    layer = nullptr;
    LevelManager::purgeLevelManager();
    director->reset();
    return made;
}

// The list of plays is read as a replay is, within the replay size cap; `error` says why not.
bool readText(const std::string& path, std::string& text, std::string& error)
{
    return engine::readFile(path, engine::FileKind::Replay, text, error) == engine::ReadStatus::Ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: golden-record DIR   (DIR/plays.txt lists the plays; tests/golden)\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::string listPath = dir + "/plays.txt";
    std::string text, error;
    std::vector<GoldenPlay> plays;
    if (!readText(listPath, text, error) || !readGoldenPlays(text, plays, error)) {
        std::fprintf(stderr, "golden-record: %s: %s\n", listPath.c_str(), error.empty() ? "cannot read" : error.c_str());
        return 2;
    }
    engine::setLogQuiet(true);
    engine::setDebugLogEnabled(false);
    engine::Audio::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
    // A won level writes the profile: into a folder of its own, gone afterwards.
    char tmpl[] = "/tmp/golden-record-XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("golden-record: mkdtemp");
        return 1;
    }
    engine::UserDefault::getInstance()->setFilePath(std::string(tmpl) + "/UserDefault.xml");
    // No pictures or sounds, as in every build's check of the plays: the rules must not need them.
    engine::FileUtils::getInstance()->setResourceRoot(tmpl);

    int failed = 0;
    std::set<int> allPowers;
    bool won = false, lost = false;
    for (GoldenPlay& play : plays) {
        const Skill* skill = skillByName(play.skill);
        if (!skill) {
            std::fprintf(stderr, "golden-record: %s: no skill \"%s\"\n", play.name.c_str(), play.skill.c_str());
            ++failed;
            continue;
        }
        std::set<int> powers;
        const Replay made = record(play, *skill, powers);
        const std::string path = dir + "/" + play.name + ".replay";
        if (!made.save(path, error)) {
            std::fprintf(stderr, "golden-record: %s: %s\n", path.c_str(), error.c_str());
            ++failed;
            continue;
        }
        play.end = playReplayHeadless(made, play.limit);
        play.recorded = true;
        const bool same = play.end.result == made.result && play.end.score == made.score && play.end.frames == made.frames;
        if (!same) {
            std::fprintf(stderr, "golden-record: %s does not replay to its own end (recorded %d points at frame %u)\n",
                         play.name.c_str(), made.score, made.frames);
            ++failed;
        }
        won |= play.end.result == Replay::Result::Won;
        lost |= play.end.result == Replay::Result::Lost;
        allPowers.insert(powers.begin(), powers.end());
        std::string kinds;
        for (int k : powers) kinds += " " + std::to_string(k);
        std::printf("%s  (power-ups in play:%s)\n", play.toLine().c_str(), kinds.empty() ? " none" : kinds.c_str());
    }
    std::filesystem::remove_all(tmpl);

    // The list keeps its comments and order; only the ends change.
    std::istringstream lines(text);
    std::ostringstream rewritten;
    std::string line;
    std::size_t next = 0;
    while (std::getline(lines, line)) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#' || next >= plays.size()) rewritten << line << '\n';
        else rewritten << plays[next++].toLine() << '\n';
    }
    if (!engine::writeFileDurably(listPath, rewritten.str(), error)) {
        std::fprintf(stderr, "golden-record: %s\n", error.c_str());
        return 1;
    }
    // The set is meant to hold a won and a lost play and every power-up kind: say what it lacks.
    if (!won) std::fprintf(stderr, "golden-record: no play is won: change a seed or a skill\n");
    if (!lost) std::fprintf(stderr, "golden-record: no play is lost: change a seed or a skill\n");
    for (int k = PauseBall; k <= ArrowBall; ++k)
        if (!allPowers.count(k)) std::fprintf(stderr, "golden-record: no play has power-up kind %d in play\n", k);
    const bool covered = won && lost && int(allPowers.size()) == kPowerKinds;
    return failed ? 1 : covered ? 0 : 3;
}
