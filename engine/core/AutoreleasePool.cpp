#include "engine/core/AutoreleasePool.h"

#include <algorithm>

#include "engine/core/Ref.h"

namespace fl {

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* obj) { _objects.push_back(obj); }

bool AutoreleasePool::contains(const Ref* obj) const {
#ifdef NDEBUG
    (void)obj;
    return false;  // only the debug check in ~Ref asks, and it is compiled out
#else
    if (_draining) return false;
    return std::find(_objects.begin(), _objects.end(), obj) != _objects.end();
#endif
}

void AutoreleasePool::drain() {
    _draining = true;
    // Releasing may auto-release more objects: keep going until empty.
    while (!_objects.empty()) {
        std::vector<Ref*> batch;
        batch.swap(_objects);
        for (Ref* obj : batch) obj->release();
    }
    _draining = false;
}

}  // namespace fl
