/*
 * Sets up full-window container nodes. Both init methods read the window size once and switch off
 * anchor placement, so the centred anchor does not shift them from their corner.
 */
#include "engine/nodes/Scene.h"

#include "engine/director/Director.h"

namespace fl {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setAnchorAffectsPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setAnchorAffectsPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace fl
