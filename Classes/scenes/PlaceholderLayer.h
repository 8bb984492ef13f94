#pragma once
// The first screen until the welcome menu is built: the menu's background, title and leaves, with a
// pulsing Play picture and the menu music. It leads nowhere yet.
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

class PlaceholderLayer : public engine::Layer {
public:
    static PlaceholderLayer* create();
    static engine::Scene* scene();
    bool init() override;
};
