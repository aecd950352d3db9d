#pragma once
// Points of the visible rectangle of the view, read afresh on every call.

#include "engine/core/Geometry.h"

class VisibleRect {
public:
    static fl::Rect getVisibleRect();
    static fl::Vec2 left();
    static fl::Vec2 right();
    static fl::Vec2 top();
    static fl::Vec2 bottom();
    static fl::Vec2 center();
    static fl::Vec2 leftTop();
    static fl::Vec2 rightTop();
    static fl::Vec2 leftBottom();
    static fl::Vec2 rightBottom();
};
