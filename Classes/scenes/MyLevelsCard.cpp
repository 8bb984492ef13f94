#include "Classes/scenes/MyLevelsCard.h"

#include "Classes/track/Bezier.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/track/TrackPicture.h"
#include "Classes/ui/KivNumber.h"
#include "engine/base/Array.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr float kWidth = 720, kHeight = 360;  // the card: room for the tiles and their scores
constexpr float kColumnStep = 250, kRowStep = 165;
constexpr float kTileScale = 0.85f;            // drawn a little smaller, clear of the arrows
constexpr int kBorder = 4;                     // pixels of the tile's frame
constexpr int kShrink = kTrackPictureWidth / MyLevelsCard::kTileWidth;

// The ground of each theme under a thumbnail: the colour its backgrounds are mostly.
constexpr uint8_t kGround[4][3] = {{205, 170, 110}, {150, 150, 140}, {200, 225, 240}, {120, 110, 95}};

std::vector<Vec2> sampled(const std::vector<Vec2>& controls)
{
    std::vector<Vec2> out;
    if (controls.empty()) return out;
    RefPtr<Array<CurvePoint>> points(Array<CurvePoint>::create());
    Bezier::buildPath(controls.data(), int(controls.size()), points.get());
    for (const CurvePoint* p : *points) out.push_back(p->position);
    return out;
}

// The level's track on its ground, a quarter of the level picture's size (each pixel the mean of 4 x 4).
std::vector<uint8_t> thumbnail(const LevelFile& level)
{
    std::vector<std::vector<Vec2>> paths{sampled(level.mainPath)};
    if (!level.secondPath.empty()) paths.push_back(sampled(level.secondPath));
    const std::vector<uint8_t> track = drawTrackPicture(paths, level.theme);
    const uint8_t* ground = kGround[(level.theme >= 1 && level.theme <= 4 ? level.theme : 1) - 1];
    const int w = MyLevelsCard::kTileWidth, h = MyLevelsCard::kTileHeight;
    std::vector<uint8_t> out(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned sum[3] = {0, 0, 0};
            for (int dy = 0; dy < kShrink; ++dy) {
                for (int dx = 0; dx < kShrink; ++dx) {
                    const uint8_t* p = &track[(std::size_t(y * kShrink + dy) * kTrackPictureWidth + std::size_t(x * kShrink + dx)) * 4];
                    for (int k = 0; k < 3; ++k) sum[k] += (p[k] * p[3] + ground[k] * (255u - p[3]) + 127) / 255;
                }
            }
            uint8_t* o = &out[(std::size_t(y) * w + std::size_t(x)) * 4];
            const bool frame = x < kBorder || y < kBorder || x >= w - kBorder || y >= h - kBorder;
            for (int k = 0; k < 3; ++k) o[k] = frame ? uint8_t(60) : uint8_t(sum[k] / (kShrink * kShrink));
            o[3] = 255;
        }
    }
    return out;
}

// A dark tile crossed out in red: a file there that cannot be played.
std::vector<uint8_t> damagedTile()
{
    const int w = MyLevelsCard::kTileWidth, h = MyLevelsCard::kTileHeight;
    std::vector<uint8_t> out(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* o = &out[(std::size_t(y) * w + std::size_t(x)) * 4];
            const float u = float(x) / float(w), v = float(y) / float(h);
            const bool cross = std::fabs(u - v) < 0.03f || std::fabs(u + v - 1) < 0.03f;
            o[0] = cross ? 210 : 50;
            o[1] = cross ? 40 : 50;
            o[2] = cross ? 40 : 55;
            o[3] = 255;
        }
    }
    return out;
}

constexpr int kButton = 44;        // pixels of a round button
constexpr float kButtonReach = 24; // design units from a button's centre that press it
constexpr int kPanelTag = 900;

