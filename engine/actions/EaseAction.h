/*
 * Wraps one timed action and warps the normalised time it receives, so the action can be eased
 * without knowing about curves.
 */
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"

namespace fl {

/// Plays a timed action along an easing curve.
class EaseAction : public ActionInterval {
public:
    // param is the rate for In, Out and InOut and the period for elastic curves; 0 selects the
    // default.
    static EaseAction* create(ActionInterval* action, EaseType type, float param = 0);
    bool init(ActionInterval* action, EaseType type, float param);
    EaseAction* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;
    ActionInterval* getInnerAction() const { return _inner.get(); }

private:
    RefPtr<ActionInterval> _inner;
    EaseType _type = EaseType::Linear;
    float _param = 0;
};

}  // namespace fl
