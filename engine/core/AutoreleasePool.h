#pragma once
// The pool that auto-released objects wait in until the end of the frame.

#include <cstddef>
#include <vector>

namespace fl {

class Ref;

class AutoreleasePool {
public:
    /// The one pool of the main thread.
    static AutoreleasePool& getInstance();

    void add(Ref* obj);
    /// Releases every pooled object once. Objects auto-released while
    /// draining (from destructors) are released in the same drain.
    void drain();
    size_t size() const { return _objects.size(); }
    bool contains(const Ref* obj) const;

private:
    std::vector<Ref*> _objects;
    bool _draining = false;
};

}  // namespace fl
