/*
 * Shows the themes, and the bonus and own-levels pages when they exist, as cards one screen width
 * apart in a scroll view that this layer moves itself. The 1-based _currentTheme is the state the
 * rest follows: the scroll offset and the white dot are computed from it, and it is copied to the
 * profile so that a rebuilt screen opens on the same page. Touches either drag the strip, turn a
 * page or tap the card shown. When the player's level files change, the scene is replaced through
 * SceneFlow instead of being patched. The static import functions look for this screen among the
 * running scene's children.
 */
#include "Classes/scenes/LayerThemeSelect.h"

#include "Classes/host/KivBridge.h"
#include "Classes/profile/BonusLevels.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/profile/SoundEffect.h"
#include "Classes/scenes/MyLevelsCard.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/scenes/ScreenParts.h"
#include "Classes/ui/MenuButton.h"
#include "Classes/ui/TextEntry.h"
#include "Classes/ui/TextLine.h"
#include "Classes/scenes/SubjectItem.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
// The base of the upper layers: the notice is added 5 above it and the rename entry 10 above, so
// each covers the buttons.
constexpr int kButtonOrder = 111;
constexpr int kNoticeTag = 740;
constexpr float kNoticeScale = 0.7f;  // of the notice's letters
// The card's tap region, design units.
const Rect kCardRegion(429, 198, 846 - 429, 486 - 198);

// The dots of the four themes stand at cx - 110, cx - 35, cx + 40 and cx + 115, each 75 from the
// next around cx + 2.5, 150 above the bottom; a fifth page keeps that centre and spacing. Each dot
// stands off its anchor by (-20 + 15 i, 30).
Vec2 dotOffset(int i) { return Vec2(-20.0f + 15.0f * float(i), 30); }
Vec2 dotAt(int i, int pages, Vec2 origin, float centreX)
{
    // The middle of the row is (pages - 1) / 2. With four pages the first dot is at 2.5 - 1.5 * 75
    // = -110 from the centre, with five at 2.5 - 150 = -147.5.
    return Vec2(centreX + 2.5f + 75.0f * (float(i) - float(pages - 1) / 2), origin.y + 150);
}
} // namespace

LayerThemeSelect* LayerThemeSelect::create()
{
    auto* l = new LayerThemeSelect;
    return autoreleased(l, l->init());
}

// Returns false with the reason in error when the import fails; the refusal has then already been
// sounded and shown. On success the level is stored whether or not this screen is up, and the
// screen is rebuilt only if it is.
bool LayerThemeSelect::importLevelFile(const std::string& text, std::string& error)
{
    std::string file;
    if (!MyLevels(MyLevels::defaultFolder()).import(text, file, error)) {
        importRefused(error);
        return false;
    }
    playButtonSound();
    Scene* running = Director::getInstance()->getRunningScene();
    // Without a running scene the conditional gives an empty list, so the loop does nothing; the
    // temporary list lives until the loop ends.
    for (Node* child : running ? running->getChildren() : std::vector<Node*>())
        if (dynamic_cast<LayerThemeSelect*>(child)) {
            // Any number past the last page will do, since init clamps it to the page count.
            sharedKivUserDefaultManager()->currentTheme = 99;  // the last page, the player's levels
            SceneFlow::go(Screen::ThemeSelect, 0);
        }
    return true;
}

// The sound plays on whatever screen is running, but the reason is shown only where this layer is
// a child of the running scene.
void LayerThemeSelect::importRefused(const std::string& why)
{
    playSoundEffect("sound/ydlevelclocksnd.mp3");
    Scene* running = Director::getInstance()->getRunningScene();
    for (Node* child : running ? running->getChildren() : std::vector<Node*>())
        if (auto* screen = dynamic_cast<LayerThemeSelect*>(child)) screen->showNotice("Not imported: " + why);
}

// The tag is used twice: for the board under this layer and for the line under the board. The
// result is null once the notice has removed itself, or if its line could not be made.
const TextLine* LayerThemeSelect::notice() const
{
    const Node* board = getChildByTag(kNoticeTag);
    return board ? dynamic_cast<const TextLine*>(board->getChildByTag(kNoticeTag)) : nullptr;
}

