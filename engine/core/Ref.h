#pragma once
// Intrusive reference counting. A new object starts with one reference owned
// by its creator; `autorelease` hands that reference to the current pool,
// which releases it when the frame ends. Objects are main-thread only.

#include <cstddef>
#include <utility>

namespace fl {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Schedules one release for the end of the frame; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _refs; }

protected:
    Ref() = default;

private:
    unsigned _refs = 1;
};

/// Allocates T, runs its `init(args...)`, and returns it auto-released, or
/// null (after deleting it) when the initialisation fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* obj = new T();
    if (obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

/// A strong handle: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) {  // NOLINT(google-explicit-constructor): handles read like pointers
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() {
        if (_p) _p->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(_p, o._p);
        return *this;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    bool operator==(const RefPtr& o) const { return _p == o._p; }
    bool operator!=(const RefPtr& o) const { return _p != o._p; }

private:
    T* _p = nullptr;
};

}  // namespace fl
