#pragma once
// The theme selection: one card per page, side by side in a container that a screen-wide scroll
// view shows. The player swipes or presses the arrows to change page and taps the card to open the
// level grid of an unlocked theme. Dots under the card show the page. The screen opens on the
// profile's `currentTheme` and writes the page back there when it leaves.
//
// Four pages, the themes; once the bonus levels are reached a fifth page holds their card; once the
// data folder holds a level file of the player's (or the host can import one), a last page shows
// them (MyLevelsCard): there a swipe up or down and the wheel page through them six at a time, and
// their rename opens a text entry over the screen. The layer moves the container itself (the scroll
// view's own touch handling is off). While a page slides into place the card and the arrows do not
// answer, so a tap cannot open a page the player has not seen yet.
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"

#include <string>
#include <vector>

class MyLevelsCard;
class TextEntry;
class TextLine;

class LayerThemeSelect : public engine::Layer, public engine::ScrollViewDelegate {
public:
    static constexpr float kBackFade = 0.8f;   // seconds, to the welcome menu
    static constexpr float kBeginFade = 0.8f;  // seconds, to the level grid
    static constexpr float kTapSlop = 15;      // design units a tap may move
    static constexpr float kSwipe = 20;        // design units a drag must exceed to change page
    static constexpr int kThemes = 4;
    static constexpr int kCardOrder = 12;      // the scroll view's drawing order

    static LayerThemeSelect* create();
    // A level file the player brought in (the browser's file chooser): added to the levels folder,
    // and the screen, when it is up, built again on its levels page. False with the reason (the
    // lock's sound plays, and the screen says why: importRefused).
    static bool importLevelFile(const std::string& text, std::string& error);
    // A file the player brought in was not taken: the lock's sound, and the screen, when it is up,
    // says why on a notice over its cards for kNoticeSeconds.
    static void importRefused(const std::string& why);
    static constexpr float kNoticeSeconds = 4;
    static constexpr float kNoticeWidth = 740, kNoticeHeight = 56;  // clear of the page arrows
    static constexpr engine::Vec2 kNoticeAt{640, 352};  // its centre: between the card's two rows
    // The line the notice shows, null when none is up.
    const TextLine* notice() const;
    void showNotice(const std::string& text);
    static engine::Scene* scene();
    bool init() override;

    void menuBegin();
    void menuBack(engine::Ref* sender);
    void leftBtn(engine::Ref* sender);
    void rightBtn(engine::Ref* sender);
    void adjustView(float dx);
    void updateWhitePoint();

    int getCurrentTheme() const { return _currentTheme; }
    int pageCount() const { return int(dotPositions.size()); }
    engine::ScrollView* getScrollView() const { return scrollView; }
    engine::Sprite* getWhitePoint() const { return whitePoint; }
    // Where page dot i (0-based) is drawn.
    engine::Vec2 dotPoint(int i) const;
    // True while a page slides into place.
    bool isSliding() const;
    // The page of the player's own levels, 0 when there is none; its card.
    int myLevelsPage() const { return myLevelsPage_; }
    MyLevelsCard* getMyLevelsCard() const { return myLevelsCard_; }

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;
    void keyBackClicked() override;
    bool wheelScrolled(engine::Vec2 location, float notches) override;
    // The text entry for a level's new name is open.
    bool isRenaming() const;
    TextEntry* getTextEntry() const { return entry_.get(); }
    void onEnter() override;

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

private:
    void buildCards(float width, float height);
    void buildButtons();
    void buildDots();
    void tapMyLevels(engine::Vec2 point);
    void pageMyLevels(int step);
    void openRename();
    engine::Vec2 pageOffset() const;

    engine::ScrollView* scrollView = nullptr;  // child
    engine::Vec2 m_touchPoint;
    engine::Vec2 lastTouchPoint;
    int _currentTheme = 1;
    engine::Layer* themeContainer = nullptr;   // inside the scroll view
    engine::Sprite* whitePoint = nullptr;      // child
    std::vector<engine::Vec2> dotPositions;    // anchors of the page dots, one per page
    engine::MenuItem* leftButton = nullptr;
    engine::MenuItem* rightButton = nullptr;
    bool tracking_ = false;  // a touch this layer claimed is down
    int myLevelsPage_ = 0;
    MyLevelsCard* myLevelsCard_ = nullptr;  // in the container
    engine::RefPtr<TextEntry> entry_;       // a child while open
};
