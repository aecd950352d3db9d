/*
 * Implements the rectangle tests, the composition and inversion of affine transforms, and
 * clamping. Rectangles are stored as origin and size, so results found as min and max edges are
 * converted back by subtraction.
 */
#include "engine/core/Geometry.h"

#include <algorithm>
#include <cmath>

namespace fl {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

bool Vec2::fuzzyEquals(const Vec2& o, float eps) const {
    // Each axis is checked separately, so with eps 1 an offset of (1, 1) passes although its
    // length is about 1.41.
    return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
}

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    return !(getMaxX() <= r.getMinX() || r.getMaxX() <= getMinX() || getMaxY() <= r.getMinY() ||
             r.getMaxY() <= getMinY());
}

Rect Rect::unionWithRect(const Rect& r) const {
    // An empty rectangle still counts as a point: joining the default one with (10, 10, 5, 5)
    // gives (0, 0, 15, 15).
    float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
    float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::translation(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed because rotation can make any of them the extreme. A quarter
    // turn takes (0, 0, 2, 1) to (-1, 0, 1, 2).
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::then(const AffineTransform& o) const {
    AffineTransform r;
    r.a = o.a * a + o.c * b;
    r.b = o.b * a + o.d * b;
    r.c = o.a * c + o.c * d;
    r.d = o.b * c + o.d * d;
    // The outer transform also acts on this translation, so order matters: moving by 5 and then
    // doubling gives tx 10, the other order gives 5.
    r.tx = o.a * tx + o.c * ty + o.tx;
    r.ty = o.b * tx + o.d * ty + o.ty;
    return r;
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {};  // a collapsed transform has no inverse; identity keeps callers finite
    float inv = 1.0f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the translation through the inverted linear part. For scale 2 with tx 10, det is 4, a
    // becomes 0.5 and tx becomes -5.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

// If lo exceeds hi the result is hi; a NaN value passes through unchanged.
float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

}  // namespace fl
