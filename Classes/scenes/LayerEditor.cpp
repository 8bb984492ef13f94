#include "Classes/scenes/LayerEditor.h"

#include "Classes/level/MyLevels.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/profile/SoundEffect.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/RatingPanel.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/track/LevelCatalogue.h"
#include "Classes/ui/MenuButton.h"

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"

#include <cmath>

using namespace engine;

namespace {
constexpr int kPathZ = 2, kMarkZ = 3, kHandleZ = 4, kMenuZ = 10;
constexpr float kToolX = 1200;  // the tool column on the right
constexpr float kToolTop = 650 + 26, kToolBottom = 650 - 8 * 62 - 26, kToolHalfWidth = 70;
const Vec2 kMessageAt(560, 660);

// A level with no path yet, the shooter in the middle and the hole on the right.
LevelFile blankLevel()
{
    LevelFile level;
    level.name = "My level";
    level.author = "Me";
    level.theme = 1;
    level.totalBalls = 100;
    level.rollIn = 20;
    level.longestRun = 3;
    level.shooter = Vec2(640, 330);
    level.hole = Vec2(1050, 470);
    return level;
}

// The point before which a new point at `at` belongs: after the nearer of the nearest point's
// neighbours, so that a tap beside a stretch splits that stretch.
int insertionIndex(const std::vector<Vec2>& points, Vec2 at)
{
    if (points.empty()) return 0;
    int nearest = 0;
    float best = 1e9f;
    for (int i = 0; i < int(points.size()); ++i) {
        const float d = std::hypot(points[std::size_t(i)].x - at.x, points[std::size_t(i)].y - at.y);
        if (d < best) best = d, nearest = i;
    }
    auto away = [&](int i) {
        return i < 0 || i >= int(points.size()) ? 1e9f
                                                : std::hypot(points[std::size_t(i)].x - at.x, points[std::size_t(i)].y - at.y);
    };
    return away(nearest - 1) < away(nearest + 1) ? nearest : nearest + 1;
}
} // namespace

LayerEditor* LayerEditor::create()
{
    auto* l = new LayerEditor;
    return autoreleased(l, l->init());
}

Scene* LayerEditor::scene()
{
    Scene* s = Scene::create();
    if (LayerEditor* l = create()) s->addChild(l);
    return s;
}

Menu* LayerEditor::toolButton(const char* base, Vec2 at, MenuItem::Callback callback)
{
    Menu* menu = frameButton(std::string(base) + "1.png", std::string(base) + "2.png", at, std::move(callback));
    if (menu) addChild(menu, kMenuZ);
    return menu;
}

bool LayerEditor::init()
{
    if (!Layer::init()) return false;
    dots_ = Node::create();
    addChild(dots_, kPathZ);
    handles_ = Node::create();
    addChild(handles_, kHandleZ);
    shooter_ = Sprite::createWithSpriteFrameName("edshootermark.png");
    hole_ = Sprite::createWithSpriteFrameName("edholemark.png");
    for (Sprite* mark : {shooter_, hole_})
        if (mark) addChild(mark, kMarkZ);

    const struct {
        const char* base;
        Tool tool;
    } tools[] = {{"edadd", Tool::Add}, {"edinsert", Tool::Insert}, {"eddelete", Tool::Delete},
                 {"edshooter", Tool::Shooter}, {"edhole", Tool::Hole}};
    float y = 650;
    for (const auto& t : tools) {
        const Tool tool = t.tool;
        toolButton(t.base, Vec2(kToolX, y), [this, tool](Ref*) { chooseTool(tool); });
        toolSpots_.push_back(Vec2(kToolX - 84, y));
        y -= 62;
    }
    toolButton("edundo", Vec2(kToolX, y), [this](Ref*) { undo(); });
    toolButton("edredo", Vec2(kToolX, y - 62), [this](Ref*) { redo(); });
    if (Menu* t = toolButton("edtry", Vec2(kToolX, y - 124), [this](Ref*) { tryIt(); }))
        tryItem_ = t->getChildren().empty() ? nullptr : dynamic_cast<MenuItem*>(t->getChildren().front());
    toolButton("edback", Vec2(kToolX, y - 186), [this](Ref*) { goBack(); });
    if ((toolMark_ = Sprite::createWithSpriteFrameName("edtool.png"))) addChild(toolMark_, kMenuZ);
    chooseTool(Tool::Add);
    if ((ratingPanel_ = RatingPanel::create([this] { return draft_.level(); }))) addChild(ratingPanel_, kMenuZ);

    setTouchTargeted(1, true);  // after the buttons, which take their own touches first
    setTouchEnabled(true);
    setKeypadEnabled(true);
    open(blankLevel());
    return true;
}

void LayerEditor::open(const LevelFile& level)
{
    draft_ = LevelDraft(level);
    draftFile_.clear();
    if (background_) background_->removeFromParentAndCleanup(true);
    if ((background_ = Sprite::create(GameLayer::themeBackgroundFile(level.theme)))) {
        // Theme pictures are drawn smaller than the screen and stretched over it, as in play.
        const Size size = background_->getContentSize();
        if (size.width > 0 && size.height > 0) {
            background_->setScaleX(1280 / size.width);
            background_->setScaleY(720 / size.height);
        }
        background_->setPosition(640, 360);
        addChild(background_, 0);
    }
    changed(false);  // kept once it is changed
}

