#include "Classes/scenes/LayerEditor.h"

#include "Classes/scenes/EditorDraft.h"
#include "Classes/level/MyLevels.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/profile/SoundEffect.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/RatingPanel.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/track/LevelCatalogue.h"
#include "Classes/ui/KivNumber.h"
#include "Classes/ui/MenuButton.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"

#include <cmath>

using namespace engine;

namespace {
constexpr int kPathZ = 2, kBridgeZ = 3, kMarkZ = 4, kHandleZ = 5, kMenuZ = 10, kPanelZ = 20;
// The tool column on the right, top to bottom, a row every kToolStep.
constexpr float kToolX = 1200, kToolHalfWidth = 70, kToolHalfHeight = 26;
constexpr float kFirstToolY = 686, kToolStep = 53;
const Vec2 kMessageAt(560, 660);
const Vec2 kPanelAt(600, 370);
// The panel's rows of numbers: a label on the left, the value, then - and +.
constexpr float kFirstRowY = 150, kRowStep = 64, kLabelX = -270, kValueX = 40, kMinusX = 150, kPlusX = 230;
constexpr int kDigitSpacing = 17;
constexpr std::uint8_t kFaintHandle = 100;
constexpr float kHeldScale = 1.35f;  // a point held by the keys stands out
// A point Add puts down with the keys: the first in from the left edge, then on from the last.
const Vec2 kFirstKeyPoint(-40, 300);
constexpr float kKeyPointStep = 120;
const char* const kRowLabels[] = {"edlbtheme.png", "edlbballs.png", "edlbrollin.png", "edlbrun.png", "edlblong.png"};
constexpr int kRows = 5;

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
    if (menu) {
        addChild(menu, kMenuZ);
        toolMenus_.push_back(menu);
    }
    return menu;
}

Vec2 LayerEditor::toolPosition(int row) { return Vec2(kToolX, kFirstToolY - kToolStep * float(row)); }

bool LayerEditor::init()
{
    if (!Layer::init()) return false;
    dots_ = Node::create();
    addChild(dots_, kPathZ);
    handles_ = Node::create();
    addChild(handles_, kHandleZ);
    bridges_ = Node::create();
    addChild(bridges_, kBridgeZ);
    shooter_ = Sprite::createWithSpriteFrameName("edshootermark.png");
    hole_ = Sprite::createWithSpriteFrameName("edholemark.png");
    for (Sprite* mark : {shooter_, hole_}) {
        if (!mark) continue;
        mark->setFocusable(true);  // the keys pick them up like the path's handles
        addChild(mark, kMarkZ);
    }

    const struct {
        const char* base;
        Tool tool;
    } tools[] = {{"edadd", Tool::Add}, {"edinsert", Tool::Insert}, {"eddelete", Tool::Delete},
                 {"edshooter", Tool::Shooter}, {"edhole", Tool::Hole}, {"edbridge", Tool::Bridge}};
    int row = 0;
    for (const auto& t : tools) {
        const Tool tool = t.tool;
        Menu* button = toolButton(t.base, toolPosition(row), [this, tool](Ref*) {
            // With the keys, Add pressed again puts a new point after the last, held for the arrows.
            if (tool == Tool::Add && tool_ == Tool::Add && keysInUse()) addPointByKeys();
            chooseTool(tool);
        });
        if (tool == Tool::Add) focusStartsOn(button);
        toolSpots_.push_back(toolPosition(row) - Vec2(84, 0));
        ++row;
    }
    // One button at one spot shows the path the points are not on: a tap goes there.
    pathButtons_[0] = toolButton("edpathone", toolPosition(row), [this](Ref*) { choosePath(0); });
    pathButtons_[1] = toolButton("edpathtwo", toolPosition(row++), [this](Ref*) { choosePath(1); });
    toolButton("edundo", toolPosition(row++), [this](Ref*) { undo(); });
    toolButton("edredo", toolPosition(row++), [this](Ref*) { redo(); });
    toolButton("edlevel", toolPosition(row++), [this](Ref*) { showLevelPanel(true); });
    if (Menu* t = toolButton("edtry", toolPosition(row++), [this](Ref*) { tryIt(); }))
        tryItem_ = t->getChildren().empty() ? nullptr : dynamic_cast<MenuItem*>(t->getChildren().front());
    toolButton("edback", toolPosition(row++), [this](Ref*) { goBack(); });
    toolRows_ = row;
    if ((toolMark_ = Sprite::createWithSpriteFrameName("edtool.png"))) addChild(toolMark_, kMenuZ);
    chooseTool(Tool::Add);
    buildLevelPanel();
    if ((ratingPanel_ = RatingPanel::create([this] { return draft_.level(); }))) addChild(ratingPanel_, kMenuZ);

    setTouchTargeted(1, true);  // after the buttons, which take their own touches first
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Back from a level it started, the editor goes on with that level; else with the draft it
    // kept last (or the one chosen on My levels).
    if (const editordraft::Tried* tried = editordraft::triedInPlay()) open(tried->draft, tried->file);
    else if (!openFile(editordraft::nextFile())) open(blankLevel());
    return true;
}