void LayerThemeSelect::showNotice(const std::string& text)
{
    // Removing the old board with cleanup also ends its timer, and leaves one node with the tag
    // for notice() to find.
    if (Node* old = getChildByTag(kNoticeTag)) removeChild(old, true);
    // A dark board like the levels page's name strips, the reason in the game's letters over it.
    LayerColor* board = LayerColor::create(Color4B(20, 16, 12, 225), kNoticeWidth, kNoticeHeight);
    board->setPosition(kNoticeAt - Vec2(kNoticeWidth / 2, kNoticeHeight / 2));
    // The limit is divided by the scale that is applied next, so the finished line has at most
    // kNoticeWidth - 30 to fill. The scale is multiplied in, not set, to keep one that the line
    // already has.
    if (TextLine* line = TextLine::create(text, (kNoticeWidth - 30) / kNoticeScale)) {
        line->setScale(line->getScale() * kNoticeScale);
        line->setPosition(Vec2(kNoticeWidth / 2, kNoticeHeight / 2));
        board->addChild(line, 1, kNoticeTag);
    }
    board->runAction(Sequence::create(DelayTime::create(kNoticeSeconds), RemoveSelf::create()));
    addChild(board, kButtonOrder + 5, kNoticeTag);
}

Scene* LayerThemeSelect::scene()
{
    Scene* s = Scene::create();
    if (LayerThemeSelect* l = create()) s->addChild(l);
    return s;
}

