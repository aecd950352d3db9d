/*
 * Checks the curves behind applyEasing(), which turns linear progress from 0 to 1 into eased
 * progress. Some tests pin exact values at the ends and at chosen points. Others sample a curve
 * and check its shape: its range, its rise, its symmetry and its mirror. A table of types and
 * names drives the end-point and mirror tests, while the other tests name their curves themselves.
 * No test keeps state for another, so they can run in any order.
 */
#include "engine/actions/Easing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace fl {
namespace {

struct Named {
    EaseType type;
    const char* name;
};

// The end-point and mirror tests loop over this table, so a curve that is not listed here escapes
// both of them.
const Named kAll[] = {
    {EaseType::Linear, "Linear"},
    {EaseType::In, "In"},
    {EaseType::Out, "Out"},
    {EaseType::InOut, "InOut"},
    {EaseType::SineIn, "SineIn"},
    {EaseType::SineOut, "SineOut"},
    {EaseType::SineInOut, "SineInOut"},
    {EaseType::QuadIn, "QuadIn"},
    {EaseType::QuadOut, "QuadOut"},
    {EaseType::QuadInOut, "QuadInOut"},
    {EaseType::CubicIn, "CubicIn"},
    {EaseType::CubicOut, "CubicOut"},
    {EaseType::CubicInOut, "CubicInOut"},
    {EaseType::ExponentialIn, "ExponentialIn"},
    {EaseType::ExponentialOut, "ExponentialOut"},
    {EaseType::ExponentialInOut, "ExponentialInOut"},
    {EaseType::BackIn, "BackIn"},
    {EaseType::BackOut, "BackOut"},
    {EaseType::BackInOut, "BackInOut"},
    {EaseType::ElasticIn, "ElasticIn"},
    {EaseType::ElasticOut, "ElasticOut"},
    {EaseType::ElasticInOut, "ElasticInOut"},
    {EaseType::BounceIn, "BounceIn"},
    {EaseType::BounceOut, "BounceOut"},
    {EaseType::BounceInOut, "BounceInOut"},
};

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const Named& e : kAll) {
        // 0 selects a curve's default. 3 serves as a rate for the power curves and 0.4 as a period
        // for the elastic ones, but each curve gets all three, so the ends must hold even with a
        // parameter meant for another family.
        for (float param : {0.0f, 3.0f, 0.4f}) {
            EXPECT_NEAR(applyEasing(e.type, 0, param), 0, 1e-6) << e.name << " param " << param;
            EXPECT_NEAR(applyEasing(e.type, 1, param), 1, 1e-6) << e.name << " param " << param;
        }
    }
}

TEST(EasingTest, KnownValues) {
    const double kPi = 3.14159265358979323846;
    struct {
        EaseType type;
        float t, param;
        // Kept in double so that the wanted value adds no rounding of its own. The tolerance in
        // the loop then covers the float result.
        double want;
        const char* what;
    } cases[] = {
        {EaseType::Linear, 0.3f, 0, 0.3, "linear"},
        {EaseType::In, 0.5f, 0, 0.25, "power in, default rate 2"},
        {EaseType::In, 0.5f, 3, 0.125, "power in, rate 3"},
        {EaseType::Out, 0.25f, 0, 0.5, "power out, default rate 2"},
        {EaseType::Out, 0.125f, 3, 0.5, "power out, rate 3"},
        {EaseType::InOut, 0.25f, 2, 0.125, "power in-out, first half"},
        {EaseType::InOut, 0.75f, 2, 0.875, "power in-out, second half"},
        {EaseType::SineIn, 0.5f, 0, 1 - std::cos(kPi / 4), "sine in"},
        {EaseType::SineOut, 0.5f, 0, std::sin(kPi / 4), "sine out"},
        {EaseType::SineInOut, 0.25f, 0, (1 - std::cos(kPi / 4)) / 2, "sine in-out"},
        {EaseType::QuadIn, 0.5f, 0, 0.25, "quad in"},
        {EaseType::QuadOut, 0.5f, 0, 0.75, "quad out"},
        {EaseType::QuadInOut, 0.25f, 0, 0.125, "quad in-out"},
        {EaseType::QuadInOut, 0.75f, 0, 0.875, "quad in-out, second half"},
        {EaseType::CubicIn, 0.5f, 0, 0.125, "cubic in"},
        {EaseType::CubicOut, 0.5f, 0, 0.875, "cubic out"},
        {EaseType::CubicInOut, 0.25f, 0, 0.0625, "cubic in-out"},
        {EaseType::ExponentialIn, 0.5f, 0, 1.0 / 32, "exponential in"},
        {EaseType::ExponentialOut, 0.5f, 0, 1 - 1.0 / 32, "exponential out"},
        {EaseType::ExponentialInOut, 0.25f, 0, 1.0 / 64, "exponential in-out"},
        {EaseType::BackIn, 0.5f, 0, 0.25 * (2.70158 * 0.5 - 1.70158), "back in"},
        {EaseType::BounceOut, 1 / 2.75f, 0, 1, "bounce out, first landing"},
        {EaseType::BounceOut, 0.5f, 0, 0.765625, "bounce out, second arc"},
        {EaseType::BounceIn, 0.5f, 0, 0.234375, "bounce in"},
        {EaseType::ElasticOut, 0.075f, 0, 1, "elastic out crosses 1 a quarter period in"},
        {EaseType::ElasticOut, 0.15f, 0, 1 + std::pow(2.0, -1.5), "elastic out at its first crest"},
        {EaseType::ElasticOut, 0.2f, 0.4f, 1.25, "elastic out with a longer period crests later"},
    };
    for (const auto& c : cases) EXPECT_NEAR(applyEasing(c.type, c.t, c.param), c.want, 1e-5) << c.what;
}

