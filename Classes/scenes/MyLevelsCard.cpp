/*
 * Draws one page of the player's own levels as tiles with round buttons and turns a tap into an
 * Action for the screen that holds the card. create() reads the folder's list, showPage() picks a
 * page of it, and build() throws the children away and makes them anew, computing thumbnails and
 * button pictures pixel by pixel. Drawing and tapping take their positions from the same
 * functions, so the two cannot drift apart. Copying and deleting happen inside tap(), but levels_
 * is not read again there: after Action::Changed the holder needs a new card.
 */
#include "Classes/scenes/MyLevelsCard.h"

#include "Classes/track/Bezier.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/track/TrackPicture.h"
#include "Classes/host/KivBridge.h"
#include "Classes/ui/TextLine.h"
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
// Used for both axes in thumbnail(), so the level picture must be at least this many times the
// tile's height as well as its width, or the averaging would read past its end.
constexpr int kShrink = kTrackPictureWidth / MyLevelsCard::kTileWidth;

// The ground of each theme under a thumbnail: the colour its backgrounds are mostly.
constexpr uint8_t kGround[4][3] = {{205, 170, 110}, {150, 150, 140}, {200, 225, 240}, {120, 110, 95}};

// Runs the control points through Bezier::buildPath() and keeps just the positions of the
// resulting curve.
std::vector<Vec2> sampled(const std::vector<Vec2>& controls)
{
    std::vector<Vec2> out;
    if (controls.size() < 3) return out;  // a draft's first points: no curve yet
    RefPtr<Array<CurvePoint>> points(Array<CurvePoint>::create());
    Bezier::buildPath(controls.data(), int(controls.size()), points.get());
    for (const CurvePoint* p : *points) out.push_back(p->position);
    return out;
}

