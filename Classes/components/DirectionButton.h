#pragma once
// The on-screen direction pad: a base with a knob that follows one finger
// inside a circle of radius 80 points, and four arrows of which the current
// direction's lights up. A drag of 30 points or more walks the player in the
// drag's quadrant; the dead zone or letting go makes it stand.
//
// The pad follows the first touch that lands on the knob and ignores every
// other finger until that one is lifted; a cancelled touch ends like a lift.

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/nodes/Node.h"
#include "game/objects/WalkDirection.h"

namespace fl {
class SingleTouchListener;
class Sprite;
class Touch;
}  // namespace fl

class DirectionButton : public fl::Node {
public:
    /// Child tags: the container of every part, and the knob inside it. The
    /// arrows carry tags 0 (up), 1 (left), 2 (right) and 3 (down).
    static constexpr int kContainerTag = 4;
    static constexpr int kKnobTag = 5;
    static constexpr float kDeadZone = 30;

    static DirectionButton* create();
    bool init() override;
    ~DirectionButton() override;

    /// `p` (in the container's space) clamped to the knob's circle, in whole points.
    fl::Vec2 getLimitPos(const fl::Vec2& p) const;
    /// Lights the arrow of `angle` (degrees, 0 to the right, 90 up) and walks the player that way.
    void walk(float angle);
    /// The walking direction a drag at `angle` degrees chooses.
    static WalkDirection directionForAngle(float angle);

    virtual fl::Node* getCurrentDirectionArrow() const { return _currentDirectionArrow; }
    virtual void setCurrentDirectionArrow(fl::Node* arrow) { _currentDirectionArrow = arrow; }

    float getRadius() const { return _radius; }
    /// Where, in view points, a finger at `angle` degrees on the knob's circle lies
    /// (the centre when `onCircle` is false): the point desktop steering touches.
    fl::Vec2 getTouchPoint(float angle, bool onCircle) const;
    /// Id of the touch the pad follows, -1 when none.
    int getTrackedTouch() const { return _trackedTouch; }

private:
    bool _onTouchBegan(fl::Touch* touch);
    void _onTouchMoved(fl::Touch* touch);
    void _onTouchEnded(fl::Touch* touch);
    /// Moves the knob under `location`; the knob's distance from the centre and the angle in radians.
    void _follow(const fl::Vec2& location, float* distance, float* radians);
    static fl::Sprite* _makeSprite(const char* frameName);

    std::vector<fl::Sprite*> _arrows;  // up, left, right, down; retained
    fl::Node* _currentDirectionArrow = nullptr;
    float _radius = 0;
    fl::Node* _container = nullptr;
    fl::Sprite* _knob = nullptr;
    fl::SingleTouchListener* _listener = nullptr;
    int _trackedTouch = -1;
};
