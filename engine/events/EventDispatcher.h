#pragma once
// Delivers touches and keys to listeners in priority order:
// fixed priorities below zero (lowest first), then node listeners with the
// node drawn on top first, then fixed priorities above zero. Ties go to the
// listener registered first. Listeners added or removed from inside a
// callback are safe: a removed listener hears nothing more, a new one starts
// with the next event.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/events/KeyCode.h"

namespace fl {

class EventListener;
class Node;
class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Retains the listener; it hears events while `node` is running and visible.
    void addListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Retains the listener; `priority` must not be 0 (0 is the scene graph's).
    void addListenerWithFixedPriority(EventListener* listener, int priority);
    void removeListener(EventListener* listener);
    void removeListenersForNode(const Node* node);
    void removeAllListeners();
    size_t getListenerCount() const;

    /// The global switch: while off, no event reaches any listener.
    void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }

    /// Feeds one touch event (location in view points, y up).
    void dispatchTouch(TouchPhase phase, int touchId, const Vec2& location);
    /// Ends every touch in progress as cancelled (focus loss).
    void cancelAllTouches();
    void dispatchKey(KeyCode key, bool pressed);
    size_t getActiveTouchCount() const { return _touches.size(); }

private:
    void registerListener(EventListener* listener, Node* node, int fixedPriority);
    std::vector<EventListener*> orderedListeners(int kind);
    void collectGarbage();

    std::vector<EventListener*> _listeners;  // registration order; retained
    std::unordered_map<int, RefPtr<Touch>> _touches;
    uint64_t _registrations = 0;
    int _dispatching = 0;
    bool _enabled = true;
    bool _dirty = false;
};

}  // namespace fl