float minOver(EaseType type) {
    // Starts far above what a curve returns, so the first sample replaces it. The loop takes 1001
    // samples, both ends included, and the divisor is a float because integer division would give
    // 0 for all but the last.
    float lo = 1e9f;
    for (int i = 0; i <= 1000; ++i) lo = std::min(lo, applyEasing(type, i / 1000.0f));
    return lo;
}

float maxOver(EaseType type) {
    // Mirror of the search above: it starts far below the curves so that the first sample always
    // wins.
    float hi = -1e9f;
    for (int i = 0; i <= 1000; ++i) hi = std::max(hi, applyEasing(type, i / 1000.0f));
    return hi;
}

// The 0.05 margins ask for a real overshoot, not a rounding error; back in passes with its value
// at 0.5 alone. The curves in the loop may leave the range by no more than 1e-6, which allows for
// float rounding only.
TEST(EasingTest, BackAndElasticOvershootWhileTheOthersStayInRange) {
    EXPECT_LT(minOver(EaseType::BackIn), -0.05f);
    EXPECT_GT(maxOver(EaseType::BackOut), 1.05f);
    EXPECT_LT(minOver(EaseType::BackInOut), -0.05f);
    EXPECT_GT(maxOver(EaseType::BackInOut), 1.05f);
    EXPECT_GT(maxOver(EaseType::ElasticOut), 1.05f);
    EXPECT_LT(minOver(EaseType::ElasticIn), -0.05f);
    for (EaseType t : {EaseType::QuadIn, EaseType::CubicOut, EaseType::SineInOut, EaseType::ExponentialIn,
                       EaseType::BounceIn, EaseType::BounceOut, EaseType::BounceInOut}) {
        EXPECT_GE(minOver(t), -1e-6f);
        EXPECT_LE(maxOver(t), 1 + 1e-6f);
    }
}

// Back, elastic and bounce curves are left out because they turn back on their way to 1. Each
// sample is compared with the one before it, with 1e-6 of slack for flat stretches where rounding
// could look like a fall.
TEST(EasingTest, SmoothCurvesRiseMonotonically) {
    for (EaseType type : {EaseType::Linear, EaseType::In, EaseType::Out, EaseType::InOut, EaseType::SineIn,
                          EaseType::SineOut, EaseType::SineInOut, EaseType::QuadIn, EaseType::QuadOut,
                          EaseType::QuadInOut, EaseType::CubicIn, EaseType::CubicOut, EaseType::CubicInOut,
                          EaseType::ExponentialIn, EaseType::ExponentialOut, EaseType::ExponentialInOut}) {
        float prev = applyEasing(type, 0);
        for (int i = 1; i <= 200; ++i) {
            float v = applyEasing(type, i / 200.0f);
            EXPECT_GE(v, prev - 1e-6f) << static_cast<int>(type) << " at " << i;
            prev = v;
        }
    }
}

// The in-out curves are point-symmetric about (0.5, 0.5).
TEST(EasingTest, InOutCurvesAreSymmetric) {
    for (EaseType type : {EaseType::InOut, EaseType::SineInOut, EaseType::QuadInOut, EaseType::CubicInOut,
                          EaseType::ExponentialInOut, EaseType::BackInOut, EaseType::ElasticInOut,
                          EaseType::BounceInOut}) {
        // The centre is its own mirror point, so a symmetric curve has to pass through 0.5 there.
        // This also catches a jump where the two halves meet.
        EXPECT_NEAR(applyEasing(type, 0.5f), 0.5f, 1e-5) << static_cast<int>(type);
        for (float t : {0.1f, 0.3f, 0.45f}) {
            EXPECT_NEAR(applyEasing(type, 1 - t), 1 - applyEasing(type, t), 1e-4) << static_cast<int>(type) << " at " << t;
        }
    }
}

// The mirror of a curve plays it backwards in time: m(t) = 1 - f(1 - t).
TEST(EasingTest, MirrorPlaysTheCurveBackwards) {
    for (const Named& e : kAll) {
        // The reverse of t^2 at 0.25 is 1 - 0.75^2 = 0.4375, but the out curve gives 0.5 there,
        // far outside the tolerance used below.
        if (e.type == EaseType::In || e.type == EaseType::Out) continue;  // power curves: see below
        EaseType m = mirrorEasing(e.type);
        // Mirroring twice must return the same type. For a curve symmetric about its centre the
        // formula gives the curve itself, so such a type can be its own mirror.
        EXPECT_EQ(mirrorEasing(m), e.type) << e.name;
        for (float t : {0.1f, 0.37f, 0.5f, 0.8f}) {
            EXPECT_NEAR(applyEasing(m, t), 1 - applyEasing(e.type, 1 - t), 1e-4) << e.name << " at " << t;
        }
    }
    // The power curves swap too, though t^(1/r) only approximates the time reverse of t^r.
    EXPECT_EQ(mirrorEasing(EaseType::In), EaseType::Out);
    EXPECT_EQ(mirrorEasing(EaseType::Out), EaseType::In);
}

}  // namespace
}  // namespace fl