// The level's track on its ground, a quarter of the level picture's size (each pixel the mean of 4 x 4);
// a draft's frame is dashed in amber, work still to do.
std::vector<uint8_t> thumbnail(const LevelFile& level, bool draft)
{
    // The main path goes in even when it is empty, as for a draft with fewer than three points.
    std::vector<std::vector<Vec2>> paths{sampled(level.mainPath)};
    if (!level.secondPath.empty()) paths.push_back(sampled(level.secondPath));
    const std::vector<uint8_t> track = drawTrackPicture(paths, level.theme);
    // Themes count from 1 and the table from 0; a theme outside 1 to 4 takes the first ground.
    const uint8_t* ground = kGround[(level.theme >= 1 && level.theme <= 4 ? level.theme : 1) - 1];
    const int w = MyLevelsCard::kTileWidth, h = MyLevelsCard::kTileHeight;
    std::vector<uint8_t> out(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned sum[3] = {0, 0, 0};
            for (int dy = 0; dy < kShrink; ++dy) {
                for (int dx = 0; dx < kShrink; ++dx) {
                    const uint8_t* p = &track[(std::size_t(y * kShrink + dy) * kTrackPictureWidth + std::size_t(x * kShrink + dx)) * 4];
                    // Lays the track pixel over the ground by its alpha; the 127 rounds to the
                    // nearest whole number. Colour 200 at alpha 128 over ground 100 gives (25600 +
                    // 12700 + 127) / 255 = 150.
                    for (int k = 0; k < 3; ++k) sum[k] += (p[k] * p[3] + ground[k] * (255u - p[3]) + 127) / 255;
                }
            }
            uint8_t* o = &out[(std::size_t(y) * w + std::size_t(x)) * 4];
            const bool frame = x < kBorder || y < kBorder || x >= w - kBorder || y >= h - kBorder;
            // Dashes follow the diagonal: where x + y is 0 to 11 the frame is amber, from 12 to 23
            // grey, and so on, which makes 12 pixel dashes along all four edges.
            const bool dash = draft && ((x + y) / 12) % 2 == 0;
            static constexpr uint8_t kFrame[3] = {60, 60, 60}, kDraftFrame[3] = {245, 180, 40};
            for (int k = 0; k < 3; ++k) o[k] = frame ? (dash ? kDraftFrame[k] : kFrame[k]) : uint8_t(sum[k] / (kShrink * kShrink));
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
            // Both coordinates are scaled to 0..1, so the cross runs from corner to corner
            // although the tile is not square.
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

constexpr int kButton = 36;        // pixels of a round button
// Under half of kButtonStep (2 * 19 = 38 against 42), so no tap can reach two neighbouring buttons
// under a tile.
constexpr float kButtonReach = 19; // design units from a button's centre that press it
constexpr float kButtonStep = 42;  // between two buttons under a tile
// Well away from the tiles' tags, which are their places on the page, since ask() finds a tile by
// that tag.
constexpr int kPanelTag = 900;
constexpr float kTextScale = 0.55f;  // of the letters over a tile
constexpr float kStripHeight = 24;

enum class Glyph { Copy, Cross, Tick, Rename, Edit, Share, Import, Up, Down };

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Distance from p to the segment a-b.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    // How far along the segment the nearest point lies, held to its two ends. From (0, 0) to (10,
    // 0), the point (13, 4) gives 1.3, held to 1, and so a distance of 5 from the end. The ends
    // must differ, or this divides by zero.
    const float t = clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// The white ink of a glyph at p (rows top to bottom, the button's centre at 0), s its half size.
float glyphInk(Glyph glyph, float px, float py, float s, float w)
{
    // Ink is full up to w - 1 from the line and fades to nothing at w: with w = 2.6 a distance of
    // 1.6 gives 1, 2.1 gives 0.5. Strokes are joined with max, so crossings do not get brighter.
    auto line = [&](float ax, float ay, float bx, float by) { return clamp01(w - segmentDistance(px, py, ax, ay, bx, by)); };
    auto dot = [&](float cx, float cy, float r) { return clamp01(r - std::hypot(px - cx, py - cy)); };
    switch (glyph) {
    case Glyph::Cross: return std::max(line(-s, -s, s, s), line(-s, s, s, -s));
    case Glyph::Tick: return std::max(line(-s, 0, -s * 0.3f, s * 0.7f), line(-s * 0.3f, s * 0.7f, s, -s * 0.7f));
    case Glyph::Rename:  // a pencil over a line
        return std::max({line(-s * 0.6f, s * 0.35f, s * 0.6f, -s * 0.85f), dot(-s * 0.7f, s * 0.45f, w * 0.9f),
                         line(-s, s * 0.95f, s, s * 0.95f) * 0.8f});
    case Glyph::Edit:  // a path through three handles
        return std::max({line(-s * 0.8f, s * 0.6f, 0, -s * 0.5f) * 0.8f, line(0, -s * 0.5f, s * 0.8f, s * 0.4f) * 0.8f,
                         dot(-s * 0.8f, s * 0.6f, w * 1.5f), dot(0, -s * 0.5f, w * 1.5f), dot(s * 0.8f, s * 0.4f, w * 1.5f)});
    case Glyph::Share:  // an arrow up out of a tray
    case Glyph::Import: {  // an arrow down into it
        // Rows run downwards, so a negative y is up. With s = 8, Share has its tip at -8 and its
        // tail at 2, Import the reverse.
        const float tip = glyph == Glyph::Share ? -s : s * 0.25f, tail = glyph == Glyph::Share ? s * 0.25f : -s;
        // The barbs always lean back towards the tail: for s = 8 they end at -4 for Share and at
        // -2 for Import.
        const float back = glyph == Glyph::Share ? s * 0.5f : -s * 0.5f;
        return std::max({line(0, tail, 0, tip), line(0, tip, -s * 0.45f, tip + back), line(0, tip, s * 0.45f, tip + back),
                         line(-s, s * 0.35f, -s, s), line(-s, s, s, s), line(s, s, s, s * 0.35f)});
    }
    case Glyph::Up:
    case Glyph::Down: {
        // Mirrors the same chevron: for Up the point is at -0.4 s, above its two ends.
        const float k = glyph == Glyph::Up ? 1 : -1;
        return std::max(line(-s * 0.7f, k * s * 0.35f, 0, -k * s * 0.4f), line(0, -k * s * 0.4f, s * 0.7f, k * s * 0.35f));
    }
    case Glyph::Copy: {
        // Two sheets, one over the other.
        auto frame = [&](float cx, float cy) {
            const float hx = s * 0.55f, hy = s * 0.7f;
            const float ex = std::fabs(px - cx) - hx, ey = std::fabs(py - cy) - hy;
            // Signed distance to the sheet's rectangle: positive outside, zero on the edge,
            // negative inside. The absolute value below turns it into an outline with an empty
            // middle.
            const float outside = std::hypot(std::max(ex, 0.0f), std::max(ey, 0.0f)) + std::min(std::max(ex, ey), 0.0f);
            return clamp01(w * 0.6f - std::fabs(outside));
        };
        return std::max(frame(-s * 0.25f, -s * 0.25f), frame(s * 0.25f, s * 0.25f));
    }
    }
    return 0;
}

// A round button like the game's arrows (a lit disc with a dark rim) with a white glyph.
std::vector<uint8_t> roundButton(Glyph glyph, const uint8_t (&colour)[3], int size = kButton)
{
    // Starts fully transparent; pixels beyond the disc are skipped below and stay that way.
    std::vector<uint8_t> out(std::size_t(size) * size * 4, 0);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured at the pixel's middle, so the disc sits evenly: at size 36 the columns run
            // from -17.5 to 17.5.
            const float px = float(x) + 0.5f - r, py = float(y) + 0.5f - r;  // rows top to bottom
            const float d = std::hypot(px, py);
            const float cover = clamp01(r - d);
            if (cover <= 0) continue;
            // 1 near the top and 0.4 at the bottom, which makes the colour factor below run from
            // 1.2 down to 0.84; the min there stops bright colours from passing 255.
            const float lit = clamp01(0.75f - py / r * 0.35f);  // lighter towards the top
            const bool rim = d > r - 3;
            float rgb[3];
            for (int k = 0; k < 3; ++k) rgb[k] = rim ? colour[k] * 0.5f : std::min(255.0f, colour[k] * (0.6f + 0.6f * lit));
            // The stroke grows with the button: 2.6 pixels at size 36, about 3.5 at 48.
            const float ink = glyphInk(glyph, px, py, r * 0.45f, 2.6f * float(size) / 36.0f);  // with a soft edge
            uint8_t* o = &out[(std::size_t(y) * size + std::size_t(x)) * 4];
            for (int k = 0; k < 3; ++k) o[k] = uint8_t(rgb[k] + (255 - rgb[k]) * ink + 0.5f);
            o[3] = uint8_t(cover * 255 + 0.5f);
        }
    }
    return out;
}

