/*
 * Provides steps that take full effect in a single update call on the target node. Their settings
 * are fixed by create and init and they track no progress of their own, so a clone needs only
 * those settings.
 */
#pragma once
// Actions that happen at once: callbacks, visibility, placement, removal.

#include <functional>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace fl {

class CallFunc : public ActionInstant {
public:
    // The callable decides the overload: a lambda without parameters lands here, one taking a
    // Node* goes to the other.
    static CallFunc* create(std::function<void()> fn);
    /// The callback receives the node the action runs on.
    static CallFunc* create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn);
    CallFunc* clone() const override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

private:
    std::function<void(Node*)> _fn;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override;
    void update(float t) override;
    // Gives a Hide, whatever the node's visibility was before Show ran.
    FiniteTimeAction* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    ToggleVisibility* clone() const override;
    void update(float t) override;
    // A second toggle undoes the first, so the reverse is another toggle.
    FiniteTimeAction* reverse() const override { return create(); }
};

// Keeps only the new position, not the one it replaces, and declares no reverse of its own.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

private:
    Vec2 _position;
};

/// Removes the node from its parent (with clean-up by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    bool _cleanup = true;
};

}  // namespace fl
