#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cassert>

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"

namespace fl {

struct ActionManager::Element {
    Node* target = nullptr;
    std::vector<Action*> actions;  // retained; null where removed during a frame
    size_t live = 0;
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target);
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        e = new Element();
        e->target = target;
        e->paused = paused;
        _elements.push_back(e);
        _byTarget.emplace(target, e);
    } else if (e->live == 0) {
        e->paused = paused;  // an element emptied this frame starts afresh
    }
    assert(std::find(e->actions.begin(), e->actions.end(), action) == e->actions.end() &&
           "the action is already running");
    action->retain();
    e->actions.push_back(action);
    ++_slots;
    ++e->live;
    action->startWithTarget(target);
}

void ActionManager::drop(Element* e, size_t index) {
    Action* a = e->actions[index];
    if (!a) return;
    e->actions[index] = nullptr;
    --e->live;
    ++_holes;
    _needsCompact = true;
    a->stop();
    a->release();
    if (!_updating) settle(e);
}

// Outside a frame an emptied target leaves the lookup at once, so a later
// target (even one at the same address) starts a new element at the end of
// the order. The vectors are compacted only once holes are at least half of
// them: removing the actions of n nodes one by one stays linear in n.
void ActionManager::settle(Element* e) {
    if (e->live == 0 && e->target) {
        auto it = _byTarget.find(e->target);
        if (it != _byTarget.end() && it->second == e) _byTarget.erase(it);
        e->target = nullptr;
    }
    if (_holes > 64 && _holes * 2 > _slots) compact();
}

void ActionManager::compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    size_t out = 0;
    _slots = 0;
    _holes = 0;
    for (Element* e : _elements) {
        if (e->live == 0) {
            if (e->target) {
                auto it = _byTarget.find(e->target);
                if (it != _byTarget.end() && it->second == e) _byTarget.erase(it);
            }
            delete e;
            continue;
        }
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
        _slots += e->actions.size();
        _elements[out++] = e;
    }
    _elements.resize(out);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getTarget());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] == action) {
            drop(e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* e = find(target);
    if (!e) return;
    bool wasUpdating = _updating;
    _updating = true;  // stop callbacks may touch this target: keep the element until the end
    for (size_t i = 0; i < e->actions.size(); ++i) drop(e, i);
    _updating = wasUpdating;
    if (!_updating) settle(e);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            drop(e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    Element* e = find(target);
    if (!e) return;
    bool wasUpdating = _updating;
    _updating = true;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) drop(e, i);
    }
    _updating = wasUpdating;
    if (!_updating) settle(e);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (Element* e : _elements) {
        if (e->target) targets.push_back(e->target);
    }
    for (Node* t : targets) removeAllActionsFromTarget(t);
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions) {
        if (a && a->getTag() == tag) return a;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    return e ? e->live : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (Element* e : _elements) n += e->live;
    return n;
}

void ActionManager::pauseTarget(const Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    assert(!_updating && "ActionManager::update is not re-entrant");
    _updating = true;
    size_t count = _elements.size();
    for (size_t i = 0; i < count; ++i) {
        Element* e = _elements[i];
        if (e->paused || e->live == 0) continue;
        // The target may be released by one of its own callbacks.
        RefPtr<Node> keep(e->target);
        size_t n = e->actions.size();
        for (size_t k = 0; k < n; ++k) {
            Action* a = e->actions[k];
            if (!a) continue;
            a->retain();
            a->step(dt);
            // Slots are only nulled during a frame, never reused, so the slot
            // still holding `a` means the step did not remove it.
            if (e->actions[k] == a && a->isDone()) drop(e, k);
            a->release();
            if (e->paused) break;
        }
    }
    _updating = false;
    compact();
}

}  // namespace fl
