#include "fuzz/FuzzTargets.h"

#include "Classes/host/KivUtility.h"
#include "Classes/level/LevelManager.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/replay/Replay.h"
#include "Classes/replay/ReplayPlayer.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/track/LevelFile.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/PList.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/UserDefault.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// Aborting, rather than returning an error, stops the process at the failing input, which both
// libFuzzer and the test program report as a failure.
[[noreturn]] void broken(const char* property)
{
    std::fprintf(stderr, "fuzz: property broken: %s\n", property);
    std::abort();
}
// Unlike assert, this stays active when NDEBUG is defined. The condition's source text becomes the
// message.
#define FUZZ_CHECK(condition) ((condition) ? void(0) : broken(#condition))

// One folder per process, made once, as the resource root; the log stays quiet. The path is never
// destroyed: the exit handler that removes the folder runs after static objects are gone.
const fs::path& workDir()
{
    static const fs::path* dir = [] {
        engine::setLogQuiet(true);
        auto* d = new fs::path(fs::temp_directory_path() / ("marble-fuzz-" + std::to_string(::getpid())));
        fs::create_directories(*d);
        engine::FileUtils::getInstance()->setResourceRoot(d->string());
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(workDir(), ignored);
        });
        return d;
    }();
    return *dir;
}

void writeFile(const fs::path& path, const uint8_t* data, std::size_t size)
{
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the code under test opens the file. Truncation keeps the tail of a longer earlier input out
    // of a shorter one.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), long(size));
}

// A file that can't be opened reads as an empty string.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int plist(const uint8_t* data, std::size_t size)
{
    engine::setLogQuiet(true);
    // The parsed tree is dropped: malformed input may be refused, and only a crash or a sanitizer
    // report counts as failure.
    engine::PList::parse(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}

// Every frame the sheet names is drawn through the headless renderer: a frame whose numbers got
// past the reader reaches the sprite's geometry, and every quad drawn has finite corners.
int spriteSheet(const uint8_t* data, std::size_t size)
{
    const fs::path& dir = workDir();
    if (!fs::exists(dir / "tex.png")) {
        std::vector<uint8_t> rgba(64 * 64 * 4, 200);
        engine::Image picture;
        picture.initWithPixels(64, 64, rgba);
        picture.saveToPNG((dir / "tex.png").string());
    }
    writeFile(dir / "sheet.plist", data, size);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("sheet.plist", "tex.png");
    const auto root = engine::PList::parse(std::string(reinterpret_cast<const char*>(data), size));
    const engine::PListValue* frames = root && root->isDict() ? root->find("frames") : nullptr;
    if (frames && frames->isDict()) {
        engine::RecordingRenderer renderer;
        for (const auto& entry : frames->dict()) {
            engine::SpriteFrame* frame = cache->spriteFrameByName(entry.first);
            if (!frame) continue;
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
            if (!sprite) continue;
            renderer.beginFrame();
            sprite->visit(renderer, engine::AffineTransform::identity());
            for (const engine::QuadCommand& quad : renderer.quads) {
                engine::Vec2 corners[4];
                quad.corners(corners);
                for (const engine::Vec2& c : corners) FUZZ_CHECK(std::isfinite(c.x) && std::isfinite(c.y));
            }
        }
    }
    cache->removeSpriteFrames();
    engine::AutoreleasePool::instance().drain();
    return 0;
}

int particles(const uint8_t* data, std::size_t size)
{
    engine::setLogQuiet(true);
    auto dict = engine::PList::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!dict || !dict->isDict()) return 0;
    // The texture name would be looked up on disk; what is fuzzed here is the numbers.
    auto* system = new engine::ParticleSystem;
    if (system->initWithDictionary(*dict, "fuzz.plist")) {
        engine::RecordingRenderer renderer;
        // Thirty steps of 1/60 s cover half a second of emission and movement, with a draw after
        // each update so that odd numbers reach the vertex code too.
        for (int frame = 0; frame < 30; ++frame) {
            system->update(1.0f / 60);
            renderer.beginFrame();
            system->visit(renderer, engine::AffineTransform::identity());
        }
    }
    // The system was made with new, so this body owns a reference and gives it up whether or not
    // the dictionary was accepted.
    system->release();
    engine::AutoreleasePool::instance().drain();
    return 0;
}