enum class Glyph { Copy, Cross, Tick };

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Distance from p to the segment a-b.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    const float t = clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// A round button like the game's arrows (a lit disc with a dark rim) with a white glyph.
std::vector<uint8_t> roundButton(Glyph glyph, const uint8_t (&colour)[3])
{
    std::vector<uint8_t> out(std::size_t(kButton) * kButton * 4, 0);
    const float r = kButton / 2.0f;
    for (int y = 0; y < kButton; ++y) {
        for (int x = 0; x < kButton; ++x) {
            const float px = float(x) + 0.5f - r, py = float(y) + 0.5f - r;  // rows top to bottom
            const float d = std::hypot(px, py);
            const float cover = clamp01(r - d);
            if (cover <= 0) continue;
            const float lit = clamp01(0.75f - py / r * 0.35f);  // lighter towards the top
            const bool rim = d > r - 3;
            float rgb[3];
            for (int k = 0; k < 3; ++k) rgb[k] = rim ? colour[k] * 0.5f : std::min(255.0f, colour[k] * (0.6f + 0.6f * lit));
            float ink = 0;  // the glyph, with a soft edge
            const float s = r * 0.45f, w = 3.2f;
            if (glyph == Glyph::Cross) {
                ink = std::max(clamp01(w - segmentDistance(px, py, -s, -s, s, s)), clamp01(w - segmentDistance(px, py, -s, s, s, -s)));
            } else if (glyph == Glyph::Tick) {
                ink = std::max(clamp01(w - segmentDistance(px, py, -s, 0, -s * 0.3f, s * 0.7f)),
                               clamp01(w - segmentDistance(px, py, -s * 0.3f, s * 0.7f, s, -s * 0.7f)));
            } else {
                // Two sheets, one over the other.
                auto frame = [&](float cx, float cy) {
                    const float hx = s * 0.55f, hy = s * 0.7f;
                    const float ex = std::fabs(px - cx) - hx, ey = std::fabs(py - cy) - hy;
                    const float outside = std::hypot(std::max(ex, 0.0f), std::max(ey, 0.0f)) + std::min(std::max(ex, ey), 0.0f);
                    return clamp01(w * 0.6f - std::fabs(outside));
                };
                ink = std::max(frame(-s * 0.25f, -s * 0.25f), frame(s * 0.25f, s * 0.25f));
            }
            uint8_t* o = &out[(std::size_t(y) * kButton + std::size_t(x)) * 4];
            for (int k = 0; k < 3; ++k) o[k] = uint8_t(rgb[k] + (255 - rgb[k]) * ink + 0.5f);
            o[3] = uint8_t(cover * 255 + 0.5f);
        }
    }
    return out;
}

constexpr uint8_t kOrange[3] = {240, 140, 30}, kRed[3] = {210, 50, 40}, kGreen[3] = {60, 170, 60};

} // namespace

MyLevelsCard* MyLevelsCard::create(const MyLevels& folder)
{
    std::vector<MyLevel> levels = folder.list();
    if (levels.empty()) return nullptr;
    auto* card = new MyLevelsCard;
    if (levels.size() > std::size_t(kTiles)) levels.resize(kTiles);
    card->levels_ = std::move(levels);
    card->folder_ = folder;
    if (card->init()) card->build();
    return autoreleased(card, true);
}

Vec2 MyLevelsCard::tileCentre(int i) const
{
    const int column = i % kColumns, row = i / kColumns;
    return Vec2(kWidth / 2 + (float(column) - 1) * kColumnStep, kHeight / 2 + 110 - float(row) * kRowStep);
}

int MyLevelsCard::tileAt(Vec2 point) const
{
    for (int i = 0; i < int(levels_.size()); ++i) {
        const Vec2 c = tileCentre(i);
        if (std::fabs(point.x - c.x) <= kTileScale * kTileWidth / 2 && std::fabs(point.y - c.y) <= kTileScale * kTileHeight / 2)
            return i;
    }
    return -1;
}

Vec2 MyLevelsCard::copyButton(int i) const
{
    return tileCentre(i) + Vec2(-kTileScale * kTileWidth / 2 + kButton / 2.0f, -kTileScale * kTileHeight / 2 - 20);
}

Vec2 MyLevelsCard::deleteButton(int i) const
{
    return tileCentre(i) + Vec2(kTileScale * kTileWidth / 2 - kButton / 2.0f, -kTileScale * kTileHeight / 2 - 20);
}

Vec2 MyLevelsCard::confirmButton() const { return Vec2(kWidth / 2 + 170, kHeight / 2 + 30); }
Vec2 MyLevelsCard::cancelButton() const { return Vec2(kWidth / 2 + 250, kHeight / 2 + 30); }

