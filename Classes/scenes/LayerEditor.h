#pragma once
// The level editor: the theme's background with the level being made drawn over it as it changes
// (a handle for each control point, the sampled path as a line of dots, the shooter and the hole).
// The chosen tool decides what a tap does: Add places a new last point, Insert puts one before the
// nearest point, Delete takes the touched point away, Shooter and Hole move those; a touch on a
// handle with Add or Insert drags it, on the path chosen (main, or the second); Bridge puts a bridge on the crossing touched (or takes the one
// touched away). The track rules are judged on every change: the stretches that
// break one are drawn red and the first break's message shown; such a level is kept as a draft in
// the player's levels folder but Try it stays off. Try it plays the level as a level file. The
// editor opens on the draft it kept last; Level opens a panel with the theme (its picture shown at
// once) and the ball numbers, each with - and +, and New level.
#include "Classes/level/LevelDraft.h"
#include "Classes/track/TrackBreaks.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <array>
#include <string>
#include <vector>

class KivNumber;
class RatingPanel;

class LayerEditor : public engine::Layer {
public:
    enum class Tool { Add, Insert, Delete, Shooter, Hole, Bridge };
    static constexpr float kHandleReach = 30;  // design units: a touch this near a point takes it
    static constexpr float kBridgeReach = 40;  // and this near a crossing or a bridge, with Bridge
    static constexpr float kKeyStep = 8;       // a held point moves this far an arrow press
    static constexpr int kDotEvery = 14;       // curve points between two dots of the drawn path
    static constexpr float kTryFade = 0.5f, kBackFade = 0.5f;
    // The level panel's buttons, from its centre.
    static constexpr engine::Vec2 kNewOffset{-120, -170}, kDoneOffset{120, -170};

    static LayerEditor* create();
    static engine::Scene* scene();
    bool init() override;

    // Starts over on `level` (a level from the folder, or one to learn from), no steps to undo; its
    // changes are kept in `file` of the levels folder (empty: a new file once it is changed).
    void open(const LevelFile& level, const std::string& file = {});
    // The same with the draft's undo history (back from Try it).
    void open(const LevelDraft& draft, const std::string& file);
    void chooseTool(Tool tool);
    Tool tool() const { return tool_; }
    void undo();
    void redo();
    void tryIt();
    void goBack();
    // The level panel (Level in the tool column): a new blank level, and Done.
    void showLevelPanel(bool show);
    bool levelPanelShown() const;
    void newLevel();
    // The points are edited on the main path (0) or the second (1), which Path 2 / Path 1 switch.
    void choosePath(int path);
    // The panel's - and + of a number: one step of it (LevelDraft::changeNumber).
    void changeNumber(LevelDraft::Number which, int steps);
    static engine::Vec2 numberButton(LevelDraft::Number which, bool plus);
    // Where tool row `row` (0 at the top) stands.
    static engine::Vec2 toolPosition(int row);
    void keyBackClicked() override { goBack(); }
    // Keys: the focus ring steps through the tools, the handles of the path being edited, the shooter
    // and the hole; Enter on a handle (with Add or Insert), on the shooter or on the hole (with any
    // tool) picks it up, the arrows move it, Enter puts it down as one step. Enter on Add, while Add
    // is the tool, puts a new point after the last and picks it up.
    bool controlPressed(engine::Control control) override;
    bool heldByKeys() const { return heldByKeys_; }

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

    const LevelDraft& draft() const { return draft_; }
    const std::vector<engine::Vec2>& curve() const { return curve_; }
    const std::vector<engine::Vec2>& secondCurve() const { return secondCurve_; }
    const std::vector<TrackBreak>& breaks() const { return breaks_; }
    // Why Try it is off: the first rule broken, else the reader's refusal; empty when it is on.
    const std::string& message() const { return message_; }
    bool canTry() const { return message_.empty(); }
    // The draft's file in the levels folder once it has been kept; empty before.
    const std::string& draftFile() const { return draftFile_; }

    // The drawn pieces, for a look at what the player sees.
    engine::Node* handles() const { return handles_; }
    engine::Node* dots() const { return dots_; }
    engine::Node* bridges() const { return bridges_; }
    engine::MenuItem* tryItem() const { return tryItem_; }
    engine::Sprite* background() const { return background_; }
    // The panel's value of a number (null for MostlyLongRuns, shown by its Yes or No picture).
    KivNumber* numberShown(LevelDraft::Number which) const { return numbers_[std::size_t(which)]; }
    engine::Sprite* longRunsShown() const { return longRuns_; }
    RatingPanel* ratingPanel() const { return ratingPanel_; }

private:
    void changed(bool keep = true);  // judged, drawn (and kept) after every step
    void redraw();
    void keepDraft();
    void bridgeAt(engine::Vec2 at);  // the Bridge tool's tap: a bridge there goes, a crossing gets one
    std::vector<CrossingRange> bridgeRanges() const;
    void keepBridgesOnCrossings();  // after a change of the path, each bridge on a crossing still
    bool openFile(const std::string& file);  // a file of the levels folder; false when it cannot be read
    void buildLevelPanel();
    void showNumbers();
    void showPathButton();
    void showHandles();
    bool keysInUse() const;  // the focus ring is up: the keys are what the player uses
    void addPointByKeys();
    void showTheme();  // the theme's picture behind the board, when the theme changed
    engine::Menu* toolButton(const char* base, engine::Vec2 at, engine::MenuItem::Callback callback);

    LevelDraft draft_{LevelFile{}};
    Tool tool_ = Tool::Add;
    std::vector<engine::Vec2> curve_, secondCurve_;
    std::vector<TrackBreak> breaks_;
    std::string message_, draftFile_;
    engine::Sprite* background_ = nullptr;  // children
    engine::Node* handles_ = nullptr;
    engine::Node* dots_ = nullptr;
    engine::Node* bridges_ = nullptr;
    engine::Sprite* shooter_ = nullptr;
    engine::Sprite* hole_ = nullptr;
    engine::Sprite* messageSprite_ = nullptr;
    engine::Sprite* toolMark_ = nullptr;
    engine::MenuItem* tryItem_ = nullptr;
    RatingPanel* ratingPanel_ = nullptr;  // child
    std::vector<engine::Vec2> toolSpots_;
    std::vector<engine::Menu*> toolMenus_;
    std::array<engine::Menu*, 2> pathButtons_{};
    int toolRows_ = 0;
    engine::Node* levelPanel_ = nullptr;
    std::array<KivNumber*, 5> numbers_{};
    engine::Sprite* longRuns_ = nullptr;
    int backgroundTheme_ = 0;
    bool dragging_ = false;     // by a finger
    bool heldByKeys_ = false;   // a point picked up with Enter
};
