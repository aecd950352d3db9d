/*
 * Keeps one list of retained listeners and, for each touch or key, sorts the matching ones into a
 * snapshot that is called in order. The public dispatch calls raise the input depth, offer the
 * event to the tap when it is outermost, and pass it on to touchNow or keyNow. A touch is
 * remembered by id from its began to its end, and the claims stored in the listeners decide who
 * hears the rest of it. Removal only marks a listener; collectGarbage takes marked ones out once
 * no dispatch is running, so callbacks may add, remove or feed further events.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <cassert>

#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "engine/events/InputFilter.h"
#include "engine/events/InputTap.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace fl {

SingleTouchListener* SingleTouchListener::create() {
    return createAutoreleased<SingleTouchListener>();
}

// A claim is recorded after onTouchBegan returns true and erased just before the end or cancel
// callback runs, so inside those callbacks this is false for their touch.
bool SingleTouchListener::hasClaimed(int touchId) const {
    return std::find(_claimed.begin(), _claimed.end(), touchId) != _claimed.end();
}

KeyboardListener* KeyboardListener::create() {
    return createAutoreleased<KeyboardListener>();
}

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    for (EventListener* l : _listeners) {
        // A listener that someone else still retains must report itself as unregistered after the
        // dispatcher is gone.
        l->_registered = false;
        l->release();
    }
}

void EventDispatcher::addListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node && !listener->isRegistered() && "listener null or registered twice");
    // Where NDEBUG removes the assert, the same conditions turn a bad call into a no-op.
    if (!listener || !node || listener->isRegistered()) return;
    registerListener(listener, node, 0);
}

void EventDispatcher::addListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(listener && !listener->isRegistered() && priority != 0 && "bad fixed-priority listener");
    if (!listener || listener->isRegistered() || priority == 0) return;
    registerListener(listener, nullptr, priority);
}

void EventDispatcher::registerListener(EventListener* listener, Node* node, int fixedPriority) {
    // One removed during the current dispatch is still listed and retained: take it back as new.
    if (!listener->_registered) {
        // One reference per list entry, given back by collectGarbage or the destructor. The branch
        // for a listener still listed must not retain again.
        listener->retain();
        _listeners.push_back(listener);
    } else if (listener->_kind == EventListener::Kind::Touch) {
        // Claims from the earlier registration would otherwise let it hear moves of a touch it
        // never claimed as a new listener.
        static_cast<SingleTouchListener*>(listener)->_claimed.clear();
    }
    listener->_registered = true;
    listener->_removed = false;
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    // The fresh number also keeps it out of a running dispatch: if that began at 5 registrations,
    // this one becomes 6 and is skipped until the next event.
    listener->_order = ++_registrations;
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->_registered || listener->_removed) return;
    listener->_removed = true;
    _dirty = true;
    // During a dispatch the entry stays listed and marked, and the outermost dispatch collects it
    // on its way out.
    if (_dispatching == 0) collectGarbage();
}

void EventDispatcher::removeListenersForNode(const Node* node) {
    bool any = false;
    for (EventListener* l : _listeners) {
        if (l->_node == node && !l->_removed) {
            l->_removed = true;
            any = true;
        }
    }
    if (!any) return;
    _dirty = true;
    if (_dispatching == 0) collectGarbage();
}

void EventDispatcher::removeAllListeners() {
    for (EventListener* l : _listeners) l->_removed = true;
    _dirty = !_listeners.empty();
    if (_dispatching == 0) collectGarbage();
}

size_t EventDispatcher::getListenerCount() const {
    size_t n = 0;
    for (EventListener* l : _listeners) n += l->_removed ? 0 : 1;
    return n;
}

void EventDispatcher::collectGarbage() {
    if (!_dirty) return;
    // Cleared before the releases below, so a removal they trigger can set it again and be
    // collected by its own call.
    _dirty = false;
    std::vector<EventListener*> gone;
    // std::partition does not preserve relative order, which is why orderedListeners breaks ties
    // by _order and not by list position.
    auto keep =
        std::partition(_listeners.begin(), _listeners.end(), [](EventListener* l) { return !l->_removed; });
    // Marked entries leave the list before any is released, because a release can destroy
    // callbacks and what they own, and that may call back into this dispatcher.
    gone.assign(keep, _listeners.end());
    _listeners.erase(keep, _listeners.end());
    for (EventListener* l : gone) {
        if (l->_kind == EventListener::Kind::Touch) static_cast<SingleTouchListener*>(l)->_claimed.clear();
        l->_registered = false;
        l->_node = nullptr;
        l->release();
    }
}

std::vector<EventListener*> EventDispatcher::orderedListeners(int kind) {
    // Drawing order of the running scene: later drawn = on top = asked first.
    std::unordered_map<const Node*, size_t> drawIndex;
    Director* director = Director::peekInstance();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    bool anyNodeListener = false;
    // The scene is walked only when some listener is tied to a node. Without a running scene the
    // index stays empty and node listeners are left out below.
    for (EventListener* l : _listeners) anyNodeListener |= (l->_node != nullptr);
    if (scene && anyNodeListener) {
        size_t i = 0;
        scene->visitInDrawOrder([&](Node* n) { drawIndex[n] = i++; });
    }

    struct Item {
        EventListener* l;
        int group;      // 0 fixed < 0, 1 scene graph, 2 fixed > 0
        long long key;  // within the group
    };
    std::vector<Item> items;
    for (EventListener* l : _listeners) {
        if (l->_removed || !l->_enabled || static_cast<int>(l->_kind) != kind) continue;
        if (l->_node) {
            auto it = drawIndex.find(l->_node);
            if (it == drawIndex.end() || !l->_node->isRunning()) continue;  // not running or hidden
            // Negated so that later drawn sorts first: a node drawn at index 7 gets key -7 and
            // comes before one at index 3 with key -3.
            items.push_back({l, 1, -static_cast<long long>(it->second)});
        } else {
            items.push_back({l, l->_fixedPriority < 0 ? 0 : 2, l->_fixedPriority});
        }
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.key != b.key) return a.key < b.key;
        return a.l->_order < b.l->_order;
    });
    std::vector<EventListener*> out;
    out.reserve(items.size());
    for (const Item& it : items) out.push_back(it.l);
    return out;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, const Vec2& location) {
    // Makes the depth 1 for an event from outside. One fed by a callback, or inside another
    // DerivedInput scope, sees 2 or more and skips the tap.
    DerivedInput inside(*this);
    if (_tap && _inputDepth == 1) _tap->tapTouch(phase, touchId, location);
    touchNow(phase, touchId, location);
}

void EventDispatcher::touchNow(TouchPhase phase, int touchId, const Vec2& location) {
    RefPtr<Touch> touch;
    auto found = _touches.find(touchId);
    if (phase == TouchPhase::Began) {
        // A began for a finger still down (a lost up event) ends the old touch first.
        if (found != _touches.end())
            dispatchTouch(TouchPhase::Cancelled, touchId, found->second->getLocation());
        touch = RefPtr<Touch>(new Touch(touchId, location));
        touch->release();  // the handle holds the only reference
        _touches[touchId] = touch;
    } else {
        if (found == _touches.end()) return;  // moves of a finger we never saw go nowhere
        touch = found->second;
        if (phase == TouchPhase::Moved) touch->moveTo(location);
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            // Listeners read the final position from the touch itself, so an end at a new place
            // moves it first.
            if (location != touch->getLocation()) touch->moveTo(location);
            // Forgotten before the callbacks run, so a cancelAllTouches made from one of them does
            // not end this touch again. The local handle keeps the object alive.
            _touches.erase(found);
        }
    }
    bool finished = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    // No listener may keep a claim on a finished touch (one skipped this time, or
    // all of them while switched off), or it would hear the next touch with this id.
    auto dropClaims = [this, touchId] {
        for (EventListener* base : _listeners) {
            if (base->_kind != EventListener::Kind::Touch) continue;
            auto* l = static_cast<SingleTouchListener*>(base);
            l->_claimed.erase(std::remove(l->_claimed.begin(), l->_claimed.end(), touchId),
                              l->_claimed.end());
        }
    };
    // Touches are tracked even while switched off. One that begins then gets no claims, so its
    // later moves reach nobody after switching on again.
    if (!_enabled) {
        if (finished) dropClaims();
        return;
    }

    ++_dispatching;
    const uint64_t newest = _registrations;  // registered later: wait for the next event
    std::vector<EventListener*> listeners = orderedListeners(static_cast<int>(EventListener::Kind::Touch));
    for (EventListener* l : listeners) l->retain();
    for (EventListener* base : listeners) {
        // Both tests are needed: a listener removed and added again by an earlier callback is no
        // longer marked, but its new order is above newest.
        if (base->_removed || base->_order > newest) continue;
        auto* l = static_cast<SingleTouchListener*>(base);
        if (phase == TouchPhase::Began) {
            bool claimed = l->onTouchBegan ? l->onTouchBegan(touch.get()) : false;
            // The callback may have removed its own listener, or removed and re-added it. Its
            // claim is then ignored and does not swallow the touch.
            if (claimed && !l->_removed && l->_order <= newest) {
                l->_claimed.push_back(touchId);
                // Later listeners never get a claim, so moves and ends need no swallow check of
                // their own.
                if (l->_swallow) break;
            }
            continue;
        }
        auto it = std::find(l->_claimed.begin(), l->_claimed.end(), touchId);
        if (it == l->_claimed.end()) continue;
        if (phase == TouchPhase::Moved) {
            if (l->onTouchMoved) l->onTouchMoved(touch.get());
            continue;
        }
        l->_claimed.erase(it);
        if (phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(touch.get());
        if (phase == TouchPhase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(touch.get());
    }
    if (finished) dropClaims();
    for (EventListener* l : listeners) l->release();
    // A nested dispatch leaves the count above zero, so the list is not compacted under an outer
    // one.
    if (--_dispatching == 0) collectGarbage();
}

void EventDispatcher::cancelAllTouches() {
    // Copied first because each cancel erases its entry from _touches.
    std::vector<std::pair<int, Vec2>> active;
    for (auto& kv : _touches) active.emplace_back(kv.first, kv.second->getLocation());
    // Map order is unspecified; sorting by id makes the order of cancels repeatable.
    std::sort(active.begin(), active.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& t : active) dispatchTouch(TouchPhase::Cancelled, t.first, t.second);
}

void EventDispatcher::dispatchStick(float x, float y) {
    DerivedInput inside(*this);
    if (_tap && _inputDepth == 1) _tap->tapStick(x, y);
    if (_filter) _filter->filterStick(x, y);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed, KeyCode physical) {
    DerivedInput inside(*this);
    if (_tap && _inputDepth == 1) _tap->tapKey(key, physical == KeyCode::Unknown ? key : physical, pressed);
    keyNow(key, pressed, physical);
}

void EventDispatcher::keyNow(KeyCode key, bool pressed, KeyCode physical) {
    // A key the filter takes ends here, before any listener is looked up.
    if (_filter && _filter->filterKey(key, physical == KeyCode::Unknown ? key : physical, pressed)) return;
    if (!_enabled) return;
    ++_dispatching;
    const uint64_t newest = _registrations;
    std::vector<EventListener*> listeners = orderedListeners(static_cast<int>(EventListener::Kind::Keyboard));
    for (EventListener* l : listeners) l->retain();
    for (EventListener* base : listeners) {
        if (base->_removed || base->_order > newest) continue;
        auto* l = static_cast<KeyboardListener*>(base);
        // Keys have no claims or swallowing: each listener in the snapshot that is still
        // registered hears the key.
        if (pressed && l->onKeyPressed) l->onKeyPressed(key);
        if (!pressed && l->onKeyReleased) l->onKeyReleased(key);
    }
    for (EventListener* l : listeners) l->release();
    if (--_dispatching == 0) collectGarbage();
}

}  // namespace fl
