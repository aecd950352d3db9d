#pragma once
// Shared set-up for engine tests: a director with a 960 x 640 view, fixed
// 1/60 s frames, and a full reset of the global services afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/View.h"
#include "engine/resources/FileUtils.h"

namespace fl {
namespace test {

constexpr float kFrame = 1.0f / 60;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        _liveAtStart = Node::getLiveCount();
        Director::getInstance()->setView(View::create("t", Size(960, 640)));
    }

    void TearDown() override {
        Director::destroyInstance();
        NotificationCenter::destroyInstance();
        FileUtils::destroyInstance();
        AutoreleasePool::getInstance().drain();
        // Every node a test made must be gone once the engine is torn down.
        EXPECT_EQ(Node::getLiveCount(), _liveAtStart) << "nodes leaked";
    }

    static Director* director() { return Director::getInstance(); }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(kFrame);
    }

    /// A scene that is already running (one frame has passed to enter it).
    static Scene* runScene() {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        step();
        return scene;
    }

    /// A plain node added to `parent`.
    static Node* addNode(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    /// For LoggingNode: a member, so that nodes still exiting during TearDown can write to it.
    std::vector<std::string> log;

private:
    size_t _liveAtStart = 0;
};

/// A node that writes its life-cycle calls and updates into a shared log.
class LoggingNode : public Node {
public:
    static LoggingNode* create(const std::string& name, std::vector<std::string>* log) {
        auto* n = new LoggingNode();
        n->setName(name);
        n->_log = log;
        n->autorelease();
        return n;
    }
    void onEnter() override {
        _log->push_back("enter " + getName());
        Node::onEnter();
    }
    void onExit() override {
        _log->push_back("exit " + getName());
        Node::onExit();
    }
    void update(float) override { _log->push_back("update " + getName()); }

private:
    std::vector<std::string>* _log = nullptr;
};

}  // namespace test
}  // namespace fl