constexpr uint8_t kOrange[3] = {240, 140, 30}, kRed[3] = {210, 50, 40}, kGreen[3] = {60, 170, 60},
                  kBlue[3] = {50, 120, 210}, kPurple[3] = {140, 70, 190};

// What the rating says in a few letters.
std::string ratingText(const RatingSummary& r)
{
    // Gives for instance "40% won ~ L12" when asHardAs is 12, and "40% won, hardest" when it is 0.
    // A level no expert run wins is called too hard whatever asHardAs says.
    if (!r.rated) return "not rated";
    const std::string win = std::to_string(r.casualWinPercent) + "% won";
    if (!r.expertWins) return win + ", too hard";
    return win + (r.asHardAs > 0 ? " ~ L" + std::to_string(r.asHardAs) : ", hardest");
}

// create() opens a new card on it; showPage() clamps it, so a list that has become shorter is no
// trouble.
int g_shownPage = 0;  // the page the card showed last, kept while the program runs

} // namespace

MyLevelsCard* MyLevelsCard::create(const MyLevels& folder, bool importable)
{
    std::vector<MyLevel> levels = folder.list();
    // An empty folder still gets a card when the host can import, so that there is a button to
    // import with.
    if (levels.empty() && !importable) return nullptr;
    auto* card = new MyLevelsCard;
    card->levels_ = std::move(levels);
    card->folder_ = folder;
    card->importable_ = importable;
    if (card->init()) {
        card->setContentSize(Size(kWidth, kHeight));
        card->setAnchorPoint(Vec2(0.5f, 0.5f));
        card->showPage(g_shownPage);
    }
    return autoreleased(card, true);
}

// Rounded up, and at least 1 so that an empty list has a page to show. With six tiles, 13 levels
// give (13 + 5) / 6 = 3 pages.
int MyLevelsCard::pageCount() const { return std::max(1, (int(levels_.size()) + kTiles - 1) / kTiles); }

// The last page can be part full: of 13 levels, page 2 shows 13 - 12 = 1.
int MyLevelsCard::shownCount() const { return std::clamp(int(levels_.size()) - page_ * kTiles, 0, kTiles); }

