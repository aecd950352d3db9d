#pragma once
// Plays an Animation on a Sprite: frame i of a loop shows from
// (units before i) x delayPerUnit seconds into it. Lasts total units x delay
// x loops; under a fixed step a frame change lands exactly on the first frame
// step that reaches its time. The first frame shows when the action starts.

#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

#include <vector>

namespace fl {

class Animation;
class Sprite;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    /// Null (with a log line) for a null animation, so a Sequence skips it.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    Animate* clone() const override;

    /// The target must be a Sprite; on any other node the action only waits.
    void startWithTarget(Node* target) override;
    /// Restores the frame shown before the start when the animation asks for it.
    void stop() override;
    void update(float t) override;
    /// The frames in the opposite order.
    FiniteTimeAction* reverse() const override;

    Animation* getAnimation() const { return _animation.get(); }
    /// Index of the frame shown by this action, -1 before any.
    int getCurrentFrameIndex() const { return _shown; }

private:
    void show(int index);

    RefPtr<Animation> _animation;
    std::vector<double> _starts;  // seconds into a loop where each frame begins
    double _loopLength = 0;
    Sprite* _sprite = nullptr;
    RefPtr<SpriteFrame> _original;
    int _shown = -1;
};

}  // namespace fl