// A file the store accepts comes out of a rewrite unchanged in meaning: writing it again after a
// reload gives the same bytes. A file it refuses is kept aside byte for byte.
int settings(const uint8_t* data, std::size_t size)
{
    const fs::path& dir = workDir();
    const fs::path path = dir / "UserDefault.xml";
    // A copy set aside for an earlier input would make this one look refused.
    fs::remove(path.string() + ".corrupt-1");
    writeFile(path, data, size);
    // Dropping the instance forces the next one to load from the file just written instead of
    // answering from memory.
    engine::UserDefault::destroyInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setFilePath(path.string());
    if (fs::exists(path.string() + ".corrupt-1")) {
        FUZZ_CHECK(readFile(path.string() + ".corrupt-1") == std::string(reinterpret_cast<const char*>(data), size));
        // A refused file must be moved, not copied: the original path has to be free afterwards.
        FUZZ_CHECK(!fs::exists(path));
        engine::UserDefault::destroyInstance();
        return 0;
    }
    store->setStringForKey("fuzz-marker", "1");
    FUZZ_CHECK(store->flush());
    // The first rewrite is the reference, not the input, because an accepted input may differ in
    // layout from what the store writes.
    const std::string rewritten = readFile(path);
    engine::UserDefault::destroyInstance();
    store = engine::UserDefault::getInstance();
    store->setFilePath(path.string());
    // The store must accept its own output, and the marker must survive the reload.
    FUZZ_CHECK(!fs::exists(path.string() + ".corrupt-1"));
    FUZZ_CHECK(store->getStringForKey("fuzz-marker") == "1");
    store->setStringForKey("fuzz-marker", "2"); // back and forth: the same content, written again
    store->setStringForKey("fuzz-marker", "1");
    FUZZ_CHECK(store->flush());
    FUZZ_CHECK(readFile(path) == rewritten);
    engine::UserDefault::destroyInstance();
    return 0;
}

int kivUtility(const uint8_t* data, std::size_t size)
{
    engine::setLogQuiet(true);
    if (size == 0) return 0;
    // The first byte is the key and the rest is the text, so a one-byte input tests the empty
    // text.
    const char key = char(data[0]);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1); // stops at a zero byte
    std::vector<char> out(std::size_t(KivUtility::Base64decode_len(text.c_str())));
    const int n = KivUtility::Base64decode(out.data(), text.c_str());
    // The strict comparison keeps one byte of the buffer beyond the decoded length. Even an empty
    // text, with n = 0, therefore needs a buffer of at least one byte.
    FUZZ_CHECK(n >= 0 && std::size_t(n) < out.size());
    char* plain = KivUtility::simpleDecrypt(text.c_str(), key);
    FUZZ_CHECK(plain != nullptr);
    // The result can be shorter than n as a C string, because a decoded byte may turn out to be
    // zero.
    FUZZ_CHECK(std::strlen(plain) <= std::size_t(n));
    std::free(plain);
    return 0;
}

int image(const uint8_t* data, std::size_t size)
{
    engine::Image picture;
    std::string why;
    if (picture.initWithData(data, size, &why)) {
        // Four bytes per pixel: a 3 x 2 picture must hold 24. The factors are widened before
        // multiplying so that the product isn't computed in int.
        FUZZ_CHECK(picture.pixels().size() == std::size_t(picture.width()) * std::size_t(picture.height()) * 4);
        FUZZ_CHECK(long(picture.width()) * picture.height() <= engine::Image::kMaxPixels);
    } else {
        // A refusal must leave no half-filled picture and must give a reason.
        FUZZ_CHECK(picture.empty() && !why.empty());
    }
    return 0;
}

