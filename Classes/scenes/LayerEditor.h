#pragma once
// The level editor: the theme's background with the level being made drawn over it as it changes
// (a handle for each control point, the sampled path as a line of dots, the shooter and the hole).
// The chosen tool decides what a tap does: Add places a new last point, Insert puts one before the
// nearest point, Delete takes the touched point away, Shooter and Hole move those; a touch on a
// handle with Add or Insert drags it. The track rules are judged on every change: the stretches that
// break one are drawn red and the first break's message shown; such a level is kept as a draft in
// the player's levels folder but Try it stays off. Try it plays the level as a level file.
#include "Classes/level/LevelDraft.h"
#include "Classes/track/TrackBreaks.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <string>
#include <vector>

class RatingPanel;

class LayerEditor : public engine::Layer {
public:
    enum class Tool { Add, Insert, Delete, Shooter, Hole };
    static constexpr float kHandleReach = 30;  // design units: a touch this near a point takes it
    static constexpr int kDotEvery = 14;       // curve points between two dots of the drawn path
    static constexpr float kTryFade = 0.5f, kBackFade = 0.5f;

    static LayerEditor* create();
    static engine::Scene* scene();
    bool init() override;

    // Starts over on `level` (a level from the folder, or one to learn from), no steps to undo.
    void open(const LevelFile& level);
    void chooseTool(Tool tool);
    Tool tool() const { return tool_; }
    void undo();
    void redo();
    void tryIt();
    void goBack();
    void keyBackClicked() override { goBack(); }

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

    const LevelDraft& draft() const { return draft_; }
    const std::vector<engine::Vec2>& curve() const { return curve_; }
    const std::vector<TrackBreak>& breaks() const { return breaks_; }
    // Why Try it is off: the first rule broken, else the reader's refusal; empty when it is on.
    const std::string& message() const { return message_; }
    bool canTry() const { return message_.empty(); }
    // The draft's file in the levels folder once it has been kept; empty before.
    const std::string& draftFile() const { return draftFile_; }

    // The drawn pieces, for a look at what the player sees.
    engine::Node* handles() const { return handles_; }
    engine::Node* dots() const { return dots_; }
    engine::MenuItem* tryItem() const { return tryItem_; }
    RatingPanel* ratingPanel() const { return ratingPanel_; }

private:
    void changed(bool keep = true);  // judged, drawn (and kept) after every step
    void redraw();
    void keepDraft();
    engine::Menu* toolButton(const char* base, engine::Vec2 at, engine::MenuItem::Callback callback);

    LevelDraft draft_{LevelFile{}};
    Tool tool_ = Tool::Add;
    std::vector<engine::Vec2> curve_;
    std::vector<TrackBreak> breaks_;
    std::string message_, draftFile_;
    engine::Sprite* background_ = nullptr;  // children
    engine::Node* handles_ = nullptr;
    engine::Node* dots_ = nullptr;
    engine::Sprite* shooter_ = nullptr;
    engine::Sprite* hole_ = nullptr;
    engine::Sprite* messageSprite_ = nullptr;
    engine::Sprite* toolMark_ = nullptr;
    engine::MenuItem* tryItem_ = nullptr;
    RatingPanel* ratingPanel_ = nullptr;  // child
    std::vector<engine::Vec2> toolSpots_;
    bool dragging_ = false;
};
