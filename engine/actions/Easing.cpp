/*
 * Maps normalised time t to progress along a curve picked by EaseType, using plain functions with
 * no state. applyEasing computes the simpler curves in its switch and calls helpers for bounce and
 * elastic ones, while mirrorEasing names the partner curve used when an action is reversed.
 * Results can leave the range 0 to 1 on the back and elastic curves, so callers must cope with
 * that.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace fl {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;

// Four parabola arcs that meet at 1, since d squared equals n; the added constants are the low
// points of the rebounds. At t 0.5 the second arc applies: the shift leaves -0.125 / 2.75, so the
// result is 0.015625 + 0.75 = 0.765625.
float bounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float elasticIn(float t, float period) {
    // At t 0 the wave is scaled by 2^-10, not by 0, so the ends are returned directly.
    if (t == 0 || t == 1) return t;
    // A quarter-period shift puts the sine at -1 as t reaches 1, so the curve arrives at 1.
    float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}

float elasticOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

}  // namespace

float applyEasing(EaseType type, float t, float param) {
    switch (type) {
        case EaseType::Linear: return t;
        // A rate of 0 or less falls back to 2: t 0.25 then gives 0.0625 here and 0.5 with Out.
        case EaseType::In: return std::pow(t, param > 0 ? param : 2);
        case EaseType::Out: return std::pow(t, 1 / (param > 0 ? param : 2));
        case EaseType::InOut: {
            float rate = param > 0 ? param : 2;
            t *= 2;
            // Each half is a power curve at half height: with rate 2, t 0.25 gives 0.125 and t
            // 0.75 gives 0.875.
            if (t < 1) return 0.5f * std::pow(t, rate);
            return 1.0f - 0.5f * std::pow(2 - t, rate);
        }
        case EaseType::SineIn: return 1 - std::cos(t * kPi / 2);
        case EaseType::SineOut: return std::sin(t * kPi / 2);
        case EaseType::SineInOut: return -0.5f * (std::cos(kPi * t) - 1);
        case EaseType::QuadIn: return t * t;
        case EaseType::QuadOut: return 1 - (1 - t) * (1 - t);
        case EaseType::QuadInOut: return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case EaseType::CubicIn: return t * t * t;
        case EaseType::CubicOut: return 1 - (1 - t) * (1 - t) * (1 - t);
        case EaseType::CubicInOut:
            return t < 0.5f ? 4 * t * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) * (2 - 2 * t) / 2;
        // The formula alone would give 2^-10, about 0.001, at t 0.
        case EaseType::ExponentialIn: return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case EaseType::ExponentialOut: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case EaseType::ExponentialInOut:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
        case EaseType::BackIn: return t * t * ((kBack + 1) * t - kBack);
        case EaseType::BackOut: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case EaseType::BackInOut: {
            constexpr float s = kBack * 1.525f;
            float u = t * 2;
            if (u < 1) return u * u * ((s + 1) * u - s) / 2;
            u -= 2;
            return (u * u * ((s + 1) * u + s) + 2) / 2;
        }
        case EaseType::ElasticIn: return elasticIn(t, param > 0 ? param : 0.3f);
        case EaseType::ElasticOut: return elasticOut(t, param > 0 ? param : 0.3f);
        case EaseType::ElasticInOut: {
            if (t == 0 || t == 1) return t;
            float p = param > 0 ? param : 0.45f;
            float s = p / 4;
            // u runs from -1 to 1, and both formulas below approach 0.5 at u 0, so the halves
            // join.
            float u = t * 2 - 1;
            if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / p);
            return std::pow(2.0f, -10 * u) * std::sin((u - s) * 2 * kPi / p) * 0.5f + 1;
        }
        case EaseType::BounceIn: return 1 - bounceOut(1 - t);
        case EaseType::BounceOut: return bounceOut(t);
        case EaseType::BounceInOut:
            return t < 0.5f ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
    }
    // Reached only for a value outside the enum, which then acts as Linear.
    return t;
}

EaseType mirrorEasing(EaseType type) {
    switch (type) {
        case EaseType::In: return EaseType::Out;
        case EaseType::Out: return EaseType::In;
        case EaseType::SineIn: return EaseType::SineOut;
        case EaseType::SineOut: return EaseType::SineIn;
        case EaseType::QuadIn: return EaseType::QuadOut;
        case EaseType::QuadOut: return EaseType::QuadIn;
        case EaseType::CubicIn: return EaseType::CubicOut;
        case EaseType::CubicOut: return EaseType::CubicIn;
        case EaseType::ExponentialIn: return EaseType::ExponentialOut;
        case EaseType::ExponentialOut: return EaseType::ExponentialIn;
        case EaseType::BackIn: return EaseType::BackOut;
        case EaseType::BackOut: return EaseType::BackIn;
        case EaseType::ElasticIn: return EaseType::ElasticOut;
        case EaseType::ElasticOut: return EaseType::ElasticIn;
        case EaseType::BounceIn: return EaseType::BounceOut;
        case EaseType::BounceOut: return EaseType::BounceIn;
        // Linear and the in-out curves are symmetric about their midpoint, so each is its own
        // mirror. For a swapped pair, QuadIn at 0.25 is 0.0625, the same as 1 minus QuadOut at
        // 0.75.
        default: return type;
    }
}

}  // namespace fl
