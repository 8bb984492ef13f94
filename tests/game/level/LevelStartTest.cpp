// Level start: the cave, the path hint with its glow, the start sounds, the flags taken from the
// profile.
#include "game/chain/ChainFixture.h"

#include "Classes/shooting/Shooter.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

namespace {

// Starts levels through the level manager, then inspects the nodes it put on the layer, the
// updates it scheduled and the sounds it played. The helpers pick nodes out by type and z order,
// since cave pictures and cave effect share z 280. The tests follow the order of a start: cave,
// path hint, then the roll-in, which is scheduled once the hint's sparkles have faded. Profile
// fields are set before the manager call that reads them.
class StartOfLevel : public ChainFixture {
protected:
    // Holds copied values, so a result stays usable after the level manager replaces its nodes.
    struct Placed {
        engine::Vec2 position;
        float rotation;
        int z;
    };
    // Cave pictures: plain sprites the level manager put on the layer at 280 or 320.
    std::vector<Placed> cavePictures() const
    {
        std::vector<Placed> out;
        for (engine::Node* n : layer->getChildren()) {
            // Particle systems, balls and the shooter are skipped, so that the cave effect at 280
            // is not counted as a picture.
            if (dynamic_cast<engine::ParticleSystem*>(n) || dynamic_cast<Ball*>(n) || dynamic_cast<Shooter*>(n)) continue;
            if (n->getZOrder() == 280 || n->getZOrder() == 320) out.push_back({n->getPosition(), n->getRotation(), n->getZOrder()});
        }
        return out;
    }
    std::vector<engine::ParticleSystem*> effectsAt(int z) const
    {
        std::vector<engine::ParticleSystem*> out;
        for (engine::Node* n : layer->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(n); p && n->getZOrder() == z) out.push_back(p);
        return out;
    }
};

TEST_F(StartOfLevel, CavePicturesByTheme)
{
    writeParticleFile("particle/ending.plist");
    const struct {
        int theme;
        std::vector<int> zs;
    } cases[] = {{1, {280, 320}}, {2, {320}}, {3, {280}}, {4, {320}}, {7, {}}};
    // All themes run on the same layer with no clearing between them, so the picture and effect
    // counts also prove that each start removes what the previous one placed. Theme 7 has no
    // picture but still gets its effect.
    for (const auto& c : cases) {
        SCOPED_TRACE("theme " + std::to_string(c.theme));
        profile->currentLevel = 1;
        profile->currentTheme = c.theme;
        lm->initLevelData();
        lm->initCave();
        std::vector<Placed> pictures = cavePictures();
        ASSERT_EQ(pictures.size(), c.zs.size());
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            EXPECT_EQ(pictures[i].z, c.zs[i]);
            EXPECT_EQ(pictures[i].position, engine::Vec2(607, 476));
            EXPECT_FLOAT_EQ(pictures[i].rotation, 329);
        }
        std::vector<engine::ParticleSystem*> effects = effectsAt(280);
        ASSERT_EQ(effects.size(), 1u) << "one cave effect, also after a second start";
        EXPECT_EQ(effects[0]->getPosition(), engine::Vec2(607, 476));
        EXPECT_FLOAT_EQ(effects[0]->getScale(), 0.8f);
        // The effect shares the position of the pictures but not their turn of 329 degrees.
        EXPECT_FLOAT_EQ(effects[0]->getRotation(), 0);
    }
}

// Levels past 40 have no cave placement of their own: the cave sits at the end of the main path,
// turned the way the chain runs into it.
TEST_F(StartOfLevel, CaveAtThePathEndPastLevelForty)
{
    profile->currentLevel = 41;
    profile->currentTheme = 4;
    lm->initLevelData();
    lm->initCave();
    const CurvePoint* end = lm->curvePoints->lastObject();
    ASSERT_NE(end, nullptr);
    std::vector<Placed> pictures = cavePictures();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].position, end->position);
    // The sign flips between path and node: a path angle of 30 means a rotation of -30.
    EXPECT_FLOAT_EQ(pictures[0].rotation, -end->angle);
}

