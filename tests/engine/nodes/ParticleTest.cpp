/*
 * Drives particle systems and a motion streak through real director frames and checks what they
 * emit, log and draw. Most tests write plist text into a temporary folder that is set as the
 * resource root, create a system from it by name, put it on the running scene and step at 1/60 s.
 * Parsed files are kept outside the fixture, so a rewritten file takes effect only after a purge:
 * write() does both, while tests of the keeping itself write to the folder directly. Log lines are
 * gathered in a member and cleared before the call whose messages matter. Drawing is checked by
 * visiting the scene with a recording renderer.
 */
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/nodes/MotionStreak.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The extra text goes in after the built-in keys, so a key given again there appears twice in the
// file. The later one wins: passing speed 5 after the built-in 100 is read as 5.
std::string particlePlist(const std::string& extra)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>maxParticles</key><integer>50</integer>"
           "<key>duration</key><real>0.5</real>"
           "<key>particleLifespan</key><real>0.3</real>"
           "<key>emissionRate</key><real>60</real>"
           "<key>speed</key><string>100</string>"
           "<key>angle</key><real>0</real>"
           "<key>startColorRed</key><real>1</real><key>startColorAlpha</key><real>1</real>"
           "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>" +
           extra + "</dict></plist>\n";
}

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("particles-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        FileUtils::getInstance()->setResourceRoot(dir.string());
        setLogQuiet(true);
        // The sink holds this fixture's address, so TearDown must clear it before the fixture is
        // destroyed.
        setLogSink([this](const std::string& l) { lines.push_back(l); });
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        step(1);
    }
    void TearDown() override
    {
        setLogSink(nullptr);
        setLogQuiet(false);
        Director::getInstance()->reset();
        fs::remove_all(dir);
    }
    // Files are kept once read: a file written anew is read anew.
    void write(const std::string& name, const std::string& text)
    {
        // The unnamed stream is closed at the end of this statement, so the whole text is on disk
        // before the purge and before a test creates a system from it.
        std::ofstream(dir / name) << text;
        ParticleSystem::purgeCachedFiles();
    }
    void step(int frames)
    {
        for (int i = 0; i < frames; ++i) Director::getInstance()->step(1.0f / 60);
    }
    fs::path dir;
    // A plain pointer with no reference of its own; after the director's reset in TearDown it must
    // not be used.
    Scene* scene = nullptr;
    std::vector<std::string> lines;
};

TEST_F(ParticleTest, fileSystemEmitsForItsDurationThenFinishesAndRemovesItself)
{
    // The timings follow from 60 particles per second, a 0.5 s duration and a 0.3 s life. Emission
    // ends at frame 30, and the last particle is gone around frame 48.
    write("burst.plist", particlePlist(""));
    ParticleSystem* p = ParticleSystem::create("burst.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTotalParticles(), 50);
    EXPECT_TRUE(p->getBlendFunc().isAdditive());
    EXPECT_FLOAT_EQ(p->config().speed, 100);  // a number stored as a string
    p->setAutoRemoveOnFinish(true);
    // Finishing takes the system off its parent, which drops the parent's reference. This extra
    // one keeps the object valid for the checks after that, and the release at the end balances
    // it.
    p->retain();
    scene->addChild(p);
    step(12);  // 0.2 s at 60 per second
    EXPECT_TRUE(p->isActive());
    // After 0.2 s about 12 particles were born and none has reached 0.3 s, so births alone set the
    // count. The range leaves room for rounding at the frame edges.
    EXPECT_GE(p->getParticleCount(), 10);
    EXPECT_LE(p->getParticleCount(), 13);
    // 36 frames make 0.6 s: emission has stopped, but particles born after 0.3 s are still alive.
    // The system is therefore inactive without being finished.
    step(24);  // past the 0.5 s duration
    EXPECT_FALSE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0);
    // 66 frames make 1.1 s, well past the 0.8 s at which the last particle can still live.
    step(30);  // every particle lived 0.3 s at most
    EXPECT_TRUE(p->isFinished());
    EXPECT_EQ(p->getParent(), nullptr);
    p->release();
}

