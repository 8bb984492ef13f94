#pragma once
// The loading bar a screen change shows while the next screen's files are fetched: the screen
// beneath dimmed and out of reach (touches and the back key stop here), the level's own progress bar
// filling with the share of the files there, in a dark rounded trough at the screen's centre. Every
// frame it calls `poll`, which updates the share and removes the bar once the files are all there.
#include "Classes/ui/ProgressView.h"

#include "engine/nodes/Layer.h"

class LoadingLayer : public engine::Layer {
public:
    static constexpr int kZ = 10000;  // over everything the screen shows
    using Poll = void (*)();
    static LoadingLayer* create(Poll poll);
    bool init() override;

    void setShare(float share);  // 0..1
    float share() const { return share_; }
    void update(float dt) override;
    bool touchBegan(engine::Touch*) override { return true; }  // nothing beneath is pressed meanwhile
    bool controlPressed(engine::Control) override { return true; }

private:
    Poll poll_ = nullptr;
    ProgressView* bar_ = nullptr;
    float share_ = 0;
};
