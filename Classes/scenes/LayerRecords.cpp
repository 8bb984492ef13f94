/*
 * Builds the records screen once in init and afterwards rebuilds only its table. The totals go
 * straight onto the layer, while a page of the table hangs under page_node_, so showPage can drop
 * the old page as one node and fill a new one. All figures are read from the shared profile and
 * nothing is written back. The helpers picture, number and clock place the parts from left to
 * right; number returns the x where the next part may start.
 */
#include "Classes/scenes/LayerRecords.h"

#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/scenes/ScreenParts.h"
#include "Classes/track/LevelCatalogue.h"
#include "Classes/ui/KivNumber.h"
#include "Classes/ui/MenuButton.h"

#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {
constexpr int kZBoard = 1, kZRows = 10;
constexpr int kNumberType = 4;  // the menus' own digits
constexpr int kSpacing = 18;
const char* const kColumnFrames[kDifficultyCount] = {"recrelaxed.png", "recnormal.png", "rechard.png"};

Sprite* picture(Node* parent, const std::string& frame, Vec2 at, Vec2 anchor = Vec2(0.5f, 0.5f), float scale = 1)
{
    Sprite* s = Sprite::createWithSpriteFrameName(frame);
    s->setAnchorPoint(anchor);
    s->setPosition(at);
    s->setScale(scale);
    parent->addChild(s, kZRows);
    return s;
}

// A number whose digits' left edge is at x, their middle at y; the x just past its last digit.
float number(Node* parent, int value, float x, float y, float scale = 1)
{
    KivNumber* n = KivNumber::create(value, kSpacing, kNumberType);
    n->setScale(scale);
    n->setPosition(x, y - 16 * scale);
    parent->addChild(n, kZRows);
    // The step is the digit count times the spacing, so three digits at scale 0.7 move x on by
    // 37.8. A count of zero still takes the room of one digit, which keeps what follows off the
    // number.
    return x + float(std::max(1, n->getDigitCount()) * kSpacing) * scale;
}

// "m:ss".
void clock(Node* parent, int seconds, float x, float y, float scale = 1)
{
    // Minutes are not carried into hours: 3725 seconds gives 62:05. The seconds are drawn as two
    // separate digits, which keeps the leading zero that a single number would lose.
    const LayerRecords::Clock c = LayerRecords::clockOf(seconds);
    x = number(parent, c.minutes, x, y, scale);
    picture(parent, "optcolon.png", Vec2(x + 1, y), Vec2(0, 0.5f), scale);
    x += 8 * scale;
    x = number(parent, c.seconds / 10, x, y, scale);
    number(parent, c.seconds % 10, x, y, scale);
}
} // namespace

LayerRecords* LayerRecords::create()
{
    auto* l = new LayerRecords;
    return autoreleased(l, l->init());
}

Scene* LayerRecords::scene()
{
    Scene* s = Scene::create();
    if (LayerRecords* l = create()) s->addChild(l);
    return s;
}

bool LayerRecords::init()
{
    if (!Layer::init()) return false;
    screenparts::addPageBackground(this, -1);
    picture(this, "rectitle.png", Vec2(640, 665));
    Sprite* board = picture(this, "optboard.png", Vec2(640, 350));
    board->setScaleX(1.22f);
    board->setScaleY(1.08f);
    // picture() has put the board at kZRows like everything else; the lower order places it behind
    // the rows whatever order they are added in.
    board->setZOrder(kZBoard);
    buildTotals();
    // The step of 215 is the one showPage uses for its cells. Change both together, or the
    // headings drift off their columns.
    for (int d = 0; d < kDifficultyCount; ++d) picture(this, kColumnFrames[d], Vec2(640 + 215 * float(d), 560));
    picture(this, "reclevel.png", Vec2(480, 560));
    auto arrow = [this](const char* base, Vec2 at, int delta) {
        MenuItemSprite* item = screenparts::spriteItem((std::string(base) + "1.png").c_str(), (std::string(base) + "2.png").c_str(),
                                                       [this, delta](Ref*) {
                                                           playButtonSound();
                                                           // page_ is read at the press, not when the button is
                                                           // built. The arrows are children of the layer and
                                                           // not of page_node_, so they stay when showPage
                                                           // removes the old page.
                                                           showPage(page_ + delta);
                                                       });
        item->setScale(0.7f);
        addChild(screenparts::menuOf(item, at), kZRows);
    };
    arrow("jklleftbtn", Vec2(860, 50), -1);
    arrow("jklrightbtn", Vec2(1000, 50), 1);
    MenuItemSprite* back = screenparts::spriteItem("jklbackbtn1.png", "jklbackbtn2.png", [this](Ref*) { goBack(); });
    addChild(screenparts::menuOf(back, Vec2(640, 50)), kZRows);
    showPage(0);
    setKeypadEnabled(true);
    return true;
}

