#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace fl {

/// One finger (or the mouse, id 0) in points of the view, y up.
class Touch : public Ref {
public:
    explicit Touch(int id, const Vec2& location) : _id(id), _location(location), _previous(location), _start(location) {}
    int getId() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    const Vec2& getPreviousLocation() const { return _previous; }
    const Vec2& getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id;
    Vec2 _location, _previous, _start;
};

}  // namespace fl
