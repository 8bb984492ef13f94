#pragma once
// A level manager on a running game layer with a straight test path, small hand-made chains, a
// shooter, recorded sounds and recorded display effects. No asset files: pictures are empty sprites.
//
// The path runs along y = 300 from x = 100, one curve point every 2 units (index i at x = 100 + 2i),
// so path distances and sprite distances are easy to read off.
#include "Classes/chain/Ball.h"
#include "Classes/base/Random.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/level/LevelManager.h"
#include "Classes/chain/PlayEffects.h"
#include "Classes/shooting/Shooter.h"
#include "game/support/TempAssetFolder.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/UserDefault.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// The game layer with the board's display effects recorded; the combo bonus awards its 50 points as
// the game scene does.
class RecordingLayer : public GameLayer {
public:
    static RecordingLayer* create()
    {
        auto* l = new RecordingLayer;
        return engine::autoreleased(l, l->initEmpty());
    }
    void addGold(int combos) override { calls.push_back("addGold " + std::to_string(combos)); }
    void displayCombos(int combos) override
    {
        calls.push_back("displayCombos " + std::to_string(combos));
        addScore(50);
    }
    void displayExplodeWave(const engine::Vec2& p) override { record("displayExplodeWave", p); }
    void PlayExplosion(const engine::Vec2& p) override { record("PlayExplosion", p); }
    void displayHaloBlue(const engine::Vec2& p) override { record("displayHaloBlue", p); }

    std::vector<std::string> calls;

private:
    void record(const char* what, const engine::Vec2& p)
    {
        calls.push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
};

// One ball of a test chain: colour, path index and, for a function ball, its kind.
struct BallPlace {
    int colour;
    int index;
    int kind = NoType;
};

class ShotFixture : public TempAssetFolder {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kPathPoints = 560;
    static constexpr int R = Color3, B = Color2, G = Color7, Y = Color1, P = Color5;

    void SetUp() override
    {
        TempAssetFolder::SetUp();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::getInstance()->setFilePath(dir + "/UserDefault.xml");
        sharedKivUserDefaultManager()->soundEffectOn = true;
        engine::Audio::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
        seedRandom(std::uint32_t(7));
        scene = engine::Scene::create();
        layer = RecordingLayer::create();
        scene->addChild(layer);
        engine::Director::getInstance()->runWithScene(scene);
        step();
        lm = LevelManager::sharedLevelManager();
        lm->gameLayer = layer;
        lm->effects = layer;
        lm->shooterPosition = engine::Vec2(400, 100);
        for (int i = 0; i < kPathPoints; ++i) {
            CurvePoint* p = CurvePoint::create();
            p->position = engine::Vec2(100.0f + 2.0f * i, 300.0f);
            p->angle = 0;
            lm->curvePoints->addObject(p);
        }
        lm->initShooter(layer);
        audio()->clearCalls();
    }

    void TearDown() override
    {
        LevelManager::purgeLevelManager();
        engine::Director::getInstance()->reset();
        engine::Audio::destroyInstance();
        KivUserDefaultManager::purgeKivUserDefaultManager();
        engine::UserDefault::destroyInstance();
        TempAssetFolder::TearDown();
    }

    static void step(float dt = kFrame) { engine::Director::getInstance()->step(dt); }
    static void steps(int n)
    {
        for (int i = 0; i < n; ++i) step();
    }
    static void stepSeconds(float s) { steps(int(s * 60.0f + 0.5f)); }

    static engine::NullAudioBackend* audio()
    {
        return static_cast<engine::NullAudioBackend*>(engine::Audio::getInstance()->backend());
    }
    // The sound effects played since the last clear, by file name.
    static std::vector<std::string> sounds()
    {
        std::vector<std::string> out;
        for (const auto& c : audio()->calls())
            if (c.kind == engine::NullAudioBackend::Call::Kind::PlayEffect) out.push_back(c.file);
        return out;
    }

    static engine::Vec2 pointAt(int index) { return engine::Vec2(100.0f + 2.0f * index, 300.0f); }

    // A ball on the game layer, not in any chain.
    Ball* makeBall(int colour, int kind = NoType)
    {
        Ball* b = Ball::createWithType(BallType(colour));
        if (Ball::isFunctionBall(BallType(kind))) b->resetBallType(BallType(kind));
        lm->addBall(b, 300);
        return b;
    }

    // A chain on the test path holding the given balls, rearmost first; added to the level's chains.
    DLinkList* makeChain(const std::vector<BallPlace>& balls)
    {
        DLinkList* chain = DLinkList::create(0);
        chain->path = lm->curvePoints;
        lm->chains->addObject(chain);
        for (const BallPlace& s : balls) {
            Ball* b = makeBall(s.colour, s.kind);
            chain->AppendNode(b);
            b->setCurrentPositionInCurve(s.index);
        }
        return chain;
    }

    // Balls of a chain, rearmost first.
    static std::vector<Ball*> ballsOf(DLinkList* chain)
    {
        std::vector<Ball*> out;
        for (MyNode* n = chain->head->next; n; n = n->next) out.push_back(n->ball);
        return out;
    }
    static std::vector<int> indicesOf(DLinkList* chain)
    {
        std::vector<int> out;
        for (Ball* b : ballsOf(chain)) out.push_back(b->currentPositionInCurve);
        return out;
    }
    static std::vector<int> coloursOf(DLinkList* chain)
    {
        std::vector<int> out;
        for (Ball* b : ballsOf(chain)) out.push_back(b->type);
        return out;
    }
    static MyNode* nodeAt(DLinkList* chain, int k)
    {
        MyNode* n = chain->head->next;
        while (k-- > 0 && n) n = n->next;
        return n;
    }

    // A ball in flight at p along angle, listed as the shooter lists it; it does not move by itself.
    Ball* flyingBall(int colour, const engine::Vec2& p, float angle, int kind = NoType)
    {
        Ball* b = makeBall(colour, kind);
        b->setPosition(p);
        b->flyAngle = angle;
        lm->flyingBalls->addObject(b);
        return b;
    }

    int score() const { return layer->currentScore; }

    // Tiny frames of their own under these names, for pictures whose frame count matters.
    static void registerFrames(const std::vector<std::string>& names)
    {
        auto* cache = engine::SpriteFrameCache::getInstance();
        for (const std::string& n : names) {
            engine::Texture2D* tex = engine::Texture2D::createWithPixels(2, 2, std::vector<uint8_t>(16, 255));
            cache->addSpriteFrame(engine::SpriteFrame::create(tex, engine::Rect(0, 0, 2, 2)), n);
        }
    }

    engine::Scene* scene = nullptr;
    RecordingLayer* layer = nullptr;
    LevelManager* lm = nullptr;
};
