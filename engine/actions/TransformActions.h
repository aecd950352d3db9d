/*
 * Declares timed actions in relative and absolute pairs that share state through inheritance.
 * MoveTo and RotateTo derive from the relative class and only recompute its delta on start,
 * whereas ScaleBy derives from ScaleTo and reads the inherited end fields as factors. Start and
 * delta fields hold meaningful values for a run only after startWithTarget.
 */
#pragma once
// Moves, scales and rotations over time. The "By" forms are reversible.

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace fl {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    // For MoveBy the delta is set by init; for MoveTo it is derived on each start.
    Vec2 _start, _delta;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    // The starting position isn't known before the action runs, so no opposite move can be built;
    // callers get null.
    FiniteTimeAction* reverse() const override { return nullptr; }

private:
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // _endX and _endY are target scales in ScaleTo but multipliers in ScaleBy; a change to init or
    // update affects both classes.
    float _endX = 1, _endY = 1, _startX = 1, _startY = 1, _deltaX = 0, _deltaY = 0;
};

/// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    // In degrees. RotateTo overwrites both on start, after the base class has read the node's
    // rotation.
    float _start = 0, _delta = 0;
};

/// Turns the short way round to an absolute angle.
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override { return nullptr; }

private:
    // The requested angle as given; it may lie outside one turn, since the reduction happens on
    // start.
    float _end = 0;
};

}  // namespace fl