bool LayerEditor::openFile(const std::string& file)
{
    if (file.empty()) return false;
    LevelFile level;
    std::string error;
    if (!MyLevels(MyLevels::defaultFolder()).load(file, level, error)) {
        debugLog("editor: the draft is not opened: %s", error.c_str());
        return false;
    }
    open(level, file);
    return true;
}

void LayerEditor::newLevel()
{
    open(blankLevel());
    editordraft::rememberDraft("");  // the last draft stays in the folder; the editor starts blank
    showLevelPanel(false);
}

void LayerEditor::buildLevelPanel()
{
    levelPanel_ = Node::create();
    addChild(levelPanel_, kPanelZ);
    if (Sprite* board = Sprite::createWithSpriteFrameName("edpanel.png")) {
        board->setPosition(kPanelAt);
        levelPanel_->addChild(board);
    }
    auto addButton = [this](const char* base, Vec2 at, MenuItem::Callback callback) {
        Menu* menu = frameButton(std::string(base) + "1.png", std::string(base) + "2.png", at, std::move(callback));
        if (menu) levelPanel_->addChild(menu, 1);
        return menu;
    };
    for (int i = 0; i < kRows; ++i) {
        const auto which = LevelDraft::Number(i);
        const float y = kPanelAt.y + kFirstRowY - kRowStep * float(i);
        if (Sprite* label = Sprite::createWithSpriteFrameName(kRowLabels[i])) {
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(kPanelAt.x + kLabelX, y);
            levelPanel_->addChild(label, 1);
        }
        addButton("edminus", numberButton(which, false), [this, which](Ref*) { changeNumber(which, -1); });
        addButton("edplus", numberButton(which, true), [this, which](Ref*) { changeNumber(which, 1); });
        if (which == LevelDraft::Number::MostlyLongRuns) continue;  // shown as Yes or No
        if ((numbers_[i] = KivNumber::create(0, kDigitSpacing, 4))) {
            numbers_[i]->setPosition(kPanelAt.x + kValueX, y - 16);
            levelPanel_->addChild(numbers_[i], 1);
        }
    }
    addButton("ednew", kPanelAt + kNewOffset, [this](Ref*) {
        playButtonSound();
        newLevel();
    });
    focusStartsOn(addButton("eddone", kPanelAt + kDoneOffset, [this](Ref*) {
        playButtonSound();
        showLevelPanel(false);
    }));
    showLevelPanel(false);
}

void LayerEditor::showLevelPanel(bool show)
{
    levelPanel_->setVisible(show);
    for (Node* child : levelPanel_->getChildren())
        if (auto* menu = dynamic_cast<Menu*>(child)) menu->setEnabled(show);
    // The tools wait while the panel is up.
    for (Menu* menu : toolMenus_) menu->setEnabled(!show);
    showPathButton();
}

void LayerEditor::choosePath(int path)
{
    playButtonSound();
    if (!draft_.selectPath(path)) return;
    showPathButton();
    redraw();
}

void LayerEditor::showPathButton()
{
    const int other = 1 - draft_.selectedPath();
    for (int k = 0; k < 2; ++k) {
        if (!pathButtons_[k]) continue;
        pathButtons_[k]->setVisible(k == other);
        pathButtons_[k]->setEnabled(k == other && !levelPanelShown());
    }
}

Vec2 LayerEditor::numberButton(LevelDraft::Number which, bool plus)
{
    return Vec2(kPanelAt.x + (plus ? kPlusX : kMinusX), kPanelAt.y + kFirstRowY - kRowStep * float(int(which)));
}

void LayerEditor::changeNumber(LevelDraft::Number which, int steps)
{
    playButtonSound();
    if (draft_.changeNumber(which, steps)) changed();
}

