/*
 * Builds a scene in which one layer creates its children once and then, in each update, places the
 * moving ones by formulas over the accumulated time. Pixel buffers computed at the start become
 * two textures that many quads share. The node classes fill render commands from the world
 * transform they are given, and the clip node brackets its children's drawing with a push and a
 * pop. Setup creates the children before it enables touches and updates, because those handlers
 * use the stored pointers unchecked. Updates and input are counted only when the caller supplies a
 * stats object.
 */
#include "platform/desktop/DemoScene.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Texture2D.h"

#include <cmath>
#include <vector>

namespace demo {

using namespace engine;

namespace {

constexpr float kTwoPi = 6.2831853f;

// A soft shaded disc, white so that the node colour tints it.
Texture2D* makeBallTexture(int size)
{
    // Four bytes per pixel, colour then alpha, in rows of size pixels. The stripe loop starts two
    // rows above the middle, so size must be at least 4.
    std::vector<uint8_t> px(size_t(size) * size_t(size) * 4);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f - r) / r, dy = (y + 0.5f - r) / r;
            float d = std::sqrt(dx * dx + dy * dy);
            // (1 - d) * r is the distance to the rim in pixels. For size 64, a pixel centre 31.5
            // from the middle gives 0.5 and alpha 127; from 31 inwards the disc is opaque.
            float edge = std::fmin(1.0f, std::fmax(0.0f, (1.0f - d) * r));  // one-pixel soft rim
            // Highlight towards the top-left so the rotation is visible.
            float light = 0.55f + 0.45f * std::fmax(0.0f, 1.0f - std::hypot(dx + 0.35f, dy + 0.35f));
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            p[0] = p[1] = p[2] = uint8_t(255 * light);
            p[3] = uint8_t(255 * edge);
        }
    // A dark stripe shows which way the ball is turned.
    for (int y = int(r) - 2; y < int(r) + 2; ++y)
        for (int x = int(r); x < size; ++x) {
            // Only the colour bytes change: the alpha of the first pass stays, so the stripe keeps
            // to the disc's outline. For size 64 it covers rows 30 to 33, from column 32 to the
            // right edge.
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 60;
        }
    return Texture2D::createWithPixels(size, size, std::move(px), "demo/ball");
}

// A radial glow for the additive sparks.
Texture2D* makeGlowTexture(int size)
{
    std::vector<uint8_t> px(size_t(size) * size_t(size) * 4);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            // Zero from one radius outwards, so the corners stay transparent. Squaring it below
            // makes the fade steeper: halfway out, 0.5 becomes 0.25 and alpha 63.
            float a = std::fmax(0.0f, 1.0f - d);
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(255 * a * a);
        }
    return Texture2D::createWithPixels(size, size, std::move(px), "demo/glow");
}

// A textured (or, without texture, solid) quad the size of its content box.
class Quad : public Node {
public:
    static Quad* create(Texture2D* texture, Size size, BlendFunc blend = BlendFunc::alpha())
    {
        auto* q = new Quad;
        q->texture_ = texture;
        // Balanced by the release in the destructor: quads share a texture, and each holds its own
        // reference.
        if (texture) texture->retain();
        q->blend_ = blend;
        q->setContentSize(size);
        q->setAnchorPoint(Vec2(0.5f, 0.5f));
        return autoreleased(q, true);
    }
    ~Quad() override
    {
        if (texture_) texture_->release();
    }
    void draw(Renderer& renderer, const AffineTransform& world) override
    {
        QuadCommand q;
        q.texture = texture_;
        q.local = Rect(0, 0, size_.width, size_.height);
        q.transform = world;
        q.uv[0] = Vec2(0, 1);
        q.uv[1] = Vec2(1, 1);
        q.uv[2] = Vec2(1, 0);
        q.uv[3] = Vec2(0, 0);
        q.color = Color4B(color_.r, color_.g, color_.b, opacity_);
        q.blend = blend_;
        renderer.applyClip(q);
        renderer.drawQuad(q);
    }

private:
    Texture2D* texture_ = nullptr;
    BlendFunc blend_;
};

