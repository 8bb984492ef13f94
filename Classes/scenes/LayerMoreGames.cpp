/*
 * Builds the scrolling list of other games and passes presses on to the host's store or to the
 * opener. Each store button carries its entry number as its tag, which gomoregameFun turns into a
 * store identifier. Dragging, the wheel and the Up and Down controls move the list without
 * checking its ends; as the list's delegate, scrollViewDidScroll brings it back into range. The
 * panel does not remove itself: closeFun asks the parent to close it.
 */
#include "Classes/scenes/LayerMoreGames.h"

#include "Classes/host/KivBridge.h"
#include "Classes/scenes/MoreGamesOwner.h"
#include "Classes/scenes/WexMenu.h"
#include "Classes/scenes/WexScrollView.h"
#include "Classes/ui/MenuButton.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

#include <cstdio>

using namespace engine;

namespace {

// Our studio's other games, in list order; the pictures "exit/icon%d.png" and "exit/desc%d.png"
// show them.
const char* const kStoreIdentifiers[LayerMoreGames::kEntryCount] = {
    "com.dorvika.bubblegarden", "com.dorvika.gemcascade", "com.dorvika.puzzleisle", "com.dorvika.starhopper",
    "com.dorvika.fruitlink",    "com.dorvika.tilequest",  "com.dorvika.oceanmatch", "com.dorvika.skyblocks",
    "com.dorvika.candypath",    "com.dorvika.wordmeadow",
};

// Lower numbers are asked first: the close button, then the title bar, then the list, and this
// blocker last. The order matters where they overlap, as the close button lies on the title bar
// and entries scroll beneath it.
constexpr int kBlockerPriority = TouchDispatcher::kMenuPriority;
constexpr int kTitlePriority = -999999;
constexpr int kClosePriority = -9999999;
constexpr int kListPriority = -99999;
// The list's window ends under the title bar: an entry scrolled up goes under the bar, never past it.
const Size kViewSize(800, 400);
const Size kContentSize(800, 960);

std::string numbered(const char* pattern, int n)
{
    // snprintf cuts a longer name at 63 characters and still ends it with a zero.
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

Sprite* picture(const std::string& file, Vec2 position)
{
    Sprite* s = Sprite::create(file);
    // A missing picture is logged and its sprite is still returned, so it leaves a gap in the
    // panel and does not stop it from being made.
    if (!s->getTexture()) log("LayerMoreGames: picture \"%s\" is missing", file.c_str());
    s->setPosition(position);
    return s;
}

} // namespace

LayerMoreGames* LayerMoreGames::create(int ownerKind)
{
    auto* panel = new LayerMoreGames;
    return autoreleased(panel, panel->initWithOwner(ownerKind));
}

// Entries count from 1 and the table from 0: 1 gives the first identifier, 10 the last, and 0 or
// 11 null.
const char* LayerMoreGames::storeIdentifier(int n) { return n >= 1 && n <= kEntryCount ? kStoreIdentifiers[n - 1] : nullptr; }

bool LayerMoreGames::initWithOwner(int kind)
{
    if (!Layer::init()) return false;
    // Not a full-screen layer: without a size, its opener's scale applies about its bottom-left corner.
    setContentSize(Size());
    ownerKind = kind;

    // Swallows what nothing above it took, so no touch reaches the screen below.
    Menu* blocker = fileButton("exit/bgbg.png", "exit/bgbg.png", Vec2(400, 240), nullptr);
    // A button without a callback: it takes the touches on the bar, so an entry scrolled under it
    // is not pressed.
    Menu* title = fileButton("exit/topmenubg.png", "exit/topmenubg.png", Vec2(400, 440), nullptr);
    Menu* close = fileButton("exit/closebtn1.png", "exit/closebtn2.png", Vec2(760, 440),
                             [this](Ref* sender) { closeFun(sender); });
    if (!blocker || !title || !close) {
        log("LayerMoreGames: the panel cannot be made");
        return false;
    }
    blocker->setTouchPriority(kBlockerPriority);
    addChild(blocker, 0);
    title->setTouchPriority(kTitlePriority);
    addChild(title, 200);
    close->setTouchPriority(kClosePriority);
    addChild(close, 201);

    Layer* content = Layer::create();
    content->setContentSize(kContentSize);
    content->addChild(picture("exit/topmenubg.png", Vec2(400, 880)));
    // Without store pages to open, each entry is its pictures only: nothing that looks pressable
    // and does nothing.
    const bool links = links_ = KivBridge::hasStore();
    auto storeButton = [this](int n) -> WexMenu* {
        WexMenu* entry = WexMenu::create();
        MenuItemSprite* item =
            MenuItemSprite::create(picture("exit/moregamesbtn1.png", Vec2()), picture("exit/moregamesbtn2.png", Vec2()),
                                   [this](Ref* sender) { gomoregameFun(sender); });
        if (!entry || !item) return nullptr;
        // The third argument is the tag, by which gomoregameFun tells the entries apart.
        entry->addChild(item, 0, n);
        item->setFocusStart(n == 1);  // the list opens on its top
        return entry;
    };
    for (int n = 1; n <= kEntryCount; ++n) {
        // Entry 1 lies at 800 and entry 10 at 80, one row of 80 units each. With the offset at
        // -440 the 400 unit window shows heights 440 to 840, so entry 1 fills its top row; at 0 it
        // shows 0 to 400, with entry 10 near the bottom.
        const float y = 880.0f - 80.0f * float(n);
        Node* entry = links ? static_cast<Node*>(storeButton(n)) : picture("exit/entrynostore.png", Vec2());
        if (!entry) {
            log("LayerMoreGames: entry %d cannot be made", n);
            return false;
        }
        entry->setPosition(400, y);
        content->addChild(entry, 2);
        // Icon and description are children of the content, not of the button, and lie at z 11
        // above the entry's 2.
        Sprite* icon = picture(numbered("exit/icon%d.png", n), Vec2(60, 876.0f - 80.0f * float(n)));
        icon->setScale(0.8f);
        content->addChild(icon, 11);
        content->addChild(picture(numbered("exit/desc%d.png", n), Vec2(400, y)), 11);
    }
    content->addChild(picture("exit/buttonbg.png", Vec2(400, 0)));

    list_ = WexScrollView::create(kViewSize, content);
    if (!list_) {
        log("LayerMoreGames: the list cannot be made");
        return false;
    }
    list_->setTouchEnabled(true);
    list_->setTouchPriority(kListPriority);
    // Set before the first offset, so the limits in scrollViewDidScroll are in force from the
    // start.
    list_->setDelegate(this);
    list_->setPosition(0, 0);
    list_->setContentOffset(Vec2(0, kLowestOffsetY), false);  // the top of the list first
    list_->setDirection(ScrollView::Direction::Vertical);
    addChild(list_, 5);

    setKeypadEnabled(true);
    return true;
}

void LayerMoreGames::gomoregameFun(Ref* sender)
{
    auto* item = dynamic_cast<Node*>(sender);
    // A sender that is no node, or a tag outside 1 to 10, gives null, and the press is ignored.
    const char* id = item ? storeIdentifier(item->getTag()) : nullptr;
    if (!id) return;
    debugLog("LayerMoreGames: store page of %s", id);
    KivBridge::showMoreGames(id);
}

void LayerMoreGames::closeFun(Ref*)
{
    playButtonSound();
    // A kind outside the three openers plays the sound and asks nobody.
    if (ownerKind < OwnerWelcome || ownerKind > OwnerLevelFailed) return;
    if (auto* owner = dynamic_cast<MoreGamesOwner*>(getParent())) owner->closeShowMoreGames();
    else log("LayerMoreGames: opened by a screen that cannot close it");
}

void LayerMoreGames::keyBackClicked() { closeFun(this); }

bool LayerMoreGames::wheelScrolled(Vec2 location, float notches)
{
    // A wheel turned outside the list's window is not taken here.
    if (!list_ || !list_->containsWorldPoint(location)) return false;
    // Up shows the entries above: the list moves down (its offset towards kLowestOffsetY).
    list_->setContentOffset(list_->getContentOffset() - Vec2(0, notches * kWheelStep), false);
    return true;
}

bool LayerMoreGames::controlPressed(Control control)
{
    // With store links the focus does the scrolling, so Up and Down are left to it.
    if (links_ || !list_ || (control != Control::Up && control != Control::Down)) return false;
    list_->setContentOffset(list_->getContentOffset() - Vec2(0, control == Control::Up ? kWheelStep : -kWheelStep), false);
    return true;
}

void LayerMoreGames::scrollViewDidScroll(ScrollView* view)
{
    // An offset of -520 is put back to -440. If that reset calls this method again, the value is
    // then in range and nothing more is set, so the calls end.
    const Vec2 offset = view->getContentOffset();
    if (offset.y < kLowestOffsetY) view->setContentOffset(Vec2(0, kLowestOffsetY), false);
    else if (offset.y > kHighestOffsetY) view->setContentOffset(Vec2(0, kHighestOffsetY), false);
}

void LayerMoreGames::scrollViewDidZoom(ScrollView*) {}
