#pragma once
// Listeners registered with the event dispatcher. A listener tied to a node
// hears events only while that node is in the running scene and visible.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/KeyCode.h"

namespace fl {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Kind { Touch, Keyboard };
    Kind getKind() const { return _kind; }
    /// A disabled listener hears nothing but stays registered.
    void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }
    Node* getNode() const { return _node; }
    bool isRegistered() const { return _registered && !_removed; }

protected:
    explicit EventListener(Kind kind) : _kind(kind) {}

private:
    friend class EventDispatcher;
    Kind _kind;
    bool _enabled = true;
    bool _registered = false;
    bool _removed = false;
    Node* _node = nullptr;  // scene-graph priority when set
    int _fixedPriority = 0;
    uint64_t _order = 0;  // registration order, the tie-breaker
};

/// One finger at a time per callback: a listener claims a touch by returning
/// true from `onTouchBegan` and then hears its moves and its end.
class SingleTouchListener : public EventListener {
public:
    static SingleTouchListener* create();
    bool init() { return true; }
    SingleTouchListener() : EventListener(Kind::Touch) {}

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    /// A swallowing listener that claims a touch keeps it from every listener after it.
    void setSwallowTouches(bool on) { _swallow = on; }
    bool isSwallowTouches() const { return _swallow; }
    bool hasClaimed(int touchId) const;

private:
    friend class EventDispatcher;
    bool _swallow = false;
    std::vector<int> _claimed;
};

class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();
    bool init() { return true; }
    KeyboardListener() : EventListener(Kind::Keyboard) {}

    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

}  // namespace fl
