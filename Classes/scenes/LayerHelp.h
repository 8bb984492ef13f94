#pragma once
// The help screen: one help picture over the dimmed menu background and a Back button. Back and
// the back key both return to a new welcome menu.
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

class LayerHelp : public engine::Layer {
public:
    static constexpr float kBackFade = 0.5f;  // seconds

    // `page` is kept; every page shows the same picture.
    static LayerHelp* create(int page);
    // A scene holding a new help layer (an empty scene when the layer cannot be made).
    static engine::Scene* scene(int page);
    bool initWithPage(int page);

    int getPage() const { return page_; }

    void menuBackMain(engine::Ref* sender);
    void keyBackClicked() override;

private:
    int page_ = 0;
};