// A replay the reader accepts stays within its bounds, reads back the same from its own text, and
// plays back in a headless level (up to four seconds of it) without harm.
int replay(const uint8_t* data, std::size_t size)
{
    const fs::path& dir = workDir();
    static const bool ready = [&dir] {
        // Every screen the level may lead to is an empty stand-in; the settings stay in the folder.
        for (int screen = 0; screen < int(Screen::Count); ++screen)
            SceneFlow::setFactory(Screen(screen), [](const ScreenArgs&) { return engine::Scene::create(); });
        engine::UserDefault::getInstance()->setFilePath((dir / "UserDefault.xml").string());
        sharedKivUserDefaultManager()->soundEffectOn = false;
        return true;
    }();
    (void)ready;
    // The check sum is made right for the mutated text, or nearly every input would stop there
    // and the play-back never see it.
    std::string text(reinterpret_cast<const char*>(data), size);
    if (const std::size_t end = text.rfind("\nend "); end != std::string::npos) {
        text.resize(end + 1);
        std::uint32_t h = 2166136261u;
        for (unsigned char c : text) h = (h ^ c) * 16777619u;
        char sum[16];
        std::snprintf(sum, sizeof sum, "%08x", h);
        text += std::string("end ") + sum + "\n";
    }
    Replay r;
    std::string error;
    if (!Replay::fromText(text, r, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(r.events.size() <= Replay::kMaxEvents);
    for (std::size_t i = 0, run = 0; i < r.events.size(); ++i) {
        run = i > 0 && r.events[i].frame == r.events[i - 1].frame ? run + 1 : 1;
        FUZZ_CHECK(run <= Replay::kMaxEventsPerFrame);
    }
    Replay again;
    FUZZ_CHECK(Replay::fromText(r.toText(), again, error));
    FUZZ_CHECK(again.toText() == r.toText());

    engine::Director* director = engine::Director::getInstance();
    LevelManager::purgeLevelManager();
    director->reset();
    {
        ReplayPlayer player(r);
        player.attach(*director);
        director->runWithScene(GameLayer::sceneForLevel(r.level));
        const unsigned frames = std::min(r.frames + 2, 240u);
        for (unsigned f = 0; f < frames && !player.ended(); ++f) director->step(1.0f / 60);
        player.detach();
    }
    LevelManager::purgeLevelManager();
    director->reset();
    LevelManager::purgeLevelManager();
    engine::AutoreleasePool::instance().drain();
    return 0;
}

// A file the reader takes is written out as a file it takes again, and that one writes the same text;
// a file it refuses gets a message that says where.
int levelFile(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Read as the editor's draft too: it may take fewer points, never anything the game's read refuses
    // for another reason, and what it takes writes out and reads back the same.
    LevelFile draft;
    std::string draftError;
    const bool asDraft = readLevelFile(text, draft, draftError, LevelFileUse::Draft);
    if (asDraft) {
        LevelFile again;
        FUZZ_CHECK(readLevelFile(writeLevelFile(draft), again, draftError, LevelFileUse::Draft));
        FUZZ_CHECK(writeLevelFile(again) == writeLevelFile(draft));
    } else {
        FUZZ_CHECK(draftError.compare(0, 5, "line ") == 0 || size > kMaxLevelFileBytes);
    }
    LevelFile level;
    std::string error;
    if (!readLevelFile(text, level, error)) {
        FUZZ_CHECK(error.compare(0, 5, "line ") == 0 || size > kMaxLevelFileBytes);
        return 0;
    }
    FUZZ_CHECK(asDraft && writeLevelFile(draft) == writeLevelFile(level));
    const std::string written = writeLevelFile(level);
    LevelFile again;
    FUZZ_CHECK(readLevelFile(written, again, error));
    FUZZ_CHECK(writeLevelFile(again) == written);
    return 0;
}

const std::vector<Target>& targets()
{
    static const std::vector<Target> all = {
        {"plist", plist},     {"sprite_sheet", spriteSheet}, {"particles", particles},
        {"settings", settings}, {"kiv_utility", kivUtility},  {"image", image}, {"level_file", levelFile},
        {"replay", replay},
    };
    return all;
}

} // namespace fuzz
