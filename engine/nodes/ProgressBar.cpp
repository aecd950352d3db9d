/*
 * Cuts the shown part out of a sprite's picture and sends it to the renderer with that sprite's
 * texture and blend. The setters just store state, so a change takes effect at the next draw,
 * which rebuilds the geometry from the percentage, midpoint, rate and direction. draw fetches the
 * sprite's local quad and hands it to the bar or the radial path. Both work in normalised picture
 * coordinates, turn them into vertices with lerpQuad, move those to world space and skip drawing
 * when the bounds miss the view rectangle.
 */
#include "engine/nodes/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"

namespace fl {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// The point at normalised (s, t) of the picture quad, position and texture coordinates alike.
Vertex lerpQuad(const Quad& q, float s, float t) {
    // Corners are stored bottom-left, bottom-right, top-left, top-right; drawBar fills its own
    // quad in the same order. Blending runs along s on both horizontal edges, then along t between
    // them.
    const Vertex& bl = q.corners[0];
    const Vertex& br = q.corners[1];
    const Vertex& tl = q.corners[2];
    const Vertex& tr = q.corners[3];
    auto mix = [s, t](float a, float b, float c, float d) {
        float bottom = a + (b - a) * s, top = c + (d - c) * s;
        return bottom + (top - bottom) * t;
    };
    // The colour is left for the callers, which set it on every vertex before drawing.
    Vertex v;
    v.position = Vec2(mix(bl.position.x, br.position.x, tl.position.x, tr.position.x),
                      mix(bl.position.y, br.position.y, tl.position.y, tr.position.y));
    v.u = mix(bl.u, br.u, tl.u, tr.u);
    v.v = mix(bl.v, br.v, tl.v, tr.v);
    return v;
}

// Where the ray from `c` in direction `d` leaves the unit square.
Vec2 exitPoint(const Vec2& c, const Vec2& d) {
    // Each side the ray heads towards gives a distance, and the smallest is where it leaves. From
    // (0.25, 0.5) along (1, 0) that is 0.75, giving (1, 0.5). Near-zero components are skipped to
    // avoid dividing by them; the directions passed in have unit length, so at least one side
    // always counts. The final clamp absorbs rounding.
    float t = 1e30f;
    if (d.x > 1e-7f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-7f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, -c.y / d.y);
    return Vec2(clampf(c.x + d.x * t, 0, 1), clampf(c.y + d.y * t, 0, 1));
}

}  // namespace