MyLevelsCard::Action MyLevelsCard::tap(Vec2 point)
{
    auto near = [point](Vec2 at) { return std::hypot(point.x - at.x, point.y - at.y) <= kButtonReach; };
    if (asking_ >= 0) {
        // Over the panel only its two buttons answer.
        if (near(confirmButton())) {
            std::string error;
            const bool deleted = folder_.remove(levels_[std::size_t(asking_)].file, error);
            closePanel();
            return deleted ? Action::Changed : Action::Refused;
        }
        if (near(cancelButton())) {
            closePanel();
            return Action::Kept;
        }
        return Action::None;
    }
    for (int i = 0; i < int(levels_.size()); ++i) {
        if (near(deleteButton(i))) {
            ask(i);
            return Action::Asked;
        }
        if (!levels_[std::size_t(i)].damaged && near(copyButton(i))) {
            std::string copied, error;
            return folder_.copy(levels_[std::size_t(i)].file, copied, error) ? Action::Changed : Action::Refused;
        }
    }
    const int tile = tileAt(point);
    if (tile < 0) return Action::None;
    return chooseTile(tile) ? Action::Play : Action::Refused;
}

void MyLevelsCard::ask(int i)
{
    asking_ = i;
    panel_ = Node::create();
    LayerColor* shade = LayerColor::create(Color4B(20, 16, 12, 220), kWidth, kHeight);
    panel_->addChild(shade, 0);
    // The tile asked about, larger, beside the two answers.
    if (Sprite* tile = dynamic_cast<Sprite*>(getChildByTag(i))) {
        Sprite* shown = Sprite::createWithTexture(tile->getTexture());
        shown->setPosition(Vec2(kWidth / 2 - 110, kHeight / 2 + 30));
        panel_->addChild(shown, 1);
    }
    Sprite* yes = Sprite::createWithTexture(Texture2D::createWithPixels(kButton, kButton, roundButton(Glyph::Tick, kGreen)));
    yes->setPosition(confirmButton());
    yes->setFocusable(true);
    panel_->addChild(yes, 1);
    Sprite* no = Sprite::createWithTexture(Texture2D::createWithPixels(kButton, kButton, roundButton(Glyph::Cross, kRed)));
    no->setPosition(cancelButton());
    no->setFocusable(true);
    panel_->addChild(no, 1);
    addChild(panel_, 10, kPanelTag);
}

void MyLevelsCard::closePanel()
{
    asking_ = -1;
    if (panel_) removeChild(panel_);
    panel_ = nullptr;
}

void MyLevelsCard::addButton(const std::vector<uint8_t>& picture, Vec2 at)
{
    if (Texture2D* texture = Texture2D::createWithPixels(kButton, kButton, picture)) {
        Sprite* button = Sprite::createWithTexture(texture);
        button->setPosition(at);
        addChild(button, 2);
    }
}

bool MyLevelsCard::chooseTile(int i) const
{
    if (i < 0 || i >= int(levels_.size()) || levels_[std::size_t(i)].damaged) return false;
    playLevelFileAsFileLevel(levels_[std::size_t(i)].level);
    return true;
}

void MyLevelsCard::build()
{
    setContentSize(Size(kWidth, kHeight));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    for (int i = 0; i < int(levels_.size()); ++i) {
        const MyLevel& entry = levels_[std::size_t(i)];
        Texture2D* picture = Texture2D::createWithPixels(kTileWidth, kTileHeight,
                                                         entry.damaged ? damagedTile() : thumbnail(entry.level));
        if (!picture) continue;
        Sprite* tile = Sprite::createWithTexture(picture);
        tile->setPosition(tileCentre(i));
        tile->setScale(kTileScale);
        tile->setFocusable(true);  // the keyboard focus stops on each tile; pressing it taps it
        addChild(tile, 1, i);
        if (!entry.damaged) addButton(roundButton(Glyph::Copy, kOrange), copyButton(i));
        addButton(roundButton(Glyph::Cross, kRed), deleteButton(i));
        if (entry.damaged || entry.bestScore <= 0) continue;
        if (KivNumber* best = KivNumber::create(entry.bestScore, 21, 1)) {
            // The digits run right from the position, 21 apart: centred between the two buttons.
            const float width = 21.0f * float(std::to_string(entry.bestScore).size());
            best->setPosition(tileCentre(i) + Vec2(-width / 2, -kTileScale * kTileHeight / 2 - 30));
            addChild(best, 2);
        }
    }
}