TEST_F(StartOfLevel, PathHintGlowFollowsAndGoes)
{
    writeParticleFile("sunshine.plist");
    profile->currentLevel = 2;
    lm->initLevel();
    ASSERT_NE(lm->sunshine, nullptr);
    // The glow starts away from the path and is on the emitter by the second step.
    EXPECT_EQ(lm->sunshine->getPosition(), engine::Vec2(560, 750));
    EXPECT_EQ(lm->sunshine->getParent(), layer);
    EXPECT_EQ(lm->emitter->getPositionType(), engine::ParticleSystem::PositionType::Relative);
    step(2);
    // The emitter's tag holds the curve index it has reached: two frames of 15 points make 30.
    EXPECT_EQ(lm->emitter->getTag(), 30);
    EXPECT_EQ(lm->emitter->getPosition(), (*lm->curvePoints)[30]->position);
    EXPECT_EQ(lm->sunshine->getPosition(), lm->emitter->getPosition());
    // This extra reference keeps the glow alive after the level manager lets go of it, so its
    // parent can still be checked below.
    engine::RefPtr<engine::ParticleSystem> glow = lm->sunshine;
    // Starts at 2 for the two frames already stepped above.
    int frames = 2;
    while (lm->emitter->isActive() && frames < 1000) {
        step();
        ++frames;
    }
    // One frame more than the full strides: with 301 points, 20 frames reach index 300 and the
    // 21st ends the hint.
    EXPECT_EQ(frames, int(lm->curvePoints->count() - 1) / 15 + 1) << "15 points a frame to the end";
    EXPECT_EQ(lm->emitter->getTag(), 0);
    EXPECT_EQ(lm->emitter->getPosition(), (*lm->curvePoints)[0]->position);
    EXPECT_EQ(lm->sunshine, nullptr);
    EXPECT_EQ(glow->getParent(), nullptr);
    EXPECT_FALSE(scheduled(&LevelManager::moveBallFastUpdate)) << "the sparkles still fade";
    EXPECT_EQ(effectsPlayed("sound/ydpathhintsnd.mp3"), 1);
    EXPECT_EQ(effectsPlayed("sound/ydrollinginsnd.mp3"), 0);
    // Gives the last sparkles time to fade; the roll-in, its sound and the flying-ball check are
    // expected only after that.
    step(120);
    EXPECT_TRUE(scheduled(&LevelManager::moveBallFastUpdate));
    EXPECT_TRUE(scheduled(&LevelManager::checkFlyingBallUpdate));
    EXPECT_EQ(effectsPlayed("sound/ydrollinginsnd.mp3"), 1);
}

TEST_F(StartOfLevel, QuietWithSoundEffectsOff)
{
    profile->soundEffectOn = false;
    profile->currentLevel = 2;
    lm->initLevel();
    // The run has to get past the hint and the fade, or the roll-in sound would be missing for
    // lack of time and not because effects are off.
    step(400);
    EXPECT_EQ(effectsPlayed("sound/ydpathhintsnd.mp3"), 0);
    EXPECT_EQ(effectsPlayed("sound/ydrollinginsnd.mp3"), 0);
}

TEST_F(StartOfLevel, ChainAndShooterAtTheStart)
{
    profile->currentLevel = 1;
    lm->initLevel();
    ASSERT_EQ(lm->chains->count(), 1u);
    DLinkList* chain = (*lm->chains)[0];
    // Compares identity, not contents: the chain runs on the manager's own path object.
    EXPECT_EQ(chain->path, lm->curvePoints);
    ASSERT_EQ(chain->GetLength(), 1);
    EXPECT_EQ(chain->firstBall()->getParent(), layer);
    EXPECT_EQ(chain->firstBall()->getZOrder(), 300);
    EXPECT_EQ(chain->firstBall()->getPosition(), (*lm->curvePoints)[0]->position);
    ASSERT_NE(lm->shooter, nullptr);
    EXPECT_EQ(lm->shooter->getParent(), layer);
    EXPECT_EQ(lm->shooter->getZOrder(), 303);
    EXPECT_EQ(lm->shooter->getPosition(), lm->shooterPosition);
    EXPECT_EQ(lm->shooter->canShoot, 0) << "no firing during the path hint";

    // Set by hand so that the replay has something to clear.
    lm->shooter->chainColorsKnown = 1;
    lm->replayLevel();
    EXPECT_EQ(lm->shooter->chainColorsKnown, 0);
    // One hint sound from the first start and one from the replay.
    EXPECT_EQ(effectsPlayed("sound/ydpathhintsnd.mp3"), 2);
}

TEST_F(StartOfLevel, GameoverFlagFromTheProfile)
{
    EXPECT_EQ(lm->isGameover, 0);
    profile->isLevelEnded = true;
    // The flag is picked up when a manager is created, so changing the profile takes effect
    // through a new instance. `lm` must be fetched again, because the old pointer is no longer
    // valid after the purge.
    LevelManager::purgeLevelManager();
    lm = LevelManager::sharedLevelManager();
    EXPECT_EQ(lm->isGameover, 1);
    // The flag taken from the profile is separate from the status: a fresh manager is in Playing
    // even with `isGameover` set.
    EXPECT_EQ(lm->gameStatus, LevelManager::Playing);
    EXPECT_FLOAT_EQ(lm->motion.functionBallCooldown, 14.0f);
    EXPECT_EQ(lm->cachedBallLimit, 10);
    EXPECT_EQ(lm->parkingPosition, engine::Vec2(-1000, -600));
}

} // namespace