bool MyLevelsCard::showPage(int page)
{
    // Stepping past either end is clamped back to the present page, which returns false, and tap()
    // reports that as Refused.
    page = std::clamp(page, 0, pageCount() - 1);
    // built_ lets the very first call through, when the page asked for may equal page_ although
    // nothing is drawn. Later it saves computing all the pictures again.
    if (page == page_ && built_) return false;
    page_ = g_shownPage = page;
    // Has to come before build(), which removes all children: the panel's pointer and asking_ are
    // reset while the panel is still there.
    closePanel();
    build();
    return true;
}

// Takes a place on the present page, not in the whole list, and gives null for one that holds no
// level, -1 included. The pointer leads into levels_ and lasts as long as that list is unchanged.
const MyLevel* MyLevelsCard::shown(int i) const
{
    return i >= 0 && i < shownCount() ? &levels_[std::size_t(page_ * kTiles + i)] : nullptr;
}

// Column 1 is the middle one, hence the - 1. Tile 4 is column 1 of row 1: x 360, y 180 + 110 - 165
// = 125.
Vec2 MyLevelsCard::tileCentre(int i) const
{
    const int column = i % kColumns, row = i / kColumns;
    return Vec2(kWidth / 2 + (float(column) - 1) * kColumnStep, kHeight / 2 + 110 - float(row) * kRowStep);
}

// Tests the tile at its drawn, reduced size; the gaps between tiles give -1.
int MyLevelsCard::tileAt(Vec2 point) const
{
    for (int i = 0; i < shownCount(); ++i) {
        const Vec2 c = tileCentre(i);
        if (std::fabs(point.x - c.x) <= kTileScale * kTileWidth / 2 && std::fabs(point.y - c.y) <= kTileScale * kTileHeight / 2)
            return i;
    }
    return -1;
}

// The button with value 2 sits under the tile's middle and the others 42 units apart to each side,
// so value 0 is 84 to the left. At 22 below the tile's edge, a button of radius 18 leaves 4 units
// free.
Vec2 MyLevelsCard::button(int i, Button which) const
{
    return tileCentre(i) + Vec2((float(int(which)) - 2) * kButtonStep, -kTileScale * kTileHeight / 2 - 22);
}

// Level with the enlarged tile that ask() puts at (250, 210).
Vec2 MyLevelsCard::confirmButton() const { return Vec2(kWidth / 2 + 170, kHeight / 2 + 30); }
Vec2 MyLevelsCard::cancelButton() const { return Vec2(kWidth / 2 + 250, kHeight / 2 + 30); }
// Beside the card, clear of the theme arrows halfway up the screen.
Vec2 MyLevelsCard::previousPageButton() const { return Vec2(kWidth + 60, kHeight - 50); }
Vec2 MyLevelsCard::nextPageButton() const { return Vec2(kWidth + 60, 50); }
// At x -60, and the page arrows at 780, these lie outside the 720 wide card: the holder must pass
// on taps from beside the card too.
Vec2 MyLevelsCard::importButton() const { return Vec2(-60, kHeight - 50); }

MyLevelsCard::Action MyLevelsCard::tap(Vec2 point)
{
    auto near = [point](Vec2 at) { return std::hypot(point.x - at.x, point.y - at.y) <= kButtonReach; };
    // An open question takes every tap, so nothing under the shade can be pressed by accident.
    if (asking_ >= 0) {
        // Over the panel only its two buttons answer.
        if (near(confirmButton())) {
            std::string error;
            // Must run before closePanel(), which sets asking_ to -1; shown() would then return
            // null.
            const bool deleted = folder_.remove(shown(asking_)->file, error);
            closePanel();
            return deleted ? Action::Changed : Action::Refused;
        }
        if (near(cancelButton())) {
            closePanel();
            return Action::Kept;
        }
        return Action::None;
    }
    if (pageCount() > 1 && near(previousPageButton())) return showPage(page_ - 1) ? Action::Paged : Action::Refused;
    if (pageCount() > 1 && near(nextPageButton())) return showPage(page_ + 1) ? Action::Paged : Action::Refused;
    if (importable_ && near(importButton())) {
        KivBridge::importLevelFile();
        return Action::Import;
    }
    for (int i = 0; i < shownCount(); ++i) {
        const MyLevel& entry = *shown(i);
        // Tested before the damaged check below, because deleting is the one thing a damaged file
        // still allows.
        if (near(deleteButton(i))) {
            ask(i);
            return Action::Asked;
        }
        if (entry.damaged) continue;
        // The same condition as in build(), so the place where a draft has no share button does
        // not answer as one.
        if (entry.playable() && near(shareButton(i))) {
            KivBridge::shareLevelFile(folder_.pathOf(entry.file), entry.level.name);
            return Action::Shared;
        }
        if (near(copyButton(i))) {
            std::string copied, error;
            return folder_.copy(entry.file, copied, error) ? Action::Changed : Action::Refused;
        }
        if (near(renameButton(i))) {
            // The card only remembers which tile was meant; the holder asks for the name and then
            // calls renameChosen().
            chosen_ = i;
            return Action::Rename;
        }
        if (near(editButton(i))) {
            chosen_ = i;
            return Action::Edit;
        }
    }
    // Comes last, after all the buttons. A tile whose level cannot be played answers Refused.
    const int tile = tileAt(point);
    if (tile < 0) return Action::None;
    return chooseTile(tile) ? Action::Play : Action::Refused;
}