// A shot makes a fire system every time: the file is read and checked once, and every later system
// starts from the same description (its bad values are not logged again).
TEST_F(ParticleTest, fileIsReadOnceAndEverySystemStartsFromItsDescription)
{
    // The bad value is there to leave a trace: its log line appears when the file is parsed, so
    // counting such lines shows how often that happened.
    write("fire.plist", particlePlist("<key>speedVariance</key><real>nan</real>"));
    ParticleSystem* first = ParticleSystem::create("fire.plist");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("\"speedVariance\"") != std::string::npos; }), 1);
    // Written past the write() helper on purpose, since the helper would purge the kept
    // description and the second system would then read the new speed.
    std::ofstream(dir / "fire.plist") << particlePlist("<key>speed</key><real>5</real>");  // not read again
    lines.clear();
    ParticleSystem* second = ParticleSystem::create("fire.plist");
    ASSERT_NE(second, nullptr);
    RefPtr<ParticleSystem> keepSecond(second);  // not on stage: the frames below would free it
    EXPECT_NE(second, first);
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("speedVariance") != std::string::npos; }));
    EXPECT_EQ(second->config().speed, first->config().speed);
    EXPECT_EQ(second->getTotalParticles(), 50);
    EXPECT_EQ(second->getBlendFunc().dst, BlendFunc::ONE);
    EXPECT_EQ(second->getParticleCount(), 0);  // a fresh system, not a copy of the first one's state
    // Each system emits on its own.
    scene->addChild(first);
    // Ten frames at 60 per second give the staged system about ten particles, while the one off
    // stage gets no updates and stays at zero.
    step(10);
    EXPECT_GT(first->getParticleCount(), 0);
    EXPECT_EQ(second->getParticleCount(), 0);
    ParticleSystem::purgeCachedFiles();
    ParticleSystem* reread = ParticleSystem::create("fire.plist");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->config().speed, 5);
    first->removeFromParent();
}

// A file that could not be used is not kept: once it is fixed it is read.
// A burst made on every shot from a bad file reads and reports it once; purging the kept files
// reads it again (a file fixed on disk).
TEST_F(ParticleTest, unusableFileIsRememberedUntilPurged)
{
    // Well-formed XML with an empty dictionary: it parses, but describes no usable system.
    write("late.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict></dict></plist>");
    EXPECT_EQ(ParticleSystem::create("late.plist"), nullptr);
    EXPECT_FALSE(lines.empty());
    // The file on disk is good from here on, yet creation keeps failing without a log line until
    // the purge, because the earlier failure is what is remembered.
    std::ofstream(dir / "late.plist") << particlePlist("");
    lines.clear();
    for (int shot = 0; shot < 3; ++shot) EXPECT_EQ(ParticleSystem::create("late.plist"), nullptr);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(lines.empty()) << lines.front();
    ParticleSystem::purgeCachedFiles();
    EXPECT_NE(ParticleSystem::create("late.plist"), nullptr);
}

TEST_F(ParticleTest, badFilesLogAndGiveNull)
{
    // 120 characters end inside the name of the second key, just after a complete maxParticles
    // entry. A readable particle count is thus not enough to accept a broken document.
    write("truncated.plist", particlePlist("").substr(0, 120));
    write("empty.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict></dict></plist>");
    for (const char* name : {"missing.plist", "truncated.plist", "empty.plist"}) {
        lines.clear();
        EXPECT_EQ(ParticleSystem::create(name), nullptr) << name;
        EXPECT_FALSE(lines.empty()) << name;
    }
}

