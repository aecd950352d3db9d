/*
 * Combines child actions into one by mapping a parent clock onto each child. Sequence, Spawn and
 * Repeat compute now as t times their own duration and hand a child its share as 0 to 1, while
 * RepeatForever has no duration and forwards frame time through step. In the first three, a child
 * that runs to its end gets a last update of exactly 1. A child's callback can stop the parent in
 * the middle of an update, which is why _target is checked after child updates. clone and reverse
 * give null when a child gives null.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace fl {

// --- DelayTime ------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }

// Waiting is the same both ways; a null here would make a whole reversed Sequence null.
FiniteTimeAction* DelayTime::reverse() const { return DelayTime::create(_duration); }

DelayTime* DelayTime::clone() const { return DelayTime::create(_duration); }

// --- Sequence -------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            logWarn("Sequence: skipping a null action");
            continue;
        }
        // Added only for kept actions, so _starts and _actions share indices. Durations 1, 0 and 2
        // give starts 0, 1 and 1 and a total of 3.
        _starts.push_back(total);
        total += a->getDuration();
        _actions.emplace_back(a);
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Earlier children were stopped by update and later ones have not started, so only the current
    // one can need stopping.
    if (_current < _actions.size() && _currentStarted) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double now = static_cast<double>(t) * _duration;
    // One call may finish several children. With durations 1 and 2, t 0.5 gives now 1.5: the first
    // gets update(1) and stop, then the second starts and gets (1.5 - 1) / 2 = 0.25.
    while (_current < _actions.size()) {
        FiniteTimeAction* a = _actions[_current].get();
        if (!_currentStarted) {
            // Started only when its turn comes, so a child that reads the node's state sees what
            // the earlier children left.
            a->startWithTarget(_target);
            _currentStarted = true;
        }
        double start = _starts[_current];
        double length = a->getDuration();
        // t at 1 ends the remaining children even if rounding leaves now short. A zero-length
        // child ends as soon as its start is reached, which keeps it away from the division below.
        bool ends = t >= 1.0f || now + kTimeEpsilon >= start + length;
        if (!ends) {
            a->update(static_cast<float>((now - start) / length));
            return;
        }
        a->update(1.0f);
        if (!_target) return;  // the child's callback stopped this sequence
        _currentStarted = false;
        a->stop();
        ++_current;
    }
}

namespace {

// Copies of every child, or an empty list when one of them cannot be copied.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions) {
        FiniteTimeAction* c = a->clone();
        if (!c) return {};
        copies.push_back(c);
    }
    return copies;
}

}  // namespace

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies = cloneAll(_actions);
    // An empty list means failure only if there were children; an empty Sequence still clones to
    // an empty one.
    return copies.size() == _actions.size() ? Sequence::create(copies) : nullptr;
}

FiniteTimeAction* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // Passing the null on to create would drop the step and shorten the result.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return Sequence::create(reversed);
}

// --- Spawn ----------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAutoreleased<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            logWarn("Spawn: skipping a null action");
            continue;
        }
        longest = std::max(longest, a->getDuration());
        _actions.emplace_back(a);
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Sizes the flags that update and stop index by child, so this must run before either of them.
    _finished.assign(_actions.size(), false);
    for (auto& a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) {
            _finished[i] = true;
            _actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double now = static_cast<double>(t) * _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* a = _actions[i].get();
        double length = a->getDuration();
        // Each child is measured against its own length: with lengths 1 and 2, t 0.5 gives now 1,
        // which ends the first and gives the second 0.5.
        if (t >= 1.0f || now + kTimeEpsilon >= length) {
            _finished[i] = true;
            a->update(1.0f);
            if (!_target) return;
            a->stop();
        } else {
            a->update(static_cast<float>(now / length));
            if (!_target) return;
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies = cloneAll(_actions);
    return copies.size() == _actions.size() ? Spawn::create(copies) : nullptr;
}

FiniteTimeAction* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& a : _actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return Spawn::create(reversed);
}

// --- Repeat ---------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logWarn("Repeat: null action");
        return false;
    }
    _inner = action;
    _times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _done = 0;
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_done < _times) {
        // Marks the rounds as done first, so another stop does not stop _inner twice.
        _done = _times;
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    double length = _inner->getDuration();
    double now = static_cast<double>(t) * _duration;
    while (_done < _times) {
        // With an inner length of 2 and 3 times, t 0.75 gives now 4.5: the rounds ending at 2 and
        // 4 complete in this loop, and the third gets (4.5 - 4) / 2 = 0.25.
        bool ends = t >= 1.0f || now + kTimeEpsilon >= (_done + 1) * length;
        if (!ends) {
            _inner->update(static_cast<float>((now - _done * length) / length));
            return;
        }
        _inner->update(1.0f);
        if (!_target) return;
        _inner->stop();
        ++_done;
        // Restarting makes _inner read its start values again, so a TintBy adds to the result of
        // the round before.
        if (_done < _times) _inner->startWithTarget(_target);
    }
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* c = _inner->clone();
    return c ? Repeat::create(c, _times) : nullptr;
}

FiniteTimeAction* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? Repeat::create(r, _times) : nullptr;
}

// --- RepeatForever ----------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        logWarn("RepeatForever: null action");
        return false;
    }
    _inner = action;
    return true;
}

RepeatForever* RepeatForever::clone() const {
    ActionInterval* c = _inner->clone();
    return c ? RepeatForever::create(c) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_target) _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    _inner->step(dt);
    // Several short runs may fit in one long frame; a zero-length inner action
    // runs once per frame instead of spinning.
    for (int guard = 0; _target && _inner->isDone() && guard < 1000; ++guard) {
        // Taken before the restart begins a new run. For an inner length of 0.5 with 1.2 elapsed,
        // over is 0.7 and goes to the next run.
        double over = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(_target);
        if (_inner->getDuration() <= 0) break;
        _inner->step(static_cast<float>(over));
    }
}

}  // namespace fl