bool MyLevelsCard::renameChosen(const std::string& name, std::string& error) const
{
    // chosen_ is a place on the present page, so the page must not change between the tap and this
    // call, or another level would be renamed.
    const MyLevel* entry = shown(chosen_);
    if (!entry) {
        error = "no level chosen";
        return false;
    }
    std::string renamed;
    return folder_.rename(entry->file, name, renamed, error);
}

// Deletes nothing: it shows the question and sets asking_, which makes tap() listen to the two
// answers alone.
void MyLevelsCard::ask(int i)
{
    asking_ = i;
    panel_ = Node::create();
    LayerColor* shade = LayerColor::create(Color4B(20, 16, 12, 220), kWidth, kHeight);
    panel_->addChild(shade, 0);
    // The tile asked about, larger, beside the two answers.
    if (Sprite* tile = dynamic_cast<Sprite*>(getChildByTag(i))) {
        // Shares the tile's texture and is left unscaled, which makes it larger than the tile at
        // 0.85.
        Sprite* shown = Sprite::createWithTexture(tile->getTexture());
        shown->setPosition(Vec2(kWidth / 2 - 110, kHeight / 2 + 30));
        panel_->addChild(shown, 1);
    }
    Sprite* yes = Sprite::createWithTexture(Texture2D::createWithPixels(44, 44, roundButton(Glyph::Tick, kGreen, 44)));
    yes->setPosition(confirmButton());
    yes->setFocusable(true);
    panel_->addChild(yes, 1);
    Sprite* no = Sprite::createWithTexture(Texture2D::createWithPixels(44, 44, roundButton(Glyph::Cross, kRed, 44)));
    no->setPosition(cancelButton());
    no->setFocusable(true);
    panel_->addChild(no, 1);
    // Order 10 puts the shade over the tiles, buttons and text, which go up to 3.
    addChild(panel_, 10, kPanelTag);
}

// Also called when no panel is open, as showPage() does; then it just resets the fields.
void MyLevelsCard::closePanel()
{
    asking_ = -1;
    if (panel_) removeChild(panel_);
    panel_ = nullptr;
}

// The picture must be size x size pixels of four bytes, so a caller that draws with another size
// than kButton passes it here as well.
void MyLevelsCard::addButton(const std::vector<uint8_t>& picture, Vec2 at, int size)
{
    if (Texture2D* texture = Texture2D::createWithPixels(size, size, picture)) {
        Sprite* button = Sprite::createWithTexture(texture);
        button->setPosition(at);
        button->setFocusable(true);  // the keyboard focus stops on it; pressing it taps it
        addChild(button, 2);
    }
}

// Hands the level over to be played but changes no screen; that is left to the holder, told by
// Action::Play.
bool MyLevelsCard::chooseTile(int i) const
{
    const MyLevel* entry = shown(i);
    if (!entry || !entry->playable()) return false;
    playLevelFileAsFileLevel(entry->level);
    return true;
}

