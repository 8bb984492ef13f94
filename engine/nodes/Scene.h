#pragma once
// Root of a screen: a node the size of the design area whose position is its bottom-left corner.
#include "engine/nodes/Node.h"

#include <functional>

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    virtual bool isTransition() const { return false; }

    // Called once the scene this one replaces is no longer drawn (see Node::onOutgoingSceneGone),
    // after the scene's nodes have heard it: for whoever built the scene, without a node of theirs in it.
    void setOutgoingSceneGoneCallback(std::function<void()> callback) { outgoingGone_ = std::move(callback); }
    void onOutgoingSceneGone() override;

private:
    std::function<void()> outgoingGone_;
};

} // namespace engine
