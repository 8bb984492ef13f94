#pragma once
// Root of a screen: a node the size of the design area whose position is its bottom-left corner.
#include "engine/nodes/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    virtual bool isTransition() const { return false; }
};

} // namespace engine
