#pragma once
// Actions change a node over time. Time comes only from the frame step, so a
// fixed step makes every action exact: a 3.2 s action run before the first
// frame at 1/60 s ends on frame 192.

#include "engine/core/Ref.h"

namespace fl {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Binds the action to its node and captures the start state.
    virtual void startWithTarget(Node* target);
    /// Called once when the action ends or is stopped; the target is unbound.
    virtual void stop();
    virtual bool isDone() const = 0;
    /// Advances by `dt` seconds.
    virtual void step(float dt) = 0;
    /// Sets the state at the normalised time `t` (0 start, 1 end; easings may overshoot).
    virtual void update(float t) = 0;
    /// A fresh, unstarted and untagged copy of this action, to run on another
    /// node; null for a kind that cannot be copied.
    virtual Action* clone() const { return nullptr; }

    Node* getTarget() const { return _target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    Node* _target = nullptr;
    int _tag = kInvalidTag;
};

/// An action with a known length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    /// The action that undoes this one, or null when it has none.
    virtual FiniteTimeAction* reverse() const { return nullptr; }
    FiniteTimeAction* clone() const override { return nullptr; }

protected:
    float _duration = 0;
};

/// A timed action: `step` accumulates time, `update` receives elapsed / duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return _elapsed; }
    ActionInterval* clone() const override { return nullptr; }

protected:
    bool initWithDuration(float duration);
    double _elapsed = 0;
};

/// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    void step(float dt) override;
    ActionInstant* clone() const override { return nullptr; }

private:
    bool _done = false;
};

}  // namespace fl
