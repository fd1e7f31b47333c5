#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "engine/action/Action.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"

// A node in a known state that actions are started on and stepped by hand, with no action manager
// in between.
class ActionOnNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        _node = engine::Node::create();
        _node->retain();
        resetNode();
    }
    void TearDown() override {
        for (engine::Action* action : _held) {
            action->release();
        }
        _held.clear();
        _node->release();
        engine::AutoreleasePool::getInstance().drain();
        engine::Director::getInstance()->reset();
    }
    // Position (10, 20), scale 1, rotation 30, opacity 100, visible.
    void resetNode() {
        _node->setPosition(10, 20);
        _node->setScale(1.0f);
        _node->setRotation(30);
        _node->setOpacity(100);
        _node->setVisible(true);
    }
    // Starts action on the node and keeps it alive until the end of the test.
    template <class A> A* start(A* action) {
        action->retain();
        _held.push_back(action);
        action->startWithTarget(_node);
        return action;
    }

    engine::Node* _node = nullptr;
    std::vector<engine::Action*> _held;
};
