/*
 * Makes views from a title and a frame size, refusing a zero or negative side before anything is
 * stored.
 */
#include "engine/platform/View.h"

namespace fl {

View* View::create(const std::string& title, const Size& frameSize) {
    return createAutoreleased<View>(title, frameSize);
}

bool View::init(const std::string& title, const Size& frameSize) {
    if (frameSize.width <= 0 || frameSize.height <= 0) return false;
    _title = title;
    _frameSize = frameSize;
    return true;
}

}  // namespace fl
