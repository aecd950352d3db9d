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
class InputFilter;
class InputTap;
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
    /// `physical` is the key at that place on the keyboard; Unknown means the same as `key`.
    /// The input filter, when there is one, hears it first and may take it.
    void dispatchKey(KeyCode key, bool pressed, KeyCode physical = KeyCode::Unknown);
    /// A controller's left stick (axes in [-1, 1], y up): only the input filter hears it.
    void dispatchStick(float x, float y);
    /// Not owned; null removes it. It hears keys even while the global switch is off, so that
    /// it always knows which keys are held; what it does with them is its own affair.
    void setInputFilter(InputFilter* filter) { _filter = filter; }
    InputFilter* getInputFilter() const { return _filter; }
    size_t getActiveTouchCount() const { return _touches.size(); }

    /// Not owned; null removes it. It hears each event fed from outside, not the ones fed
    /// while another is being dispatched nor inside a DerivedInput scope.
    void setInputTap(InputTap* tap) { _tap = tap; }
    InputTap* getInputTap() const { return _tap; }

    /// While one lives, the events fed are the engine's own translation of earlier input
    /// (a held key re-sent as a touch once a frame): the input tap does not hear them.
    class DerivedInput {
    public:
        explicit DerivedInput(EventDispatcher& events) : _events(events) { ++_events._inputDepth; }
        ~DerivedInput() { --_events._inputDepth; }
        DerivedInput(const DerivedInput&) = delete;
        DerivedInput& operator=(const DerivedInput&) = delete;

    private:
        EventDispatcher& _events;
    };

private:
    void touchNow(TouchPhase phase, int touchId, const Vec2& location);
    void keyNow(KeyCode key, bool pressed, KeyCode physical);
    void registerListener(EventListener* listener, Node* node, int fixedPriority);
    std::vector<EventListener*> orderedListeners(int kind);
    void collectGarbage();

    std::vector<EventListener*> _listeners;  // registration order; retained
    std::unordered_map<int, RefPtr<Touch>> _touches;
    uint64_t _registrations = 0;
    int _dispatching = 0;
    bool _enabled = true;
    bool _dirty = false;
    InputFilter* _filter = nullptr;
    InputTap* _tap = nullptr;
    int _inputDepth = 0;  // > 0 while an event is dispatched or derived input is fed
};

}  // namespace fl
