/*
 * Computes the largest centred rectangle of a view's shape that fits an output, and maps output
 * pixels back to view points.
 */
#include "engine/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace fl {

Letterbox Letterbox::fit(const Size& view, int pixelWidth, int pixelHeight) {
    Letterbox box;
    box.view = view;
    if (view.width <= 0 || view.height <= 0 || pixelWidth <= 0 || pixelHeight <= 0) {
        box.width = std::max(pixelWidth, 0);
        box.height = std::max(pixelHeight, 0);
        return box;
    }
    // The tighter axis decides: a 960x640 view on 1920x1080 takes min(2.0, 1.6875), so the frame
    // is 1620x1080 with x = 150 and y = 0.
    box.scale =
        std::min(static_cast<float>(pixelWidth) / view.width, static_cast<float>(pixelHeight) / view.height);
    // Whole pixels keep the edges crisp; the frame never exceeds the output.
    box.width = std::min(pixelWidth, static_cast<int>(std::lround(view.width * box.scale)));
    box.height = std::min(pixelHeight, static_cast<int>(std::lround(view.height * box.scale)));
    box.x = (pixelWidth - box.width) / 2;
    box.y = (pixelHeight - box.height) / 2;
    return box;
}

Letterbox Letterbox::identity(int width, int height) {
    Letterbox box;
    box.view = Size(static_cast<float>(width), static_cast<float>(height));
    box.width = width;
    box.height = height;
    return box;
}

Vec2 Letterbox::toPoints(float px, float py) const {
    // A scale of zero or less counts as 1, which avoids a division by zero. Pixels in the bars are
    // not clamped and give points outside the view.
    float s = scale > 0 ? scale : 1.0f;
    return {(px - static_cast<float>(x)) / s, view.height - (py - static_cast<float>(y)) / s};
}

}  // namespace fl
