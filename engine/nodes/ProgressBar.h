#pragma once
// A progress bar: shows part of a sprite's picture by a percentage (0-100),
// driven directly or by ProgressFromTo / ProgressTo.
//
// Bar: the shown part grows from `midpoint` (normalised in the picture, (0, 0)
// bottom-left) along the axes `barChangeRate` enables: rate (1, 0) with
// midpoint (0, y) fills from the left edge, x% of the width at x%, full
// height. An axis with rate 0 is always shown whole. Reversed, a bar fills
// from the mirrored midpoint (the right edge instead of the left).
//
// Radial: a clockwise fan around `midpoint` starting at 12 o'clock (counter-
// clockwise when reversed), drawn with Renderer::drawTriangles.
//
// The sprite is held (not a child) and read when drawing: its frame, colour,
// opacity and blend, multiplied with the timer's displayed colour and opacity.
// Content size = the sprite's; anchor = the centre.

#include "engine/actions/AppearanceActions.h"
#include "engine/nodes/Node.h"

namespace fl {

class Sprite;
struct Quad;

class ProgressBar : public Node, public ProgressTarget {
public:
    enum class Type { Bar, Radial };

    /// Null (with a log line) without a sprite.
    static ProgressBar* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    /// Clamped to 0-100.
    void setPercentage(float percent) override;
    float getPercentage() const override { return _percentage; }
    /// Each coordinate clamped to 0-1. Default (0, 0).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    /// Each coordinate clamped to 0-1. Default (1, 0).
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _rate; }
    void setReverseDirection(bool on) { _reverse = on; }
    bool isReverseDirection() const { return _reverse; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    Color4B vertexColor() const;
    void drawBar(Renderer& renderer, const Quad& quad, const AffineTransform& toWorld);
    void drawRadial(Renderer& renderer, const Quad& quad, const AffineTransform& toWorld);

    RefPtr<Sprite> _sprite;
    Type _type = Type::Bar;
    float _percentage = 0;
    Vec2 _midpoint;
    Vec2 _rate{1, 0};
    bool _reverse = false;
};

}  // namespace fl
