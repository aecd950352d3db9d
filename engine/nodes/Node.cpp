/*
 * Keeps the tree of nodes a scene is made of: parents retain their children, place them, tint them
 * and pass life-cycle calls down to them. Child order and each node's own matrix are cached behind
 * dirty flags and rebuilt when next read, while displayed opacity and colour are pushed down the
 * tree at once. Actions and schedules added outside the running scene start paused; onEnter()
 * resumes them and onExit() pauses them again. They live in the director's services under the node
 * as target, so cleanup() and the destructor have to take them out there.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scheduling/Scheduler.h"

namespace fl {
namespace {

size_t g_liveNodes = 0;
// One counter for the whole program, raised on each insert or reorder, so a higher number means a
// later arrival under whichever parent.
uint64_t g_arrival = 0;

constexpr float kPi = 3.14159265358979323846f;

// Null when there is no director. Callers then do nothing or report nothing scheduled, so a node
// can still be destroyed after the director has gone.
Scheduler* scheduler() {
    Director* d = Director::peekInstance();
    return d ? d->getScheduler() : nullptr;
}
ActionManager* actions() {
    Director* d = Director::peekInstance();
    return d ? d->getActionManager() : nullptr;
}

// Children are retained for the duration of a walk that runs user code.
class ChildSnapshot {
public:
    // Retaining all children up front means a hook that removes one cannot free it before its
    // turn, and the copy keeps the loop's iterators valid while the real list changes.
    explicit ChildSnapshot(const std::vector<Node*>& children) : _nodes(children) {
        for (Node* n : _nodes) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : _nodes) n->release();
    }
    const std::vector<Node*>& nodes() const { return _nodes; }

private:
    std::vector<Node*> _nodes;
};

}  // namespace

Node::Node() { ++g_liveNodes; }

// The scheduled update holds a bare this, so the entries must go before the object does. Children
// are released without an onExit(), and their parent pointer is cleared because a child retained
// elsewhere would otherwise follow it into freed memory.
Node::~Node() {
    if (Scheduler* s = scheduler()) s->unscheduleAllForTarget(this);
    if (ActionManager* a = actions()) a->removeAllActionsFromTarget(this);
    if (Director* d = Director::peekInstance()) d->getEventDispatcher()->removeListenersForNode(this);
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    --g_liveNodes;
}

size_t Node::getLiveCount() { return g_liveNodes; }

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

// --- tree -----------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0, child ? child->_tag : kInvalidTag); }

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->_tag : kInvalidTag); }

// Takes a retain that detachChild() or the destructor gives back. onEnter() comes last, so entry
// hooks already see the parent, the tag and the displayed colours. Where asserts are compiled out,
// a bad child is ignored.
void Node::addChild(Node* child, int localZOrder, int tag) {
    assert(child && "addChild: null child");
    assert(child->_parent == nullptr && "addChild: the child already has a parent");
    assert(child != this && "addChild: a node cannot be its own child");
    if (!child || child->_parent || child == this) return;
    child->retain();
    child->_tag = tag;
    insertChild(child, localZOrder);
    child->_parent = this;
    child->updateDisplayedOpacity(_cascadeOpacity ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColor ? _displayedColor : Color3B::white());
    if (_running) child->onEnter();
}

// Appending and marking the list dirty puts off the sort: a hundred children added in a row cost
// one sort at the next getChildren().
void Node::insertChild(Node* child, int z) {
    child->_localZOrder = z;
    child->_arrival = ++g_arrival;
    _children.push_back(child);
    _childrenDirty = true;
}

void Node::sortChildren() const {
    if (!_childrenDirty) return;
    // std::sort may swap equal elements, so arrival breaks the ties. A (z 1), B (z 0) and C (z 1),
    // added in that order, come out as B, A, C.
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        return a->_localZOrder != b->_localZOrder ? a->_localZOrder < b->_localZOrder : a->_arrival < b->_arrival;
    });
    _childrenDirty = false;
}

// Hands out the live list, not a copy: adding or removing a child can invalidate iterators into
// it, which is why walks that run hooks take a ChildSnapshot.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return _children;
}

// Searches in drawing order, so among children that share a tag the lowest one is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildren()) {
        if (c->_tag == tag) return c;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildren()) {
        if (c->_name == name) return c;
    }
    return nullptr;
}

// The index is what the caller knew before the hooks ran, so it is checked again after them. If a
// hook has already removed the child, the nested call did the rest and this one must stop, or the
// parent's retain would be given back twice.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Exit first: the child still sees its parent while its exit hooks run.
    if (_running) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have reordered or removed siblings: find the child again.
    if (index >= _children.size() || _children[index] != child) {
        auto it = std::find(_children.begin(), _children.end(), child);
        if (it == _children.end()) return;
        index = static_cast<size_t>(it - _children.begin());
    }
    // Erasing leaves the others in their order, so the dirty flag can stay as it is.
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->_parent = nullptr;
    // Without a parent nothing cascades into it any more.
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::white());
    // Deferred: the child may be running the very callback that removed it.
    child->autorelease();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, static_cast<size_t>(it - _children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

// Takes children from the back, so erasing shifts no others, and looks at the list afresh each
// round because exit hooks may change it.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) detachChild(_children.back(), _children.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

// The new arrival number puts the child above siblings of the same z, even when its z stays the
// same.
void Node::reorderChild(Node* child, int localZOrder) {
    assert(child && child->_parent == this);
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    child->_arrival = ++g_arrival;
    _childrenDirty = true;
}

// Goes through the parent so that its child order is marked stale; a node without a parent has no
// order to mend.
void Node::setLocalZOrder(int z) {
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

// --- geometry -----------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    _position = p;
    _transformDirty = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchor = anchor;
    _transformDirty = true;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchor.x * _contentSize.width, _anchor.y * _contentSize.height};
}

void Node::setAnchorAffectsPosition(bool on) {
    _anchorAffectsPosition = on;
    _transformDirty = true;
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _transformDirty = true;
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float s) {
    _scaleX = s;
    _transformDirty = true;
}

void Node::setScaleY(float s) {
    _scaleY = s;
    _transformDirty = true;
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    _transformDirty = true;
}

// Kept apart from the setScale() values and multiplied with them when the matrix is built, so
// neither setter overwrites the other.
void Node::setOrbitScale(float sx, float sy) {
    _orbitX = sx;
    _orbitY = sy;
    _transformDirty = true;
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _toParent;
    float sx = _scaleX * _orbitX, sy = _scaleY * _orbitY;
    float cs = 1, sn = 0;
    if (_rotation != 0) {
        float r = _rotation * kPi / 180.0f;
        cs = std::cos(r);
        sn = std::sin(r);
    }
    AffineTransform t;
    // Scale applies before rotation. At 90 degrees and scale 1 the point (1, 0) maps to (0, -1),
    // so positive angles turn the x axis towards negative y.
    t.a = cs * sx;
    t.b = -sn * sx;
    t.c = sn * sy;
    t.d = cs * sy;
    Vec2 anchor = _anchorAffectsPosition ? getAnchorPointInPoints() : Vec2();
    // Chosen so that the anchor lands on the position. Size 100x40, anchor (0.5, 0.5), scale 2 and
    // position (200, 100) give tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 20 = 60. With the anchor
    // switched off, the node's origin lands there instead.
    t.tx = _position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = _position.y - (t.b * anchor.x + t.d * anchor.y);
    _toParent = t;
    _transformDirty = false;
    return _toParent;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

// Walks up to the root on each call and stores nothing, so moving a parent need not mark its
// descendants dirty.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) t = t.then(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

// Measures from the anchor instead of the origin: in a 100x40 node anchored at its middle, node
// point (60, 20) becomes (10, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// Covers the node's own content size in the parent's space; children that stick out are not
// counted.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- appearance -----------------------------------------------------------------------

void Node::setVisible(bool visible) { _visible = visible; }

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent) {
        if (!n->_visible) return false;
    }
    return true;
}

// Keeps the node's own value apart from the displayed one, so a parent that fades out and back in
// does not lose it.
void Node::setOpacity(uint8_t opacity) {
    _opacity = opacity;
    uint8_t parentOpacity = (_parent && _parent->_cascadeOpacity) ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it cannot overflow a byte, and the division rounds down:
    // 128 under a parent at 128 gives 16384 / 255 = 64.
    _displayedOpacity = static_cast<uint8_t>(_opacity * parentOpacity / 255);
    if (!_cascadeOpacity) return;
    for (Node* c : _children) c->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setColor(const Color3B& color) {
    _color = color;
    Color3B parentColor = (_parent && _parent->_cascadeColor) ? _parent->_displayedColor : Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parent) {
    _displayedColor = Color3B(static_cast<uint8_t>(_color.r * parent.r / 255),
                              static_cast<uint8_t>(_color.g * parent.g / 255),
                              static_cast<uint8_t>(_color.b * parent.b / 255));
    if (!_cascadeColor) return;
    for (Node* c : _children) c->updateDisplayedColor(_displayedColor);
}

// Turning it off hands the children 255, which leaves them at their own opacity; turning it on
// applies this node's displayed value to them at once.
void Node::setCascadeOpacityEnabled(bool on) {
    _cascadeOpacity = on;
    for (Node* c : _children) c->updateDisplayedOpacity(on ? _displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool on) {
    _cascadeColor = on;
    for (Node* c : _children) c->updateDisplayedColor(on ? _displayedColor : Color3B::white());
}

// Children with a negative z are drawn behind the node, the rest in front: with z -1, 0 and 2 the
// order is -1, the node, 0, 2. An invisible node hides its whole subtree. Both loops index into
// the live child list, so draw() must not add or remove siblings there.
void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!_visible) return;
    AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    const std::vector<Node*>& children = getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i) children[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < children.size(); ++i) children[i]->visit(renderer, toWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}

// Must keep the same order as visit(), since callers take a later call to mean drawn further on
// top.
void Node::visitInDrawOrder(const std::function<void(Node*)>& fn) {
    if (!_visible) return;
    const std::vector<Node*>& children = getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i) children[i]->visitInDrawOrder(fn);
    fn(this);
    for (; i < children.size(); ++i) children[i]->visitInDrawOrder(fn);
}

// --- life cycle -----------------------------------------------------------------------

void Node::onEnter() {
    // Set before the walk, so a child added by an entry hook is entered by addChild() itself. The
    // test in the loop then skips children that are already running or have been moved away.
    _running = true;
    ChildSnapshot snapshot(getChildren());
    for (Node* c : snapshot.nodes()) {
        if (c->_parent == this && !c->_running) c->onEnter();
    }
    // Comes after the children have entered, and starts what was scheduled or run while the node
    // was outside the scene.
    resume();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added by an exit hook is not entered into a
    // node that is leaving.
    _running = false;
    ChildSnapshot snapshot(getChildren());
    for (Node* c : snapshot.nodes()) {
        if (c->_parent == this && c->_running) c->onExit();
    }
}

// Strips actions, schedules and listeners from the whole subtree but leaves the tree itself
// intact. A child removed without cleanup keeps them, paused by its exit.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (Director* d = Director::peekInstance()) d->getEventDispatcher()->removeListenersForNode(this);
    ChildSnapshot snapshot(getChildren());
    for (Node* c : snapshot.nodes()) c->cleanup();
}

// --- schedules -----------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda does not retain the node; the destructor's unscheduling is what keeps it from
    // being called on a dead one.
    Director::getInstance()->getScheduler()->scheduleUpdate(this, priority, !_running,
                                                            [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    if (Scheduler* s = scheduler()) s->unscheduleUpdate(this);
}

bool Node::isUpdateScheduled() const {
    Scheduler* s = scheduler();
    return s && s->isUpdateScheduled(this);
}

void Node::update(float) {}

// Passing !_running as the paused flag lets init code schedule before the node is in a scene;
// resume() in onEnter() then sets it going.
void Node::schedule(TimerCallback fn, const std::string& key, float interval, unsigned repeat, float delay) {
    Director::getInstance()->getScheduler()->schedule(this, key, interval, repeat, delay, !_running, std::move(fn));
}

void Node::schedule(TimerCallback fn, const std::string& key, float interval) {
    schedule(std::move(fn), key, interval, Scheduler::kForever, 0);
}

// Repeat is 0 here, where the short schedule() passes kForever, and the delay alone decides when
// it runs.
void Node::scheduleOnce(TimerCallback fn, float delay, const std::string& key) {
    schedule(std::move(fn), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    if (Scheduler* s = scheduler()) s->unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    Scheduler* s = scheduler();
    return s && s->isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    if (Scheduler* s = scheduler()) s->unscheduleAllForTarget(this);
}

void Node::pause() {
    if (Scheduler* s = scheduler()) s->pauseTarget(this);
    if (ActionManager* a = actions()) a->pauseTarget(this);
}

void Node::resume() {
    if (Scheduler* s = scheduler()) s->resumeTarget(this);
    if (ActionManager* a = actions()) a->resumeTarget(this);
}

// --- actions -----------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    assert(action && "runAction: null action");
    if (!action) return nullptr;
    // Starts paused outside the running scene, as schedules do, so an action does not use up its
    // time before the node is shown.
    Director::getInstance()->getActionManager()->addAction(action, this, !_running);
    return action;
}

// No target is passed, unlike in the tag versions below, which look only at this node's actions.
void Node::stopAction(Action* action) {
    if (ActionManager* a = actions()) a->removeAction(action);
}

void Node::stopAllActions() {
    if (ActionManager* a = actions()) a->removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) {
    if (ActionManager* a = actions()) a->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (ActionManager* a = actions()) a->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    ActionManager* a = actions();
    return a ? a->getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    ActionManager* a = actions();
    return a ? a->getNumberOfRunningActionsInTarget(this) : 0;
}

}  // namespace fl
