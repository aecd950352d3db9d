#pragma once
// Easing curves over normalised time: f(0) = 0 and f(1) = 1; back and elastic
// curves overshoot in between.

namespace fl {

enum class EaseType {
    Linear,
    In, Out, InOut,  // power curves t^rate
    SineIn, SineOut, SineInOut,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    ExponentialIn, ExponentialOut, ExponentialInOut,
    BackIn, BackOut, BackInOut,
    ElasticIn, ElasticOut, ElasticInOut,  // parameter: period (0 = the usual 0.3, 0.45 for in-out)
    BounceIn, BounceOut, BounceInOut,
};

/// The curve `type` at time `t`; `param` is the rate of the power curves and
/// the period of the elastic ones, ignored by the others.
float applyEasing(EaseType type, float t, float param = 0);

/// The curve that plays `type` backwards in time (in and out swap).
EaseType mirrorEasing(EaseType type);

}  // namespace fl