void LayerEditor::chooseTool(Tool tool)
{
    tool_ = tool;
    if (toolMark_) toolMark_->setPosition(toolSpots_[std::size_t(tool)]);
}

void LayerEditor::undo()
{
    if (draft_.undo()) changed();
}

void LayerEditor::redo()
{
    if (draft_.redo()) changed();
}

bool LayerEditor::touchBegan(Touch* touch)
{
    if (SceneFlow::isChanging()) return false;
    const Vec2 at = touch->getLocation();
    // A touch on a button that is off (Try it on a broken level) is no touch on the board.
    if (at.x >= kToolX - kToolHalfWidth && at.y >= kToolBottom && at.y <= kToolTop) return true;
    const int near = draft_.pointNear(at, kHandleReach);
    switch (tool_) {
    case Tool::Add:
    case Tool::Insert:
        if (near >= 0 && draft_.beginDrag(near)) {
            dragging_ = true;
            return true;
        }
        if (tool_ == Tool::Add ? draft_.placePoint(at) : draft_.insertPoint(insertionIndex(draft_.points(), at), at))
            changed();
        return true;
    case Tool::Delete:
        if (draft_.deletePoint(near)) changed();
        return true;
    case Tool::Shooter:
        if (draft_.moveShooter(at)) changed();
        return true;
    case Tool::Hole:
        if (draft_.moveHole(at)) changed();
        return true;
    }
    return false;
}

void LayerEditor::touchMoved(Touch* touch)
{
    if (!dragging_) return;
    draft_.dragTo(touch->getLocation());
    changed();
}

void LayerEditor::touchEnded(Touch* touch)
{
    if (!dragging_) return;
    draft_.dragTo(touch->getLocation());
    draft_.endDrag();
    dragging_ = false;
    changed();
}

void LayerEditor::changed(bool keep)
{
    curve_ = sampleTrack(draft_.points());
    breaks_ = trackBreaks(curve_, draft_.level().shooter);
    // The rules speak first: they say where; the reader's word covers the rest (too few points...).
    message_ = !breaks_.empty() ? breaks_.front().message : draft_.problem();
    redraw();
    if (ratingPanel_) ratingPanel_->levelChanged(canTry());
    if (keep && !dragging_) keepDraft();
}

void LayerEditor::redraw()
{
    handles_->removeAllChildrenWithCleanup(true);
    dots_->removeAllChildrenWithCleanup(true);
    std::vector<char> broken(curve_.size(), 0);
    for (const TrackBreak& b : breaks_) {
        // The length rules cover the whole path: drawing it all red would hide the other breaks.
        if (b.rule == TrackRule::TooShort || b.rule == TrackRule::TooLong) continue;
        for (int i = b.first; i <= b.last; ++i) broken[std::size_t(i)] = 1;
    }
    for (std::size_t i = 0; i < curve_.size(); i += kDotEvery) {
        if (Sprite* dot = Sprite::createWithSpriteFrameName(broken[i] ? "eddotbad.png" : "eddot.png")) {
            dot->setPosition(curve_[i]);
            dots_->addChild(dot);
        }
    }
    for (const Vec2& p : draft_.points()) {
        if (Sprite* handle = Sprite::createWithSpriteFrameName("edhandle.png")) {
            handle->setPosition(p);
            handles_->addChild(handle);
        }
    }
    if (shooter_) shooter_->setPosition(draft_.level().shooter);
    if (hole_) hole_->setPosition(draft_.level().hole);

    if (messageSprite_) messageSprite_->removeFromParentAndCleanup(true);
    messageSprite_ = nullptr;
    if (!message_.empty()) {
        const std::string frame = breaks_.empty() ? std::string("edmsgfile.png")
                                                  : "edmsg" + std::to_string(int(breaks_.front().rule)) + ".png";
        if ((messageSprite_ = Sprite::createWithSpriteFrameName(frame))) {
            messageSprite_->setPosition(kMessageAt);
            addChild(messageSprite_, kMenuZ);
        }
    }
    if (tryItem_) {
        tryItem_->setEnabled(canTry());
        tryItem_->setOpacity(canTry() ? 255 : 110);
    }
}

void LayerEditor::keepDraft()
{
    if (draft_.points().empty()) return;  // nothing made yet: no file
    MyLevels folder(MyLevels::defaultFolder());
    std::string error;
    if (draftFile_.empty()) {
        if (!folder.add(draft_.level(), draftFile_, error)) debugLog("editor: the draft is not kept: %s", error.c_str());
    } else if (!saveLevelFile(folder.folder() + "/" + draftFile_, draft_.level(), error)) {
        debugLog("editor: the draft is not kept: %s", error.c_str());
    }
}

void LayerEditor::tryIt()
{
    if (!canTry() || SceneFlow::isChanging()) return;
    playButtonSound();
    keepDraft();
    playLevelFileAsFileLevel(draft_.level());
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    profile->currentLevel = kFileLevel;
    profile->currentTheme = levelTheme(kFileLevel);
    SceneFlow::go(Screen::Game, kTryFade);
}

void LayerEditor::goBack()
{
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    SceneFlow::go(Screen::Welcome, kBackFade);
}
