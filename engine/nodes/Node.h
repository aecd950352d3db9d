#pragma once
// The scene-graph node: a transform, a place in the tree, schedules and actions.
//
// Lifetimes: a parent retains its children. Removing a child hands the
// parent's reference to the auto-release pool, so a node that removes itself
// (or its parent) from inside its own callback stays alive until the frame
// ends. Schedules and actions of a node pause while it is not in the running
// scene and are dropped by `cleanup`.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace fl {

class Action;
class Renderer;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Prefer `create`: a node made with `new` starts with one reference the caller owns.
    Node();
    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- tree ---------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    /// Detaches `child`; with `cleanup` its actions, schedules and listeners stop for good.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }

    /// Children in drawing order: local z-order, then the order they were added.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return _children.size(); }
    /// The first child with `tag` in drawing order, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return _parent; }
    void reorderChild(Node* child, int localZOrder);
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }
    /// A retained companion object, released with the node.
    Ref* getUserObject() const { return _userObject.get(); }
    void setUserObject(Ref* obj) { _userObject = obj; }

    // --- geometry -------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }

    /// Normalised anchor: (0, 0) bottom-left, (1, 1) top-right of the content.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchor; }
    Vec2 getAnchorPointInPoints() const;
    /// When false the node is placed and transformed as if its anchor were (0, 0).
    void setAnchorAffectsPosition(bool on);
    bool getAnchorAffectsPosition() const { return _anchorAffectsPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    /// The x scale; meaningful when both scales are equal.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /// Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    /// Extra scale from a camera orbit (a flip about the vertical axis drawn in 2D).
    void setOrbitScale(float sx, float sy);

    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// Like convertToNodeSpace, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // --- appearance -----------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    /// True when this node and every ancestor are visible.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _opacity; }
    /// Own opacity times the displayed opacity of a cascading parent.
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    /// Cascading (on by default) passes this node's opacity / colour to its children.
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    /// Draws this subtree: children below zero, the node itself, the others.
    /// Invisible nodes are skipped with their children.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Draws the node itself with its node-to-world transform (nothing for a plain node).
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld);

    /// Calls `fn` for this subtree in drawing order (children below zero, the
    /// node, the others), skipping invisible subtrees.
    void visitInDrawOrder(const std::function<void(Node*)>& fn);

    // --- life cycle -------------------------------------------------------------
    /// Called when the node joins the running scene; children enter during the call.
    virtual void onEnter();
    /// Called when the node leaves the running scene; children exit during the call.
    virtual void onExit();
    /// Stops actions, schedules and listeners of this subtree for good.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- schedules ----------------------------------------------------------------
    /// Per-frame `update` at priority 0 (lower priorities run first).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dt);

    using TimerCallback = std::function<void(float)>;
    /// Fires after `delay`, then every `interval` (0 = every frame), `repeat` + 1 times.
    void schedule(TimerCallback fn, const std::string& key, float interval, unsigned repeat, float delay);
    void schedule(TimerCallback fn, const std::string& key, float interval = 0);
    void scheduleOnce(TimerCallback fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Drops the per-frame update and every timer.
    void unscheduleAllCallbacks();

    /// Pauses / resumes this node's schedules and actions (not its children's).
    virtual void pause();
    virtual void resume();

    // --- actions ------------------------------------------------------------------
    /// Starts `action` on this node and returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    /// Stops the first running action with `tag`.
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    /// Nodes alive in the process (for statistics).
    static size_t getLiveCount();

protected:
    void updateDisplayedOpacity(uint8_t parentOpacity);
    void updateDisplayedColor(const Color3B& parentColor);
    void markTransformDirty() { _transformDirty = true; }

private:
    void sortChildren() const;
    void detachChild(Node* child, size_t index, bool cleanup);
    void insertChild(Node* child, int z);

    Node* _parent = nullptr;
    mutable std::vector<Node*> _children;
    mutable bool _childrenDirty = false;
    int _localZOrder = 0;
    uint64_t _arrival = 0;
    int _tag = kInvalidTag;
    std::string _name;
    void* _userData = nullptr;
    RefPtr<Ref> _userObject;

    Vec2 _position;
    Vec2 _anchor;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _orbitX = 1, _orbitY = 1;
    float _rotation = 0;
    bool _anchorAffectsPosition = true;
    mutable bool _transformDirty = true;
    mutable AffineTransform _toParent;

    bool _visible = true;
    uint8_t _opacity = 255, _displayedOpacity = 255;
    Color3B _color, _displayedColor;
    bool _cascadeOpacity = true, _cascadeColor = true;

    bool _running = false;
};

}  // namespace fl
