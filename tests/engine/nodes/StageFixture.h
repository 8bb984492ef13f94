#pragma once
// A running scene on the shared director, stepped at 1/60 s, torn down after every test.
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

namespace enginetest {

constexpr float kFrame = 1.0f / 60.0f;

class StageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::getInstance()->reset();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        step();  // the scene enters
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    static void step(float dt = kFrame) { engine::Director::getInstance()->step(dt); }
    static void steps(int n, float dt = kFrame)
    {
        for (int i = 0; i < n; ++i) step(dt);
    }
    // A plain node on the running scene.
    engine::Node* addNode()
    {
        engine::Node* n = engine::Node::create();
        scene->addChild(n);
        return n;
    }

    engine::Scene* scene = nullptr;  // held by the director
};

} // namespace enginetest