// A hostile file's numbers never reach a cast or a division: each bad one is named in the log and
// replaced by its default, and the emitter still draws.
TEST_F(ParticleTest, valuesOutOfRangeLogAndTakeTheirDefault)
{
    struct Case {
        const char* key;
        const char* value;
        // Returning float lets one table compare colours, blend factors and enum values alike.
        std::function<float(const ParticleSystem&)> read;
        float expected;
    };
    // The rows cover different ways to be unusable: not a number, infinite, too large for a float
    // (1e39), fitting a float but not an int (1e20), and small but not an accepted choice (700 as
    // a blend factor). The expected value is the default for that key, which is not always zero: a
    // start colour channel falls back to 1, its variance to 0.
    const std::vector<Case> cases = {
        {"startColorGreen", "nan", [](auto& p) { return p.config().startColor.g; }, 1},
        {"finishColorAlpha", "1e30", [](auto& p) { return p.config().endColor.a; }, 0},
        {"startColorVarianceRed", "-inf", [](auto& p) { return p.config().startColorVar.r; }, 0},
        {"startColorBlue", "-0.5", [](auto& p) { return p.config().startColor.b; }, 1},
        {"blendFuncSource", "1e20", [](auto& p) { return float(p.getBlendFunc().src); }, BlendFunc::SRC_ALPHA},
        {"blendFuncDestination", "-5", [](auto& p) { return float(p.getBlendFunc().dst); },
         BlendFunc::ONE_MINUS_SRC_ALPHA},
        {"blendFuncSource", "700", [](auto& p) { return float(p.getBlendFunc().src); }, BlendFunc::SRC_ALPHA},
        {"emitterType", "nan", [](auto& p) { return float(p.config().mode); }, float(ParticleSystem::Mode::Gravity)},
        {"positionType", "1e40", [](auto& p) { return float(p.getPositionType()); }, 0},
        {"particleLifespan", "nan", [](auto& p) { return p.config().life; }, 1},
        {"speed", "1e39", [](auto& p) { return p.config().speed; }, 0},
        {"duration", "inf", [](auto& p) { return p.config().duration; }, ParticleSystem::kDurationInfinity},
        {"startParticleSize", "-1e300", [](auto& p) { return p.config().startSize; }, 10},
        {"gravityx", "nan", [](auto& p) { return p.config().gravity.x; }, 0},
    };
    for (const Case& c : cases) {
        // Built without particlePlist(), which already holds some of these keys, so the row's key
        // occurs once. At 600 per second three frames are due about 30 births, enough to fill the
        // 20 places and have something to draw.
        write("bad.plist", std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                       "<key>maxParticles</key><integer>20</integer>"
                                       "<key>emissionRate</key><real>600</real><key>") +
                               c.key + "</key><real>" + c.value + "</real></dict></plist>");
        lines.clear();
        ParticleSystem* p = ParticleSystem::create("bad.plist");
        ASSERT_NE(p, nullptr) << c.key << " = " << c.value;
        EXPECT_EQ(c.read(*p), c.expected) << c.key << " = " << c.value;
        // The quotes are part of the search, so a message about "speedVariance" would not pass for
        // one about "speed".
        const bool named = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(std::string("\"") + c.key + "\"") != std::string::npos;
        });
        EXPECT_TRUE(named) << c.key << " = " << c.value;
        scene->addChild(p);
        step(3);
        RecordingRenderer r;
        scene->visit(r, AffineTransform::identity());
        EXPECT_FALSE(r.quads.empty()) << c.key << " = " << c.value;
        // Taken off the scene so that the next row's quads come from its own system alone.
        p->removeFromParent();
    }
}

TEST_F(ParticleTest, hugeOrNaNParticleCountRefusesTheFile)
{
    // Unlike the other keys, a bad particle count is not replaced by a default. 100001 is an
    // ordinary integer, so its row shows that there is an upper limit as well as a check for
    // unusable numbers.
    for (const char* count : {"1e300", "nan", "-1e12", "100001"}) {
        write("bad.plist", std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                       "<key>maxParticles</key><real>") +
                               count + "</real></dict></plist>");
        lines.clear();
        EXPECT_EQ(ParticleSystem::create("bad.plist"), nullptr) << count;
        // A file with so few keys might be refused for another reason, so the log line must name
        // the count.
        const bool named = std::any_of(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.find("\"maxParticles\"") != std::string::npos; });
        EXPECT_TRUE(named) << count;
    }
}

