#include "engine/core/Ref.h"

#include <cassert>

#include "engine/core/AutoreleasePool.h"

namespace fl {

Ref::~Ref() {
    // Deleting an object the pool still holds would make the drain free it twice.
    assert(!AutoreleasePool::getInstance().contains(this) && "deleted while still auto-released");
}

void Ref::retain() {
    assert(_refs > 0 && "retain of a dead object");
    ++_refs;
}

void Ref::release() {
    assert(_refs > 0 && "release of a dead object");
    if (--_refs == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().add(this);
    return this;
}

}  // namespace fl