// Children drawn inside a clip rectangle (its content box, in design units).
class ClipNode : public Node {
public:
    static ClipNode* create(Rect box)
    {
        auto* n = new ClipNode;
        n->setPosition(box.origin);
        n->setContentSize(box.size);
        return autoreleased(n, true);
    }
    void visit(Renderer& renderer, const AffineTransform& parent) override
    {
        if (!visible_) return;
        // Only the corner goes through the transforms and the size is used as it stands, so this
        // node and its ancestors must stay unscaled and unrotated for the clip to match the box.
        Vec2 o = nodeToParentTransform().then(parent).apply(Vec2(0, 0));
        renderer.pushClip(Rect(o.x, o.y, size_.width, size_.height));
        Node::visit(renderer, parent);
        renderer.popClip();
    }
};

// A ribbon of the last positions of a moving point, fading towards its tail.
class Trail : public Node {
public:
    static Trail* create(Color3B color)
    {
        auto* t = new Trail;
        t->setColor(color);
        return autoreleased(t, true);
    }
    void push(Vec2 p)
    {
        // Newest first. Beyond 24 points the oldest drops off, so the ribbon grows longer the
        // further the point moves per update.
        points_.insert(points_.begin(), p);
        if (points_.size() > 24) points_.pop_back();
    }
    void draw(Renderer& renderer, const AffineTransform& world) override
    {
        // A single point has no direction, nor the i - 1 neighbour that the last point needs
        // below.
        if (points_.size() < 2) return;
        StripCommand s;
        s.blend = BlendFunc::additive();
        for (size_t i = 0; i < points_.size(); ++i) {
            Vec2 a = points_[i], b = points_[i + 1 < points_.size() ? i + 1 : i - 1];
            // Runs from the older position to the newer in both cases. At the tail the neighbour
            // is the newer one, hence the swap; without it the ribbon's two edges would cross at
            // the last pair.
            Vec2 dir = i + 1 < points_.size() ? a - b : b - a;
            float len = dir.length();
            Vec2 n = len > 0 ? Vec2(-dir.y / len, dir.x / len) : Vec2(0, 1);
            // In a full trail this falls from 1 at the head to 1/24 at the tail: half-width from
            // 10 to about 0.4, alpha from 200 to 8.
            float k = 1.0f - float(i) / float(points_.size());
            float w = 10 * k;
            uint8_t alpha = uint8_t(200 * k);
            Color4B c(color_.r, color_.g, color_.b, alpha);
            s.vertices.push_back({world.apply(a + n * w), Vec2(0, 0), c});
            s.vertices.push_back({world.apply(a - n * w), Vec2(0, 0), c});
        }
        renderer.applyClip(s);
        renderer.drawStrip(s);
    }

private:
    std::vector<Vec2> points_;
};

// The % 6 indexing in init depends on there being six entries.
const Color3B kColors[] = {{230, 60, 60}, {60, 200, 90}, {70, 120, 240}, {240, 210, 60}, {200, 80, 220}, {60, 210, 220}};

class DemoLayer : public Layer {
public:
    static DemoLayer* create(DemoStats* stats)
    {
        auto* l = new DemoLayer;
        l->stats_ = stats;
        return autoreleased(l, l->init());
    }

    bool init() override
    {
        if (!Layer::init()) return false;
        Texture2D* ball = makeBallTexture(64);
        Texture2D* glow = makeGlowTexture(64);
        if (!ball || !glow) return false;
        addChild(LayerColor::create(Color4B(18, 22, 38, 255)), -10);

        for (int i = 0; i < 18; ++i) {
            Quad* q = Quad::create(ball, Size(56, 56));
            q->setColor(kColors[i % 6]);
            addChild(q, 2);
            balls_.push_back(q);
        }
        for (int i = 0; i < 6; ++i) {
            Quad* s = Quad::create(nullptr, Size(70, 70));
            s->setColor(kColors[(i + 3) % 6]);
            s->setOpacity(200);
            addChild(s, 1);
            squares_.push_back(s);
        }
        for (int i = 0; i < 24; ++i) {
            Quad* g = Quad::create(glow, Size(48, 48), BlendFunc::additive());
            g->setColor(kColors[i % 6]);
            addChild(g, 3);
            glows_.push_back(g);
        }
        // A clipped band along the bottom, with tiles scrolling through it.
        ClipNode* band = ClipNode::create(Rect(240, 40, 800, 90));
        Quad* frame = Quad::create(nullptr, Size(800, 90));
        frame->setAnchorPoint(Vec2(0, 0));
        frame->setColor(Color3B(40, 46, 70));
        band->addChild(frame, -1);
        for (int i = 0; i < 12; ++i) {
            Quad* t = Quad::create(ball, Size(70, 70));
            t->setColor(kColors[i % 6]);
            band->addChild(t);
            tiles_.push_back(t);
        }
        addChild(band, 4);

        trail_ = Trail::create(Color3B(255, 200, 90));
        addChild(trail_, 1);

        marker_ = Quad::create(glow, Size(120, 120), BlendFunc::additive());
        marker_->setVisible(false);
        addChild(marker_, 10);

        setTouchTargeted(0, true);
        setTouchEnabled(true);
        setKeypadEnabled(true);
        scheduleUpdate();
        return true;
    }