TEST_F(ParticleTest, freeParticlesStayBehindAMovingEmitterGroupedOnesFollowIt)
{
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Grouped}) {
        // With one place, a rate of 1000 fills it in the first frames and a 10 s life keeps it
        // filled, so exactly one known particle is drawn.
        ParticleSystem* p = ParticleSystem::createWithTotalParticles(1);
        p->config().life = 10;
        p->config().emissionRate = 1000;
        p->setPositionType(type);
        p->setPosition(100, 100);
        scene->addChild(p);
        step(2);
        ASSERT_EQ(p->getParticleCount(), 1);
        // No step follows the move, so the particle is not updated in between and the drawn
        // position depends on the position type alone.
        p->setPosition(500, 100);
        RecordingRenderer r;
        scene->visit(r, AffineTransform::identity());
        ASSERT_EQ(r.quads.size(), 1u);
        Vec2 c[4];
        r.quads[0].corners(c);
        // Corners 0 and 2 are opposite, so their midpoint is the centre whatever the particle's
        // size or turn.
        const float centreX = (c[0].x + c[2].x) / 2;
        EXPECT_NEAR(centreX, type == ParticleSystem::PositionType::Free ? 100 : 500, 0.5f);
        p->removeFromParent();
    }
}

TEST_F(ParticleTest, sunEmitsAdditiveParticlesForever)
{
    ParticleSystem* sun = ParticleSun::create();
    ASSERT_NE(sun, nullptr);
    scene->addChild(sun);
    // 600 frames are 10 s of running.
    step(600);
    EXPECT_TRUE(sun->isActive());
    EXPECT_GT(sun->getParticleCount(), 100);
    EXPECT_TRUE(sun->getBlendFunc().isAdditive());
}

TEST_F(ParticleTest, streakKeepsSpacedPointsAndFadesThem)
{
    MotionStreak* s = MotionStreak::create(0.1f, 10, 50, Color3B(255, 0, 0), static_cast<Texture2D*>(nullptr));
    ASSERT_NE(s, nullptr);
    scene->addChild(s);
    // The positions are 0, 4, 8, 12 and 16. Points are laid at 0 and at 12, the first position
    // more than 10 away; 16 is only 4 past the last one. Five frames stay below the 0.1 s fade, so
    // neither point has expired.
    for (int i = 0; i < 5; ++i) {
        s->setPosition(float(i * 4), 0);  // 4 units a frame: every third frame passes the 10-unit minimum
        step(1);
    }
    EXPECT_EQ(s->pointCount(), 2u);
    // Steps of 35 exceed the minimum distance, so each frame lays a point. Over these six frames
    // the points of the slow part reach the end of their 0.1 s.
    for (int i = 0; i < 6; ++i) {
        s->setPosition(float(100 + i * 35), 0);
        step(1);
    }
    RecordingRenderer r;
    scene->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.strips.size(), 1u);
    // Each point gives two vertices, one on either side of the path. The path is horizontal, so
    // the first pair lies one above the other, the full width of 50 apart.
    EXPECT_EQ(r.strips[0].vertices.size(), s->pointCount() * 2);
    EXPECT_NEAR(r.strips[0].vertices[0].position.y - r.strips[0].vertices[1].position.y, 50, 1e-3);
    // Newest point opaque, older ones fading.
    EXPECT_GT(r.strips[0].vertices.back().color.a, r.strips[0].vertices.front().color.a);
    // Seven frames are about 0.117 s, longer than the 0.1 s fade.
    step(7);  // nothing new for longer than the fade time
    EXPECT_LE(s->pointCount(), 1u);
}

} // namespace