void LayerEditor::showNumbers()
{
    for (int i = 0; i < kRows; ++i)
        if (numbers_[i]) numbers_[i]->setNumber(draft_.number(LevelDraft::Number(i)));
    if (longRuns_) longRuns_->removeFromParentAndCleanup(true);
    const bool longRuns = draft_.level().mostlyLongRuns;
    if ((longRuns_ = Sprite::createWithSpriteFrameName(longRuns ? "edyes.png" : "edno.png"))) {
        longRuns_->setAnchorPoint(Vec2(0, 0.5f));
        longRuns_->setPosition(kPanelAt.x + kValueX, numberButton(LevelDraft::Number::MostlyLongRuns, false).y);
        levelPanel_->addChild(longRuns_, 1);
    }
}

void LayerEditor::showTheme()
{
    const int theme = draft_.level().theme;
    if (background_ && backgroundTheme_ == theme) return;
    if (background_) background_->removeFromParentAndCleanup(true);
    backgroundTheme_ = theme;
    if ((background_ = Sprite::create(GameLayer::themeBackgroundFile(theme)))) {
        // Theme pictures are drawn smaller than the screen and stretched over it, as in play.
        const Size size = background_->getContentSize();
        if (size.width > 0 && size.height > 0) {
            background_->setScaleX(1280 / size.width);
            background_->setScaleY(720 / size.height);
        }
        background_->setPosition(640, 360);
        addChild(background_, 0);
    }
}

bool LayerEditor::levelPanelShown() const { return levelPanel_ && levelPanel_->isVisible(); }

void LayerEditor::open(const LevelFile& level, const std::string& file) { open(LevelDraft(level), file); }

