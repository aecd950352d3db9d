#pragma once
// Opacity, colour, visibility, camera-orbit and progress over time.

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/core/Color.h"

namespace fl {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t _to = 255, _from = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FiniteTimeAction* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FiniteTimeAction* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
        return create(duration, Color3B(r, g, b));
    }
    bool init(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B _to, _from;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int dr, int dg, int db);
    bool init(float duration, int dr, int dg, int db);
    TintBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

private:
    int _dr = 0, _dg = 0, _db = 0;
    Color3B _from;
};

/// Toggles visibility `times` times over the duration; restores the original visibility when it ends.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    bool init(float duration, unsigned times);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

private:
    unsigned _times = 1;
    bool _originalVisible = true;
};

/// A camera orbiting the node, drawn in 2D: the node's width follows the cosine
/// of the z angle (a turn about the vertical axis) and its height the cosine of
/// the x angle. Radii are kept for the call's shape and do not change the drawing.
class CameraOrbit : public ActionInterval {
public:
    static CameraOrbit* create(float duration, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);
    bool init(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
              float deltaAngleX);
    CameraOrbit* clone() const override;
    void update(float t) override;

private:
    float _radius = 0, _deltaRadius = 0;
    float _angleZ = 0, _deltaZ = 0, _angleX = 0, _deltaX = 0;
};

/// Something with a percentage that progress actions drive (progress bars).
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;
};

/// Drives a progress target from one percentage to another; the target node must be a ProgressTarget.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    bool init(float duration, float fromPercent, float toPercent);
    ProgressFromTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    float _from = 0, _to = 100;
    ProgressTarget* _progress = nullptr;
};

/// From the target's current percentage.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float toPercent);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override { return nullptr; }
};

}  // namespace fl