void MyLevelsCard::addStrip(Vec2 centre, const std::string& left, const std::string& right)
{
    const float width = kTileScale * kTileWidth;
    LayerColor* strip = LayerColor::create(Color4B(0, 0, 0, 150), width, kStripHeight);
    // A LayerColor is placed by its lower left corner, so half its size is taken off the centre.
    strip->setPosition(centre - Vec2(width / 2, kStripHeight / 2));
    addChild(strip, 2);
    // One text gets the whole strip, two get half each, less a margin of 8. The line is fitted
    // before it is scaled, so the room is divided by kTextScale: 110 units are asked for as 200,
    // which 0.55 brings back to 110.
    const float room = (right.empty() ? width : width / 2) - 8;
    if (TextLine* l = TextLine::create(left, room / kTextScale)) {
        // Multiplies the scale create() left on the line instead of replacing it, so any shrinking
        // done to fit the room is kept.
        l->setScale(l->getScale() * kTextScale);
        l->setAnchorPoint(Vec2(right.empty() ? 0.5f : 0.0f, 0.5f));
        l->setPosition(right.empty() ? centre : centre - Vec2(width / 2 - 4, 0));
        addChild(l, 3);
    }
    if (right.empty()) return;
    if (TextLine* r = TextLine::create(right, room / kTextScale)) {
        r->setScale(r->getScale() * kTextScale);
        r->setAnchorPoint(Vec2(1, 0.5f));
        r->setPosition(centre + Vec2(width / 2 - 4, 0));
        addChild(r, 3);
    }
}

void MyLevelsCard::build()
{
    removeAllChildrenWithCleanup(true);
    built_ = true;
    for (int i = 0; i < shownCount(); ++i) {
        const MyLevel& entry = *shown(i);
        Texture2D* picture = Texture2D::createWithPixels(kTileWidth, kTileHeight,
                                                         entry.damaged ? damagedTile() : thumbnail(entry.level, entry.draft));
        // Without a picture the whole entry is left out, its strips and buttons included.
        if (!picture) continue;
        Sprite* tile = Sprite::createWithTexture(picture);
        tile->setPosition(tileCentre(i));
        tile->setScale(kTileScale);
        tile->setFocusable(true);  // the keyboard focus stops on each tile; pressing it taps it
        // The tag is the tile's place on the page, by which ask() finds it again.
        addChild(tile, 1, i);
        // From the tile's centre to a strip lying flush inside its upper edge; subtracted, it
        // gives the lower edge.
        const float top = kTileScale * kTileHeight / 2 - kStripHeight / 2;
        // A damaged file is shown by its file name, as its level data cannot be relied on for a
        // name.
        addStrip(tileCentre(i) + Vec2(0, top), entry.damaged ? entry.file : entry.level.name, "");
        if (entry.draft)
            addStrip(tileCentre(i) - Vec2(0, top), "Unfinished draft", "");
        else if (!entry.damaged)
            addStrip(tileCentre(i) - Vec2(0, top), entry.bestScore > 0 ? "Best " + std::to_string(entry.bestScore) : "No score",
                     ratingText(entry.rating));
        if (!entry.damaged) {
            addButton(roundButton(Glyph::Copy, kOrange), copyButton(i));
            addButton(roundButton(Glyph::Rename, kBlue), renameButton(i));
            addButton(roundButton(Glyph::Edit, kPurple), editButton(i));
            // A draft is nobody else's to play yet.
            if (entry.playable()) addButton(roundButton(Glyph::Share, kGreen), shareButton(i));
        }
        // Outside the check above: damaged files get this button and no other.
        addButton(roundButton(Glyph::Cross, kRed), deleteButton(i));
    }
    if (pageCount() > 1) {
        addButton(roundButton(Glyph::Up, kOrange, 48), previousPageButton(), 48);
        addButton(roundButton(Glyph::Down, kOrange, 48), nextPageButton(), 48);
        if (TextLine* label = TextLine::create(std::to_string(page_ + 1) + "/" + std::to_string(pageCount()))) {
            label->setScale(0.7f);
            label->setPosition(previousPageButton() + Vec2(0, 42));  // above the arrows, clear of the theme arrow
            addChild(label, 2);
        }
    }
    if (importable_) addButton(roundButton(Glyph::Import, kGreen, 48), importButton(), 48);
    if (levels_.empty()) {
        // Only the way in: what the page is for until it holds a level.
        if (TextLine* hint = TextLine::create("No levels of your own yet: make one, or bring one in")) {
            hint->setScale(std::min(hint->getScale(), (kWidth - 40) / std::max(1.0f, hint->lineWidth())));
            hint->setPosition(Vec2(kWidth / 2, kHeight / 2 + 60));
            addChild(hint, 2);
        }
    }
}