    void update(float dt) override
    {
        time_ += dt;
        if (stats_) ++stats_->updates;
        const Vec2 centre(640, 400);
        for (size_t i = 0; i < balls_.size(); ++i) {
            // Nine balls on each ring, 40 degrees apart, the rings turning opposite ways; i % 9
            // restarts the spacing for the outer one.
            float ring = i < 9 ? 150.0f : 260.0f;
            float speed = i < 9 ? 0.6f : -0.4f;
            float a = time_ * speed + kTwoPi * float(i % 9) / 9.0f;
            balls_[i]->setPosition(centre + Vec2(std::cos(a), std::sin(a)) * ring);
            balls_[i]->setRotation(40.0f * float(i) + time_ * 180.0f * (i % 2 ? 1 : -1));
        }
        for (size_t i = 0; i < squares_.size(); ++i) {
            float a = time_ * (0.8f + 0.1f * float(i));
            squares_[i]->setPosition(Vec2(140 + 200 * float(i), 640 + 30 * std::sin(a)));
            squares_[i]->setRotation(time_ * 60.0f * float(i + 1));
            squares_[i]->setScale(0.8f + 0.2f * std::sin(a * 1.7f));
        }
        for (size_t i = 0; i < glows_.size(); ++i) {
            float a = -time_ * 1.2f + kTwoPi * float(i) / float(glows_.size());
            // Swings between 40 and 80, each glow one radian ahead of the one before it.
            float r = 60 + 20 * std::sin(time_ * 3 + float(i));
            glows_[i]->setPosition(centre + Vec2(std::cos(a), std::sin(a)) * r);
        }
        for (size_t i = 0; i < tiles_.size(); ++i) {
            // Twelve tiles 90 apart fill the 1080 cycle exactly, so the spacing survives the wrap.
            // x runs from -140 up to 940, where a 70-wide tile is outside the band's 0 to 800 at
            // both ends, so the clip hides the jump. At time 0, tile 11 is at 990 - 140 = 850.
            float x = std::fmod(time_ * 120.0f + 90.0f * float(i), 1080.0f) - 140.0f;
            tiles_[i]->setPosition(Vec2(x, 45));
            tiles_[i]->setRotation(x);
        }
        float a = time_ * 2.1f;
        // With the 1.5 ratio the curve closes after two turns of a, about 6 seconds.
        trail_->push(centre + Vec2(std::cos(a) * 360, std::sin(a * 1.5f) * 200));
    }

    bool touchBegan(Touch* t) override
    {
        if (stats_) ++stats_->touchesBegan;
        marker_->setVisible(true);
        marker_->setPosition(t->getLocation());
        return true;
    }
    void touchMoved(Touch* t) override
    {
        if (stats_) ++stats_->touchesMoved;
        marker_->setPosition(t->getLocation());
    }
    void touchEnded(Touch*) override
    {
        if (stats_) ++stats_->touchesEnded;
        marker_->setVisible(false);
    }
    // Not counted, so touchesBegan can exceed touchesEnded in the stats.
    void touchCancelled(Touch*) override { marker_->setVisible(false); }
    void keyBackClicked() override
    {
        if (stats_) ++stats_->backKeys;
        log("engine demo: back key, ending");
        Director::getInstance()->end();
    }

private:
    DemoStats* stats_ = nullptr;
    float time_ = 0;
    std::vector<Quad*> balls_, squares_, glows_, tiles_;  // children, held by this layer
    Trail* trail_ = nullptr;
    Quad* marker_ = nullptr;
};

} // namespace

Scene* createDemoScene(DemoStats* stats)
{
    Scene* scene = Scene::create();
    DemoLayer* layer = DemoLayer::create(stats);
    if (!scene || !layer) {
        log("engine demo: could not build the demo scene");
        // Null if the scene failed, an empty scene if only the layer did: a non-null result does
        // not prove that the demo was built.
        return scene;
    }
    scene->addChild(layer);
    return scene;
}

} // namespace demo
