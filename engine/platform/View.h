#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace fl {

/// The surface the director draws on: a title and a frame size in points.
/// A desktop window or an offscreen target binds itself to it.
class View : public Ref {
public:
    static View* create(const std::string& title, const Size& frameSize);
    bool init(const std::string& title, const Size& frameSize);

    const std::string& getTitle() const { return _title; }
    void setTitle(const std::string& title) { _title = title; }
    const Size& getFrameSize() const { return _frameSize; }
    void setFrameSize(const Size& size) { _frameSize = size; }

private:
    std::string _title;
    Size _frameSize;
};

}  // namespace fl
