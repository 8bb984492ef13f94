#pragma once
// The theme's cover picture over the board: a full-screen layer the game scene puts above the balls
// and the shooter, so the cover's opaque parts hide whatever rolls beneath them.
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

class EffectLayer : public engine::Layer {
public:
    static EffectLayer* create();
    bool init() override;

    // Loads the profile's theme cover sheet "jklmap%d_coverbg.plist" and shows its frame
    // "jklmap%d_coverbg.png" at the screen centre, 4/3 scale, for levels 1 to 48.
    void onEnter() override;

    // The cover picture, null before the layer is on stage or when there is none.
    engine::Sprite* getCoverSprite() const { return coverSprite; }

private:
    engine::Sprite* coverSprite = nullptr;  // child, held by this layer
};