// The order matters: the page count and _currentTheme come first, then the dot positions, then the
// cards that the scroll view is created around. pageOffset reads the scroll view, so it can be
// called only after that.
bool LayerThemeSelect::init()
{
    if (!Layer::init()) return false;
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // The count doubles as the number of the last page: the bonus page is the last one when it is
    // open, and the player's own levels then take the next number.
    int pages = bonus::unlocked(profile->getSmallLevel()) ? bonus::kPage : kThemes;
    myLevelsCard_ = MyLevelsCard::create(MyLevels(MyLevels::defaultFolder()), KivBridge::canImportLevelFiles());
    if (myLevelsCard_) myLevelsPage_ = ++pages;
    // The stored page may no longer exist, for instance after the last own level was deleted, so
    // it is brought into 1..pages before anything is indexed with it.
    _currentTheme = std::clamp(profile->currentTheme, 1, pages);

    Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    const float cx = origin.x + visible.width / 2;
    // The offset taken off here is put back by dotPoint, so the dots end up exactly at dotAt.
    for (int i = 0; i < pages; ++i) dotPositions.push_back(dotAt(i, pages, origin, cx) - dotOffset(i));

    screenparts::startMenuMusic();

    screenparts::addPageBackground(this, 0);
    screenparts::addDimmingSheet(this, 0);
    Sprite* title = Sprite::createWithSpriteFrameName("jklselectmodel.png");
    title->setPosition(640, 590);
    addChild(title, 0);

    buildCards(visible.width, visible.height);
    scrollView = ScrollView::create(visible, themeContainer);
    scrollView->setDirection(ScrollView::Direction::Horizontal);
    // The scroll view's own dragging is off because touchMoved moves the content; with both, a
    // drag would be handled twice.
    scrollView->setTouchEnabled(false);
    scrollView->setDelegate(this);
    scrollView->setAnchorPoint(Vec2(0, 0));
    scrollView->setPosition(origin);
    addChild(scrollView, kCardOrder);
    // Set without animation, so the screen opens on its page instead of sliding there.
    scrollView->setContentOffset(pageOffset(), false);

    buildButtons();
    buildDots();

    KivBridge::showBanner();
    setTouchTargeted(1, false);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void LayerThemeSelect::buildCards(float width, float height)
{
    themeContainer = Layer::create();
    for (int i = 1; i <= pageCount(); ++i) {
        if (i == myLevelsPage_) {
            // Card i is centred in its own page. In a view 1280 wide, card 2 is at 1920 and
            // pageOffset for page 2 is -1280, which brings it to 640, the middle.
            myLevelsCard_->setPosition((float(i) - 0.5f) * width, height / 2 - 20);
            themeContainer->addChild(myLevelsCard_, 0, i);
            continue;
        }
        SubjectItem* card = SubjectItem::create();
        card->initSubjectIdx(i);
        card->setPosition((float(i) - 0.5f) * width, height / 2 - 20);
        // The keyboard focus stops on the card shown (the others lie off screen); pressing it taps
        // the card like a finger.
        card->setFocusable(true);
        card->setFocusStart(true);  // only the card shown is a target
        // The page number is also the card's tag.
        themeContainer->addChild(card, 0, i);
    }
    themeContainer->setContentSize(Size(10 * width, height));
}

void LayerThemeSelect::buildButtons()
{
    leftButton = screenparts::spriteItem("jklleftbtn1.png", "jklleftbtn2.png", [this](Ref* s) { leftBtn(s); });
    addChild(screenparts::menuOf(leftButton, Vec2(220, 340)), kButtonOrder);

    auto* right = screenparts::spriteItem("jklrightbtn1.png", "jklrightbtn2.png", [this](Ref* s) { rightBtn(s); });
    if (Node* pressed = right->getSelectedImage()) pressed->setScale(1.1f);
    rightButton = right;
    addChild(screenparts::menuOf(rightButton, Vec2(1060, 340)), kButtonOrder);

    MenuItemSprite* back = screenparts::spriteItem("jklbackbtn1.png", "jklbackbtn2.png", [this](Ref* s) { menuBack(s); });
    addChild(screenparts::menuOf(back, Vec2(640, 60)), kButtonOrder);
}

void LayerThemeSelect::buildDots()
{
    for (int i = 0; i < pageCount(); ++i) {
        Sprite* dot = Sprite::createWithSpriteFrameName("jklpage1.png");
        dot->setPosition(dotPoint(i));
        addChild(dot, 2);
    }
    whitePoint = Sprite::createWithSpriteFrameName("jklpage2.png");
    whitePoint->setPosition(dotPoint(_currentTheme - 1));
    addChild(whitePoint, 3);
}

// Takes a 0-based index, so callers pass _currentTheme - 1.
Vec2 LayerThemeSelect::dotPoint(int i) const { return dotPositions[std::size_t(i)] + dotOffset(i); }

Vec2 LayerThemeSelect::pageOffset() const { return Vec2(-scrollView->getViewSize().width * float(_currentTheme - 1), 0); }

// True only during an animated move. Touches, arrows and taps on a card are refused meanwhile,
// since they would work from an offset that is still changing.
bool LayerThemeSelect::isSliding() const { return scrollView && scrollView->isAnimating(); }

void LayerThemeSelect::onEnter()
{
    Layer::onEnter();
    updateWhitePoint();
}

void LayerThemeSelect::updateWhitePoint() { whitePoint->setPosition(dotPoint(_currentTheme - 1)); }

bool LayerThemeSelect::touchBegan(Touch* touch)
{
    if (isSliding()) return false;
    // m_touchPoint keeps the start of the touch, from which touchEnded measures the whole
    // movement; lastTouchPoint follows the finger for the single steps of the drag.
    m_touchPoint = lastTouchPoint = touch->getLocation();
    tracking_ = true;
    return true;
}

void LayerThemeSelect::touchMoved(Touch* touch)
{
    if (!tracking_) return;
    const Vec2 p = touch->getLocation();
    const float dx = p.x - lastTouchPoint.x;
    lastTouchPoint = p;
    scrollView->setContentOffset(Vec2(scrollView->getContentOffset().x + dx, 0), false);
}

// Sorts the finished touch in a fixed order: a tap if it barely moved on both axes, then a mostly
// vertical swipe on the player's levels, then a horizontal swipe, and otherwise a return to the
// page. A tap is judged by where it began.
void LayerThemeSelect::touchEnded(Touch* touch)
{
    if (!tracking_) return;
    tracking_ = false;
    const Vec2 p = touch->getLocation();
    const float d = p.x - m_touchPoint.x, dy = p.y - m_touchPoint.y;
    if (std::fabs(d) < kTapSlop && std::fabs(dy) < kTapSlop) {
        if (_currentTheme == myLevelsPage_) tapMyLevels(m_touchPoint);
        else if (kCardRegion.containsPoint(m_touchPoint)) menuBegin();
    } else if (_currentTheme == myLevelsPage_ && std::fabs(dy) > kSwipe && std::fabs(dy) > std::fabs(d)) {
        // Up and down the player's levels: a swipe up brings the next six, as a list scrolls.
        scrollView->setContentOffset(pageOffset(), true);
        pageMyLevels(dy > 0 ? 1 : -1);
    } else if (std::fabs(d) > kSwipe) {
        adjustView(d);
    } else {
        scrollView->setContentOffset(pageOffset(), true);  // too short a drag: the page settles back
    }
}

bool LayerThemeSelect::wheelScrolled(Vec2, float notches)
{
    // False leaves the wheel unused on the other pages and during a rename. On the levels page it
    // counts as used even if the list cannot turn.
    if (_currentTheme != myLevelsPage_ || isRenaming() || notches == 0) return false;
    pageMyLevels(notches > 0 ? -1 : 1);  // the wheel turned up shows the levels before
    return true;
}

void LayerThemeSelect::pageMyLevels(int step)
{
    // While the card is asking for confirmation the list stays where it is, so the question still
    // concerns the level in view.
    if (!myLevelsCard_ || myLevelsCard_->isAsking()) return;
    if (myLevelsCard_->showPage(myLevelsCard_->page() + step)) playSoundEffect("sound/ydfontinsnd.mp3");
    else playSoundEffect("sound/ydlevelclocksnd.mp3");
}

// entry_ can still hold an entry that has been closed, so the pointer alone does not tell whether
// a rename is going on.
bool LayerThemeSelect::isRenaming() const { return entry_ && !entry_->isClosed(); }

void LayerThemeSelect::openRename()
{
    const MyLevel* level = myLevelsCard_->chosen();
    if (!level) return;
    entry_ = TextEntry::create(
        level->level.name, MyLevels::kMaxName,
        [this](const std::string& name) {
            std::string error;
            // On success the screen is rebuilt on the same page; a refused name gives only the
            // sound and false, and the screen stays.
            if (!myLevelsCard_->renameChosen(name, error)) {
                playSoundEffect("sound/ydlevelclocksnd.mp3");
                return false;
            }
            playButtonSound();
            sharedKivUserDefaultManager()->currentTheme = _currentTheme;
            SceneFlow::go(Screen::ThemeSelect, 0);  // the list and its file names are out of date
            return true;
        },
        [] { playButtonSound(); });
    if (entry_) addChild(entry_.get(), kButtonOrder + 10);
}

// A cancelled touch can still turn the page after a long enough sideways drag, but it is not taken
// as a tap and does not turn the list of levels.
void LayerThemeSelect::touchCancelled(Touch* touch)
{
    if (!tracking_) return;
    tracking_ = false;
    const float d = touch->getLocation().x - m_touchPoint.x;
    if (std::fabs(d) > kSwipe) adjustView(d);
}

// Only the sign of dx counts, so the arrows pass -1 or 1 and a swipe passes its length. At either
// end the number is clamped and the dot, already there, is not moved.
void LayerThemeSelect::adjustView(float dx)
{
    playSoundEffect("sound/ydfontinsnd.mp3");
    _currentTheme += dx < 0 ? 1 : -1;  // a swipe to the left shows the next page
    if (_currentTheme < 1) _currentTheme = 1;
    else if (_currentTheme > pageCount()) _currentTheme = pageCount();
    else updateWhitePoint();
    sharedKivUserDefaultManager()->currentTheme = _currentTheme;
    // Needed at the ends too: a drag to the right on page 1 has pulled the strip away, and this
    // slides it back to offset 0.
    scrollView->setContentOffset(pageOffset(), true);
}

void LayerThemeSelect::leftBtn(Ref*)
{
    if (isSliding()) return;
    playButtonSound();
    // The argument is a swipe direction, not a page step: -1 stands for a swipe to the left and
    // leads to the next page.
    adjustView(-1);
}

void LayerThemeSelect::rightBtn(Ref* sender)
{
    if (isSliding()) return;
    // On the first page the arrow leads out, with the Back button's click.
    if (_currentTheme == 1) menuBack(sender);
    else playButtonSound();
    // On the first page this is clamped back to 1, so the page stored in the profile is still 1
    // when the welcome screen comes.
    adjustView(1);
}

// Opens the level selection for the page shown. With getTheme() at 2, pages 1 and 2 open and page
// 3 only sounds the refusal.
void LayerThemeSelect::menuBegin()
{
    if (isSliding() || SceneFlow::isChanging()) return;
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // The bonus page only exists once its levels are open; a theme page is open up to "theme".
    const bool locked = _currentTheme <= kThemes && profile->getTheme() < _currentTheme;
    if (locked) {
        playSoundEffect("sound/ydlevelclocksnd.mp3");
        return;
    }
    playButtonSound();
    profile->currentTheme = _currentTheme;
    SceneFlow::go(Screen::LevelSelect, kBeginFade);
}

void LayerThemeSelect::tapMyLevels(Vec2 point)
{
    if (isSliding() || SceneFlow::isChanging()) return;
    // The card stands still on its page: its own space is the screen's, moved to its corner.
    const Vec2 corner = scrollView->getPosition() + myLevelsCard_->getPosition() + scrollView->getContentOffset() -
                        Vec2(myLevelsCard_->getContentSize().width / 2, myLevelsCard_->getContentSize().height / 2);
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // The card works out what was hit and the screen answers: some results need just a sound, the
    // others open the entry or change the scene.
    switch (myLevelsCard_->tap(point - corner)) {
    case MyLevelsCard::Action::None: return;
    case MyLevelsCard::Action::Refused: playSoundEffect("sound/ydlevelclocksnd.mp3"); return;
    case MyLevelsCard::Action::Asked:
    case MyLevelsCard::Action::Kept:
    case MyLevelsCard::Action::Shared:
    case MyLevelsCard::Action::Import: playButtonSound(); return;
    case MyLevelsCard::Action::Paged: playSoundEffect("sound/ydfontinsnd.mp3"); return;
    case MyLevelsCard::Action::Rename:
        playButtonSound();
        openRename();
        return;
    case MyLevelsCard::Action::Edit:
        if (const MyLevel* level = myLevelsCard_->chosen()) {
            playButtonSound();
            // Stored before leaving, so that this screen opens on the levels page again.
            profile->currentTheme = _currentTheme;
            ScreenArgs args;
            args.levelFile = level->file;
            SceneFlow::go(Screen::Editor, kBeginFade, args);
        }
        return;
    case MyLevelsCard::Action::Changed:
        // The folder changed: the screen is built again on this page (or the last, if it went).
        playButtonSound();
        profile->currentTheme = _currentTheme;
        SceneFlow::go(Screen::ThemeSelect, 0);
        return;
    case MyLevelsCard::Action::Play:
        playButtonSound();
        profile->currentLevel = kFileLevel;
        // This overwrites the page number with the level's theme, unlike the other ways out of
        // this screen, which store the page shown.
        profile->currentTheme = levelTheme(kFileLevel);  // the game's background is the level's theme
        SceneFlow::go(Screen::Game, kBeginFade);
        return;
    }
}

// Also called with a null sender by the back key and by the right arrow on the first page, so the
// sender must stay unused.
void LayerThemeSelect::menuBack(Ref*)
{
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    sharedKivUserDefaultManager()->currentTheme = _currentTheme;
    SceneFlow::go(Screen::Welcome, kBackFade);
}

void LayerThemeSelect::keyBackClicked()
{
    // Back over the delete panel keeps the level, as the panel's cross does; over the text entry
    // it is the entry's own (it closes).
    if (isRenaming()) return;
    if (myLevelsCard_ && myLevelsCard_->isAsking()) myLevelsCard_->keep();
    else menuBack(nullptr);
}

// Both callbacks come with being the scroll view's delegate and have nothing to do: the page
// changes in adjustView, not as a result of scrolling.
void LayerThemeSelect::scrollViewDidScroll(ScrollView*) {}
void LayerThemeSelect::scrollViewDidZoom(ScrollView*) {}
