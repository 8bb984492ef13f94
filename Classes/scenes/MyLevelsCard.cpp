#include "Classes/scenes/MyLevelsCard.h"

#include "Classes/track/Bezier.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/track/TrackPicture.h"
#include "Classes/ui/KivNumber.h"
#include "engine/base/Array.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"

#include <cmath>

using namespace engine;

namespace {

constexpr float kWidth = 720, kHeight = 360;  // the card: room for the tiles and their scores
constexpr float kColumnStep = 250, kRowStep = 155;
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

} // namespace

MyLevelsCard* MyLevelsCard::create(const MyLevels& folder)
{
    std::vector<MyLevel> levels = folder.list();
    if (levels.empty()) return nullptr;
    auto* card = new MyLevelsCard;
    if (levels.size() > std::size_t(kTiles)) levels.resize(kTiles);
    card->levels_ = std::move(levels);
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
        if (entry.damaged || entry.bestScore <= 0) continue;
        if (KivNumber* best = KivNumber::create(entry.bestScore, 21, 1)) {
            best->setPosition(tileCentre(i) + Vec2(0, -kTileScale * kTileHeight / 2 - 20));
            addChild(best, 2);
        }
    }
}
