#pragma once
// A running scene with the level's controls as the game scene lays them out
// on a 960 x 640 window at scale 1: the direction pad at the origin (base 200
// points square, knob 100, so the knob's centre is at (100, 100)) and the
// bomb button in the bottom-right corner (100 points square). Touches go
// through the director's real event dispatcher.

#include <cmath>

#include "GameFixture.h"
#include "components/BomberButton.h"
#include "components/DirectionButton.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/GameManager.h"

namespace gametest {

class ControlsTest : public GameTest {
protected:
    static constexpr float kPadCentre = 100;

    void SetUp() override {
        GameTest::SetUp();
        GameManager::getInstance()->setIsGameOver(false);
        GameManager::getInstance()->setBombButtonDisabled(false);
        GameManager::getInstance()->setPlayer(nullptr);
        std::vector<uint8_t> pixels(512 * 512 * 4, 0);
        fl::Texture* texture = fl::Texture::create(512, 512, pixels.data(), true);
        addFrame(texture, "Direction.png", fl::Rect(0, 0, 200, 200));
        addFrame(texture, "Direction_Inner.png", fl::Rect(200, 0, 100, 100));
        addFrame(texture, "up.png", fl::Rect(300, 0, 40, 20));
        addFrame(texture, "down.png", fl::Rect(300, 20, 40, 20));
        addFrame(texture, "left.png", fl::Rect(300, 40, 20, 40));
        addFrame(texture, "right.png", fl::Rect(320, 40, 20, 40));
        addFrame(texture, "bomb_up.png", fl::Rect(0, 200, 100, 100));
        addFrame(texture, "bomb_down.png", fl::Rect(100, 200, 100, 100));
        scene = fl::Scene::create();
        fl::Director::getInstance()->runWithScene(scene);
        layer = fl::Node::create();
        scene->addChild(layer);
        step();
    }

    void TearDown() override {
        GameManager::getInstance()->setPlayer(nullptr);
        GameManager::getInstance()->setBombButtonDisabled(false);
        GameTest::TearDown();
    }

    static void addFrame(fl::Texture* texture, const char* name, const fl::Rect& rect) {
        fl::SpriteFrameCache::getInstance()->addSpriteFrame(fl::SpriteFrame::create(texture, rect), name);
    }

    DirectionButton* addPad() {
        DirectionButton* pad = DirectionButton::create();
        layer->addChild(pad);
        return pad;
    }

    BomberButton* addBombButton() {
        BomberButton* button = BomberButton::create();
        layer->addChild(button);
        return button;
    }

    static void touch(fl::TouchPhase phase, int id, float x, float y) {
        fl::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, id, fl::Vec2(x, y));
    }
    /// A point `distance` from the knob's centre at `degrees`.
    static fl::Vec2 onPad(float degrees, float distance) {
        const double a = degrees * M_PI / 180.0;
        return fl::Vec2(kPadCentre + static_cast<float>(distance * std::cos(a)),
                        kPadCentre + static_cast<float>(distance * std::sin(a)));
    }

    static fl::Node* knob(DirectionButton* pad) {
        return pad->getChildByTag(DirectionButton::kContainerTag)->getChildByTag(DirectionButton::kKnobTag);
    }
    static fl::Node* arrow(DirectionButton* pad, int tag) {
        return pad->getChildByTag(DirectionButton::kContainerTag)->getChildByTag(tag);
    }
    /// The tag of the lit arrow, -1 when none is chosen yet.
    static int litArrow(DirectionButton* pad) {
        fl::Node* current = pad->getCurrentDirectionArrow();
        return current ? current->getTag() : -1;
    }
    static bool shows(fl::Sprite* sprite, const char* frame) {
        return sprite->isFrameDisplayed(fl::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }

    fl::Scene* scene = nullptr;
    fl::Node* layer = nullptr;
};

}  // namespace gametest