ProgressBar* ProgressBar::create(Sprite* sprite) {
    auto* timer = new ProgressBar();
    // A failed object was not handed to the auto-release pool yet, so it is deleted directly.
    if (!timer->initWithSprite(sprite)) {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

bool ProgressBar::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    if (!sprite) {
        logWarn("progress timer: no sprite");
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressBar::setSprite(Sprite* sprite) {
    _sprite = sprite;
    // The size is copied here, so a later change of the sprite's own size needs another setSprite
    // to show up in this node.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressBar::setPercentage(float percent) {
    _percentage = clampf(percent, 0, 100);
}

void ProgressBar::setMidpoint(const Vec2& midpoint) {
    _midpoint = Vec2(clampf(midpoint.x, 0, 1), clampf(midpoint.y, 0, 1));
}

void ProgressBar::setBarChangeRate(const Vec2& rate) {
    _rate = Vec2(clampf(rate.x, 0, 1), clampf(rate.y, 0, 1));
}

Color4B ProgressBar::vertexColor() const {
    const Color3B& own = getDisplayedColor();
    const Color3B& tint = _sprite->getColor();
    // Products are divided by 255 in integers, so 255 leaves the other factor unchanged and 128
    // with 128 gives 64.
    Color3B mixed(static_cast<uint8_t>(own.r * tint.r / 255), static_cast<uint8_t>(own.g * tint.g / 255),
                  static_cast<uint8_t>(own.b * tint.b / 255));
    auto opacity = static_cast<uint8_t>(getDisplayedOpacity() * _sprite->getOpacity() / 255);
    return Sprite::vertexColor(mixed, opacity, _sprite->getBlendFunc());
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& toWorld) {
    Quad quad;
    // The zero test matters for axes with rate 0, which would otherwise be shown whole even at 0%.
    // It also means vertexColor and both draw paths can rely on a sprite being set.
    if (!_sprite || _percentage <= 0 || !_sprite->getLocalQuad(&quad)) return;
    if (_type == Type::Bar) {
        drawBar(renderer, quad, toWorld);
    } else {
        drawRadial(renderer, quad, toWorld);
    }
}

void ProgressBar::drawBar(Renderer& renderer, const Quad& picture, const AffineTransform& toWorld) {
    float alpha = _percentage / 100.0f;
    Vec2 mid = _reverse ? Vec2(1 - _midpoint.x, 1 - _midpoint.y) : _midpoint;
    // Half of the shown length per axis: the part outside the rate is constant, the rest grows
    // with alpha. Rate 0.5 at 40% gives (0.5 + 0.2) * 0.5 = 0.35, so 70% of the width is shown.
    float halfX = ((1 - _rate.x) + alpha * _rate.x) * 0.5f;
    float halfY = ((1 - _rate.y) + alpha * _rate.y) * 0.5f;
    // The shown span keeps its length and is pushed back inside the picture.
    auto span = [](float centre, float half, float* lo, float* hi) {
        *lo = centre - half;
        *hi = centre + half;
        // Midpoint 0 at 40% starts as -0.2 to 0.2 and is shifted to 0 to 0.4; midpoint 0.9 gives
        // 0.7 to 1.1 and becomes 0.6 to 1.
        if (*lo < 0) {
            *hi -= *lo;
            *lo = 0;
        }
        if (*hi > 1) {
            *lo -= *hi - 1;
            *hi = 1;
        }
        *lo = clampf(*lo, 0, 1);
    };
    float x0, x1, y0, y1;
    span(mid.x, halfX, &x0, &x1);
    span(mid.y, halfY, &y0, &y1);
    // A tiny percentage can round to an empty span, which has nothing to draw.
    if (x1 <= x0 || y1 <= y0) return;

    Quad quad;
    quad.corners[0] = lerpQuad(picture, x0, y0);
    quad.corners[1] = lerpQuad(picture, x1, y0);
    quad.corners[2] = lerpQuad(picture, x0, y1);
    quad.corners[3] = lerpQuad(picture, x1, y1);
    Rect box = Sprite::transformQuad(&quad, toWorld);
    if (!renderer.getViewRect().intersectsRect(box)) return;
    const BlendFunc& blend = _sprite->getBlendFunc();
    Color4B color = vertexColor();
    for (Vertex& v : quad.corners) v.color = color;
    // The flag holds only if neither the picture nor the world transform tilts the edges.
    quad.axisAligned = picture.axisAligned && Sprite::isAxisAligned(toWorld);
    renderer.drawQuad(_sprite->getTexture(), blend, quad);
}

void ProgressBar::drawRadial(Renderer& renderer, const Quad& picture, const AffineTransform& toWorld) {
    float alpha = _percentage / 100.0f;
    float sign = _reverse ? -1.0f : 1.0f;
    float end = alpha * kTwoPi;
    Vec2 c = _midpoint;
    // Angle 0 points up and a quarter turn points right, or left when reversed. Reversal flips the
    // sweep but leaves the midpoint where it is.
    auto direction = [sign](float angle) { return Vec2(sign * std::sin(angle), std::cos(angle)); };

    // Angles run from 12 o'clock in the sweep's direction.
    struct Corner {
        float angle;
        Vec2 p;
    };
    std::vector<Corner> corners;
    const Vec2 square[4] = {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)};
    for (const Vec2& k : square) {
        Vec2 d = k - c;
        // A corner lying on the midpoint has no direction, and the fan already contains that point
        // as its centre.
        if (std::fabs(d.x) < 1e-6f && std::fabs(d.y) < 1e-6f) continue;
        // Passing x before y measures from the upward axis. For a centred midpoint the top-right
        // corner is at 45 degrees, and the top-left comes out as -45 and is wrapped to 315.
        float a = std::atan2(sign * d.x, d.y);
        if (a < 0) a += kTwoPi;
        // Corners on the start or end ray are left out because exitPoint supplies those points.
        if (a > 1e-6f && a < end - 1e-6f) corners.push_back({a, k});
    }
    std::sort(corners.begin(), corners.end(),
              [](const Corner& l, const Corner& r) { return l.angle < r.angle; });

    std::vector<Vec2> points;
    points.push_back(c);
    // The outline follows the sweep: start point, corners by angle, end point. A centred midpoint
    // at 50% gives the centre, (0.5, 1), (1, 1), (1, 0) and (0.5, 0).
    points.push_back(exitPoint(c, direction(0)));
    for (const Corner& k : corners) points.push_back(k.p);
    points.push_back(exitPoint(c, direction(end)));

    const BlendFunc& blend = _sprite->getBlendFunc();
    Color4B color = vertexColor();
    std::vector<Vertex> vertices;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        Vertex v = lerpQuad(picture, points[i].x, points[i].y);
        v.position = toWorld.apply(v.position);
        v.color = color;
        // The first vertex seeds the bounds; starting from zero would stretch the box to the world
        // origin.
        minX = i == 0 ? v.position.x : std::min(minX, v.position.x);
        maxX = i == 0 ? v.position.x : std::max(maxX, v.position.x);
        minY = i == 0 ? v.position.y : std::min(minY, v.position.y);
        maxY = i == 0 ? v.position.y : std::max(maxY, v.position.y);
        vertices.push_back(v);
    }
    if (!renderer.getViewRect().intersectsRect(Rect(minX, minY, maxX - minX, maxY - minY))) return;
    std::vector<int> indices;
    // All triangles share vertex 0, the midpoint, so n points make n - 2 triangles; five points
    // give three.
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    renderer.drawTriangles(_sprite->getTexture(), blend, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
}

}  // namespace fl