// Sums over all levels first, then writes one row per label. The case numbers in the switch follow
// the order of labels, so a new or moved label needs its case, and the loop's count, changed with
// it.
void LayerRecords::buildTotals()
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    const PlayRecords r = profile->records();
    int stars = 0, won = 0;
    for (int level = 1; level <= KivUserDefaultManager::kLastLevel; ++level) {
        int best = 0;
        // A level counts once, with its best result over the difficulties: 2 stars on one and 3 on
        // another add 3 stars and one level won, not 5 and two.
        for (Difficulty d : kDifficulties) best = std::max(best, profile->getStarsNumber(themeOfLevel(level), level, d));
        stars += best;
        won += best > 0;
    }
    const char* const labels[] = {"recstars.png", "recwon.png", "rectime.png", "recfired.png", "rechits.png", "reccombo.png", "recchain.png"};
    constexpr float kTop = 505, kStep = 56, kLabelX = 30, kValueX = 290;
    picture(this, "rectotals.png", Vec2(kLabelX, 560), Vec2(0, 0.5f));
    for (int i = 0; i < 7; ++i) {
        const float y = kTop - kStep * float(i);
        picture(this, labels[i], Vec2(kLabelX, y), Vec2(0, 0.5f), 0.85f);
        switch (i) {
        case 0: number(this, stars, kValueX, y); break;
        case 1: number(this, won, kValueX, y); break;
        case 2: clock(this, r.secondsPlayed, kValueX, y); break;
        case 3: number(this, r.ballsFired, kValueX, y); break;
        case 4: {
            // The product is taken in long long because hits times 100 would overflow a 32-bit int
            // above about 21 million hits. The division cuts off, so 2 hits of 3 shows 66, and
            // with no ball fired the rate is 0.
            const int percent = r.ballsFired > 0 ? int((long long)r.ballsHit * 100 / r.ballsFired) : 0;
            picture(this, "optpercent.png", Vec2(number(this, percent, kValueX, y) + 2, y), Vec2(0, 0.5f));
            break;
        }
        case 5: number(this, r.bestCombo, kValueX, y); break;
        default: number(this, r.longestClear, kValueX, y); break;
        }
    }
}

void LayerRecords::showPage(int page)
{
    // The remainder of a negative number is negative in C++, hence the added kPages: -1 becomes 5,
    // and 6 becomes 0.
    page_ = (page % kPages + kPages) % kPages;
    // The pointer is null on the first call, made from init; later the old page goes with all its
    // rows.
    if (page_node_) removeChild(page_node_, true);
    page_node_ = Node::create();
    addChild(page_node_, kZRows);
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    constexpr float kTop = 505, kStep = 52;
    for (int row = 0; row < kLevelsPerPage; ++row) {
        // Levels count from 1: page 5, row 7 gives 5 * 8 + 7 + 1 = 48.
        const int level = page_ * kLevelsPerPage + row + 1;
        const float y = kTop - kStep * float(row);
        number(page_node_, level, 462, y);
        for (int d = 0; d < kDifficultyCount; ++d) {
            const Difficulty diff = Difficulty(d);
            const float x = 548 + 215 * float(d);
            const int stars = profile->getStarsNumber(themeOfLevel(level), level, diff);
            picture(page_node_, "recstars" + std::to_string(stars) + ".png", Vec2(x, y), Vec2(0, 0.5f), 0.8f);
            // The star picture is drawn for zero stars too, but a level without stars shows no
            // score or time.
            if (stars == 0) continue;
            number(page_node_, profile->getBestScores(level, diff), x + 66, y, 0.7f);
            // A time of 0 leaves the place empty instead of showing 0:00.
            if (const int t = profile->getBestTime(level, diff)) clock(page_node_, t, x + 140, y, 0.7f);
        }
    }
}

void LayerRecords::goBack()
{
    // Both the button and the back key come here; a press during a scene change is dropped, so a
    // second change is not started.
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    SceneFlow::go(Screen::Welcome, kBackFade);
}
