#pragma once
// The help screen: one help picture over the dimmed menu background and a Back button. Back and
// the back key both return to a new welcome menu. The picture names the controls of the device in
// use, as the host says: touches on a phone, mouse, keys and gamepad on the desktop, mouse or finger
// and keys in a browser.
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <string>
#include <vector>

class LayerHelp : public engine::Layer {
public:
    static constexpr float kBackFade = 0.5f;  // seconds

    // `page` is kept; every page shows the same picture.
    static LayerHelp* create(int page);
    // A scene holding a new help layer (an empty scene when the layer cannot be made).
    static engine::Scene* scene(int page);
    // The files the screen reads, for a host that fetches them when first needed.
    static std::vector<std::string> files();
    bool initWithPage(int page);
    ~LayerHelp() override;

    int getPage() const { return page_; }

    void menuBackMain(engine::Ref* sender);
    void keyBackClicked() override;

    // The file of the picture shown when it is one of its own (not the sheet's touch picture).
    const std::string& pictureFile() const { return ownPicture_; }

private:
    engine::Sprite* helpPicture();
    int page_ = 0;
    std::string ownPicture_;
};
