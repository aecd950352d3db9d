/*
 * Turns the director's visible origin and size into named points for placing things on screen.
 * Each named point is a pair of fractions handed to one shared helper.
 */
#include "VisibleRect.h"

#include "engine/director/Director.h"

fl::Rect VisibleRect::getVisibleRect() {
    fl::Director* d = fl::Director::getInstance();
    return fl::Rect(d->getVisibleOrigin(), d->getVisibleSize());
}

namespace {
// (fx, fy) in fractions of the visible width and height from its origin.
fl::Vec2 at(float fx, float fy) {
    fl::Rect r = VisibleRect::getVisibleRect();
    // With origin (0, 100) and size 1280 by 600, the centre is (640, 400) and the right top is
    // (1280, 700).
    return {r.origin.x + r.size.width * fx, r.origin.y + r.size.height * fy};
}
}  // namespace

fl::Vec2 VisibleRect::left() {
    return at(0, 0.5f);
}
fl::Vec2 VisibleRect::right() {
    return at(1, 0.5f);
}
fl::Vec2 VisibleRect::top() {
    return at(0.5f, 1);
}
fl::Vec2 VisibleRect::bottom() {
    return at(0.5f, 0);
}
fl::Vec2 VisibleRect::center() {
    return at(0.5f, 0.5f);
}
fl::Vec2 VisibleRect::leftTop() {
    return at(0, 1);
}
fl::Vec2 VisibleRect::rightTop() {
    return at(1, 1);
}
fl::Vec2 VisibleRect::leftBottom() {
    return at(0, 0);
}
fl::Vec2 VisibleRect::rightBottom() {
    return at(1, 0);
}
