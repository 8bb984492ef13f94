/*
 * Swaps the engine's shared log, audio and settings objects over to quiet, temporary ones for the
 * lifetime of a session. An empty folder_ marks that no temporary folder was made, and the later
 * methods test it before touching any file. Between plays, endPlay() clears the stage and
 * freshProfile() clears what was saved.
 */
#include "Classes/autoplay/HeadlessSession.h"

#include "Classes/level/LevelManager.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/UserDefault.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace headless {

namespace {
fs::path settingsFile(const std::string& folder) { return fs::path(folder) / "UserDefault.xml"; }
} // namespace

HeadlessSession::HeadlessSession()
{
    // Read before it is switched off, so the destructor can put the earlier setting back.
    debugLogWas_ = engine::isDebugLogEnabled();
    engine::setLogQuiet(true);
    engine::setDebugLogEnabled(false);
    engine::Audio::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
    std::string pattern = (fs::temp_directory_path() / "marble-headless-XXXXXX").string();
    // mkdtemp writes the final name over the X's in the string's own buffer, so folder_ is
    // assigned only after it succeeds.
    if (!mkdtemp(pattern.data())) return;
    folder_ = pattern;
    std::error_code ec;
    // The error_code form reports a failure in ec instead of throwing.
    fs::create_directories(fs::path(folder_) / "assets", ec);
    // No pictures, sounds or particle files: a play must not depend on what lies beside the program.
    engine::FileUtils::getInstance()->setResourceRoot((fs::path(folder_) / "assets").string());
    engine::UserDefault::getInstance()->setFilePath(settingsFile(folder_).string());
}

HeadlessSession::~HeadlessSession()
{
    engine::Audio::destroyInstance();
    KivUserDefaultManager::purgeKivUserDefaultManager();
    engine::UserDefault::destroyInstance();
    engine::setLogQuiet(false);
    engine::setDebugLogEnabled(debugLogWas_);
    if (folder_.empty()) return;
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

void HeadlessSession::freshProfile()
{
    KivUserDefaultManager::purgeKivUserDefaultManager();
    // The store goes before its file is removed, so anything it might write on the way out is
    // deleted too. The new instance needs its path set again.
    engine::UserDefault::destroyInstance();
    if (folder_.empty()) return;
    std::error_code ec;
    fs::remove(settingsFile(folder_), ec);
    engine::UserDefault::getInstance()->setFilePath(settingsFile(folder_).string());
}

void HeadlessSession::endPlay()
{
    LevelManager::purgeLevelManager();
    engine::Director::getInstance()->reset();
    // An ended level's layer, leaving the stage, sets a fresh level manager up for the next game.
    LevelManager::purgeLevelManager();
    // Drained last, to release what the purges and the reset left in the pool.
    engine::AutoreleasePool::instance().drain();
}

} // namespace headless