void LayerEditor::open(const LevelDraft& draft, const std::string& file)
{
    draft_ = draft;
    draftFile_ = file;
    showPathButton();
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
    if (levelPanelShown()) return true;  // the board waits under the panel
    // A touch on a button that is off (Try it on a broken level) is no touch on the board.
    const float bottom = toolPosition(toolRows_).y - kToolHalfHeight;  // and the rating's row below
    if (at.x >= kToolX - kToolHalfWidth && at.y >= bottom && at.y <= kFirstToolY + kToolHalfHeight) return true;
    if (heldByKeys_) return true;  // a point held by the keys first goes down with Enter
    if (touch->getID() == Director::kFocusTouchId) {
        // Enter on the shooter or the hole picks it up for the arrows, whatever the tool.
        Node* focused = Director::getInstance()->focusedTarget();
        const LevelDraft::Mark mark = focused && focused == shooter_ ? LevelDraft::Mark::Shooter
                                      : focused && focused == hole_  ? LevelDraft::Mark::Hole
                                                                     : LevelDraft::Mark::None;
        if (draft_.beginDrag(mark)) {
            heldByKeys_ = true;
            redraw();
            return true;
        }
    }
    const int near = draft_.pointNear(at, kHandleReach);
    switch (tool_) {
    case Tool::Add:
    case Tool::Insert:
        if (near >= 0 && draft_.beginDrag(near)) {
            // Enter on a handle picks the point up for the arrows; a finger drags it.
            if (touch->getID() == Director::kFocusTouchId) {
                heldByKeys_ = true;
                redraw();
            } else {
                dragging_ = true;
            }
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
    case Tool::Bridge:
        bridgeAt(at);
        return true;
    }
    return false;
}

std::vector<CrossingRange> LayerEditor::bridgeRanges() const
{
    std::vector<CrossingRange> ranges;
    for (const LevelFileCrossing& c : draft_.level().crossings) ranges.push_back({c.first, c.last});
    return ranges;
}

namespace {
// Where a bridge is drawn and touched: on the lane over it, else (no lane crosses there any more)
// on the middle of the stretch it covers.
bool bridgePlace(const std::vector<Vec2>& curve, const CrossingRange& r, Vec2& at, float& angle)
{
    const BridgeSpot spot = bridgeSpot(curve, r);
    if (spot.over >= 0 && spot.distance <= track_rules::kLaneGap) {
        at = curve[std::size_t(spot.over)];
        angle = float(spot.angle);
        return true;
    }
    const int middle = (r.first + r.last) / 2;
    if (middle < 0 || middle >= int(curve.size())) return false;
    at = curve[std::size_t(middle)];
    angle = 0;
    return true;
}
} // namespace

void LayerEditor::keepBridgesOnCrossings()
{
    std::vector<LevelFileCrossing> bridges = draft_.level().crossings;
    if (bridges.empty()) return;
    const std::vector<SelfCrossing> crossings = selfCrossings(curve_);
    std::vector<char> taken(crossings.size(), 0);
    auto covers = [](const LevelFileCrossing& b, const SelfCrossing& c) {
        return (c.first >= b.first && c.first <= b.last) || (c.second >= b.first && c.second <= b.last);
    };
    std::vector<char> placed(bridges.size(), 0);
    for (std::size_t k = 0; k < bridges.size(); ++k)
        for (std::size_t c = 0; c < crossings.size() && !placed[k]; ++c)
            if (!taken[c] && covers(bridges[k], crossings[c])) taken[c] = placed[k] = 1;
    // A point changed before a bridge moves the curve points after it along: a bridge no longer on
    // a crossing goes to the free crossing nearest along the path.
    bool moved = false;
    for (std::size_t k = 0; k < bridges.size(); ++k) {
        if (placed[k]) continue;
        const int middle = (bridges[k].first + bridges[k].last) / 2;
        int best = -1, bestGap = 0;
        for (std::size_t c = 0; c < crossings.size(); ++c) {
            if (taken[c]) continue;
            const int gap = std::min(std::abs(crossings[c].first - middle), std::abs(crossings[c].second - middle));
            if (best < 0 || gap < bestGap) best = int(c), bestGap = gap;
        }
        if (best < 0) continue;
        taken[std::size_t(best)] = 1;
        const CrossingRange r = bridgeFor(curve_, crossings[std::size_t(best)]);
        bridges[k] = {r.first, r.last};
        moved = true;
    }
    if (!moved) return;
    std::sort(bridges.begin(), bridges.end(), [](const LevelFileCrossing& a, const LevelFileCrossing& b) { return a.first < b.first; });
    draft_.followPath(std::move(bridges));
}

void LayerEditor::bridgeAt(Vec2 at)
{
    const std::vector<CrossingRange> ranges = bridgeRanges();
    for (int k = 0; k < int(ranges.size()); ++k) {
        Vec2 place;
        float angle = 0;
        if (bridgePlace(curve_, ranges[std::size_t(k)], place, angle) && place.distance(at) <= kBridgeReach) {
            if (draft_.removeCrossing(k)) changed();
            return;
        }
    }
    float best = kBridgeReach;
    const SelfCrossing* nearest = nullptr;
    const std::vector<SelfCrossing> crossings = selfCrossings(curve_);
    for (const SelfCrossing& c : crossings) {
        const float d = curve_[std::size_t(c.first)].distance(at);
        if (d <= best) best = d, nearest = &c;
    }
    if (!nearest) return;
    const CrossingRange r = bridgeFor(curve_, *nearest);
    if (draft_.addCrossing({r.first, r.last})) changed();
}

bool LayerEditor::keysInUse() const { return Director::getInstance()->getMenuFocus()->isShown(); }

void LayerEditor::addPointByKeys()
{
    const std::vector<Vec2>& points = draft_.points();
    // On from the last point the way the path runs, or in from the left edge for a first point.
    Vec2 at(kFirstKeyPoint);
    if (points.size() == 1) at = points.back() + Vec2(kKeyPointStep, 0);
    else if (points.size() >= 2) {
        const Vec2 way = points.back() - points[points.size() - 2];
        const float length = way.length();
        at = points.back() + (length > 0 ? way * (kKeyPointStep / length) : Vec2(kKeyPointStep, 0));
    }
    if (!draft_.placePoint(at)) return;
    draft_.beginDrag(int(draft_.points().size()) - 1);
    heldByKeys_ = true;
    changed();
}

bool LayerEditor::controlPressed(Control control)
{
    if (!heldByKeys_) return false;
    Vec2 step;
    switch (control) {
    case Control::Left: step = Vec2(-kKeyStep, 0); break;
    case Control::Right: step = Vec2(kKeyStep, 0); break;
    case Control::Up: step = Vec2(0, kKeyStep); break;
    case Control::Down: step = Vec2(0, -kKeyStep); break;
    case Control::Accept:
    case Control::Fire:
        // Put down: the whole move is one step to undo.
        heldByKeys_ = false;
        draft_.endDrag();
        changed();
        return true;
    default: return false;
    }
    const int held = draft_.heldPoint();
    if (held >= 0) draft_.dragTo(draft_.points()[std::size_t(held)] + step);
    else if (draft_.heldMark() == LevelDraft::Mark::Shooter) draft_.dragTo(draft_.level().shooter + step);
    else if (draft_.heldMark() == LevelDraft::Mark::Hole) draft_.dragTo(draft_.level().hole + step);
    changed();
    return true;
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
    curve_ = sampleTrack(draft_.level().mainPath);
    keepBridgesOnCrossings();
    secondCurve_ = sampleTrack(draft_.level().secondPath);
    breaks_ = levelBreaks(curve_, secondCurve_, draft_.level().shooter, bridgeRanges());
    // The rules speak first: they say where; the reader's word covers the rest (too few points...).
    message_ = !breaks_.empty() ? breaks_.front().message : draft_.problem();
    redraw();
    if (ratingPanel_) ratingPanel_->levelChanged(canTry());
    if (keep && !draft_.dragging()) keepDraft();
}

void LayerEditor::redraw()
{
    dots_->removeAllChildrenWithCleanup(true);
    const std::vector<Vec2>* curves[2] = {&curve_, &secondCurve_};
    std::vector<char> broken[2] = {std::vector<char>(curve_.size(), 0), std::vector<char>(secondCurve_.size(), 0)};
    for (const TrackBreak& b : breaks_) {
        // The length rules cover the whole path: drawing it all red would hide the other breaks.
        if (b.rule == TrackRule::TooShort || b.rule == TrackRule::TooLong) continue;
        for (int i = b.first; i <= b.last; ++i) broken[b.path][std::size_t(i)] = 1;
    }
    for (int path = 0; path < 2; ++path)
        for (std::size_t i = 0; i < curves[path]->size(); i += kDotEvery) {
            if (Sprite* dot = Sprite::createWithSpriteFrameName(broken[path][i] ? "eddotbad.png" : "eddot.png")) {
                dot->setPosition((*curves[path])[i]);
                dots_->addChild(dot);
            }
        }
    bridges_->removeAllChildrenWithCleanup(true);
    const std::string bridgePicture = GameLayer::bridgePieceFile(draft_.level().theme);
    for (const CrossingRange& r : bridgeRanges()) {
        Vec2 at;
        float angle = 0;
        if (!bridgePlace(curve_, r, at, angle)) continue;
        if (Sprite* bridge = Sprite::create(bridgePicture)) {
            bridge->setPosition(at);
            bridge->setRotation(-angle);  // the deck runs along the lane over it
            bridges_->addChild(bridge);
        }
    }
    showHandles();
    showTheme();
    showNumbers();
    const LevelDraft::Mark held = heldByKeys_ ? draft_.heldMark() : LevelDraft::Mark::None;
    if (shooter_) {
        shooter_->setPosition(draft_.level().shooter);
        shooter_->setScale(held == LevelDraft::Mark::Shooter ? kHeldScale : 1);
    }
    if (hole_) {
        hole_->setPosition(draft_.level().hole);
        hole_->setScale(held == LevelDraft::Mark::Hole ? kHeldScale : 1);
    }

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

void LayerEditor::showHandles()
{
    // The handles of the path not being edited are shown faint, beneath the others. The sprites are
    // kept from one change to the next (only their number follows the points), so the keyboard
    // focus stays on the handle it is on while that point moves.
    struct Spot {
        Vec2 at;
        bool selected;
    };
    std::vector<Spot> spots;
    for (int path : {1 - draft_.selectedPath(), draft_.selectedPath()})
        for (const Vec2& p : path == 0 ? draft_.level().mainPath : draft_.level().secondPath)
            spots.push_back({p, path == draft_.selectedPath()});
    while (handles_->getChildrenCount() > spots.size()) handles_->removeChild(handles_->getChildren().back(), true);
    while (handles_->getChildrenCount() < spots.size()) {
        Sprite* handle = Sprite::createWithSpriteFrameName("edhandle.png");
        if (!handle) return;
        handles_->addChild(handle);
    }
    const int held = heldByKeys_ ? draft_.heldPoint() : -1;
    const std::size_t firstSelected = spots.size() - draft_.points().size();
    for (std::size_t k = 0; k < spots.size(); ++k) {
        Node* handle = handles_->getChildren()[k];
        handle->setPosition(spots[k].at);
        handle->setOpacity(spots[k].selected ? 255 : kFaintHandle);
        handle->setFocusable(spots[k].selected);  // the arrows step through the points being edited
        handle->setScale(int(k - firstSelected) == held && spots[k].selected ? kHeldScale : 1);
    }
}

void LayerEditor::keepDraft()
{
    if (draft_.level().mainPath.empty() && draft_.level().secondPath.empty()) return;  // nothing made yet: no file
    MyLevels folder(MyLevels::defaultFolder());
    std::string error;
    const bool kept = draftFile_.empty() ? folder.add(draft_.level(), draftFile_, error)
                                         : folder.save(draftFile_, draft_.level(), error);
    if (!kept) {
        debugLog("editor: the draft is not kept: %s", error.c_str());
        return;
    }
    editordraft::rememberDraft(draftFile_);
}

void LayerEditor::tryIt()
{
    if (!canTry() || SceneFlow::isChanging()) return;
    playButtonSound();
    keepDraft();
    editordraft::rememberTried(draft_, draftFile_);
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
