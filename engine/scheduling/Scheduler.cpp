/*
 * Runs per-frame callbacks and timers from two lists, with a record per target that holds the
 * pause flag and points at the target's live entries. Removing an entry marks it dead and detaches
 * it from its record at once, while its memory stays until collect() sweeps the lists. Entries
 * added while update() runs wait in _pending, so the lists being walked neither grow nor shrink
 * under the loops. update() calls collect() before and after those loops to merge the waiting
 * entries and free the dead ones.
 */
#include "engine/scheduling/Scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Time.h"

namespace fl {

// Lasts only while the target has an update or a timer; the pause flag is lost with the record.
struct Scheduler::Target {
    Entry* update = nullptr;
    std::vector<Entry*> timers;
    bool paused = false;
};

struct Scheduler::Entry {
    const void* target = nullptr;
    // Null once the entry is dead, so test dead before following it.
    Target* owner = nullptr;
    Callback fn;
    uint64_t sequence = 0;
    int priority = 0;
    bool isTimer = false;
    bool dead = false;
    // timers only
    std::string key;
    float interval = 0;
    float delay = 0;
    unsigned repeat = 0;
    unsigned fired = 0;
    bool inDelay = false;
    double elapsed = 0;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Each entry sits in just one of these lists, so none is deleted twice. The records only point
    // at entries and do not own them.
    for (Entry* e : _updates) delete e;
    for (Entry* e : _timers) delete e;
    for (Entry* e : _pending) delete e;
    for (Entry* e : _dead) delete e;
    for (auto& kv : _targets) delete kv.second;
}

// The paused argument counts only when the record is created here; a target already known keeps
// its present state.
Scheduler::Target& Scheduler::targetFor(const void* target, bool paused) {
    auto it = _targets.find(target);
    if (it != _targets.end()) return *it->second;
    Target* t = new Target();
    t->paused = paused;
    _targets.emplace(target, t);
    return *t;
}

Scheduler::Target* Scheduler::findTarget(const void* target) const {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : it->second;
}

void Scheduler::insertUpdate(Entry* e) {
    // Entries of equal priority keep scheduling order: insert after them.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), e->priority,
                                [](int p, const Entry* x) { return p < x->priority; });
    _updates.insert(pos, e);
}

void Scheduler::kill(Entry* e) {
    // A second pass would follow the cleared owner and count the entry twice.
    if (e->dead) return;
    e->dead = true;
    Target* t = e->owner;
    if (e->isTimer) {
        auto it = std::find(t->timers.begin(), t->timers.end(), e);
        if (it != t->timers.end()) t->timers.erase(it);
    } else if (t->update == e) {
        t->update = nullptr;
    }
    e->owner = nullptr;
    ++_deadCount;
    // This may delete the Target record, so a caller must not use its pointer afterwards unless
    // another entry keeps the record alive.
    forgetTargetIfEmpty(e->target);
}

void Scheduler::forgetTargetIfEmpty(const void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    if (it->second->update == nullptr && it->second->timers.empty()) {
        delete it->second;
        _targets.erase(it);
    }
}

void Scheduler::collect() {
    // Dead entries are swept lazily, once per frame, so that tearing down
    // thousands of nodes costs one pass and not one pass per node.
    if (_deadCount == 0 && _pending.empty()) return;
    _deadCount = 0;
    auto isDead = [this](Entry* e) {
        if (!e->dead) return false;
        // Saved here because remove_if leaves unspecified values in the tail that erase() cuts
        // off.
        _dead.push_back(e);
        return true;
    };
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), isDead), _updates.end());
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), isDead), _timers.end());
    std::vector<Entry*> pending;
    pending.swap(_pending);
    for (Entry* e : pending) {
        if (e->dead) {
            _dead.push_back(e);
        } else if (e->isTimer) {
            _timers.push_back(e);
        } else {
            insertUpdate(e);
        }
    }
    for (Entry* e : _dead) delete e;
    _dead.clear();
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback fn) {
    Target& t = targetFor(target, paused);
    if (t.update) {
        // Outside a frame the callback is swapped in place and the entry keeps its position among
        // equals. During a frame a fresh entry is made instead, since the old callback may be the
        // one now running.
        if (t.update->priority == priority && !_updating) {
            t.update->fn = std::move(fn);
            return;
        }
        Entry* old = t.update;
        // Not done through kill(), which could delete the record that t still refers to.
        old->dead = true;
        old->owner = nullptr;
        ++_deadCount;
        t.update = nullptr;
    }
    Entry* e = new Entry();
    e->target = target;
    e->owner = &t;
    e->fn = std::move(fn);
    e->priority = priority;
    e->sequence = ++_sequence;
    t.update = e;
    if (_updating) {
        _pending.push_back(e);
    } else {
        insertUpdate(e);
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    Target* t = findTarget(target);
    if (t && t->update) kill(t->update);
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    Target* t = findTarget(target);
    return t && t->update;
}

void Scheduler::schedule(const void* target, const std::string& key, float interval, unsigned repeat,
                         float delay, bool paused, Callback fn) {
    Target& t = targetFor(target, paused);
    for (Entry* e : t.timers) {
        if (e->key == key) {
            // For a key that already exists, the callback, repeat, delay and paused arguments of
            // this call are ignored.
            e->interval = interval;
            return;
        }
    }
    Entry* e = new Entry();
    e->target = target;
    e->owner = &t;
    e->fn = std::move(fn);
    e->isTimer = true;
    e->key = key;
    // A new timer's interval below 1e-6 becomes 0, meaning every frame. Kept at 1e-7, it would
    // make the catch-up loop in update() run about 160000 times for a 0.016 s frame.
    e->interval = interval < 1e-6f ? 0.0f : interval;
    e->repeat = repeat;
    e->delay = delay;
    // With no delay, a timer with interval 1 is first called after one second, not at once.
    e->inDelay = delay > 0;
    e->sequence = ++_sequence;
    t.timers.push_back(e);
    if (_updating) {
        _pending.push_back(e);
    } else {
        _timers.push_back(e);
    }
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    Target* t = findTarget(target);
    if (!t) return;
    for (Entry* e : t->timers) {
        if (e->key == key) {
            // kill() erases from the vector being walked and may delete t, so the loop must end
            // here.
            kill(e);
            return;
        }
    }
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    Target* t = findTarget(target);
    if (!t) return false;
    for (Entry* e : t->timers) {
        if (e->key == key) return true;
    }
    return false;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    Target* t = findTarget(target);
    if (!t) return;
    if (t->update) kill(t->update);
    // A kill may have deleted the record, so it is looked up again after each one.
    t = findTarget(target);
    while (t && !t->timers.empty()) {
        kill(t->timers.back());
        t = findTarget(target);
    }
}

void Scheduler::unscheduleAll() {
    // The keys are copied first because kills erase from _targets, which would invalidate an
    // iterator over it.
    std::vector<const void*> targets;
    targets.reserve(_targets.size());
    for (auto& kv : _targets) targets.push_back(kv.first);
    for (const void* target : targets) {
        Target* t = findTarget(target);
        // The engine's own steps stay: without the action step no action would ever run again.
        if (t && t->update && t->update->priority == kSystemPriority) {
            while (!t->timers.empty()) kill(t->timers.back());
            continue;
        }
        unscheduleAllForTarget(target);
    }
}

void Scheduler::pauseTarget(const void* target) {
    if (Target* t = findTarget(target)) t->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    if (Target* t = findTarget(target)) t->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    Target* t = findTarget(target);
    return t && t->paused;
}

void Scheduler::update(float dt) {
    // A nested call would reach collect() and could free an entry whose callback is still on the
    // stack.
    assert(!_updating && "Scheduler::update is not re-entrant");
    collect();
    _updating = true;
    for (size_t i = 0; i < _updates.size(); ++i) {
        Entry* e = _updates[i];
        if (e->dead || e->owner->paused) continue;
        e->fn(dt);
    }
    for (size_t i = 0; i < _timers.size(); ++i) {
        Entry* e = _timers[i];
        if (e->dead || e->owner->paused) continue;
        e->elapsed += dt;
        // With repeat 2, fired reaches 1, 2 and 3, and the timer is killed after the third call.
        // dead is tested first because the callback may have unscheduled its own timer.
        auto fire = [this, e](float step) {
            e->fn(step);
            if (!e->dead && e->repeat != kForever && ++e->fired > e->repeat) kill(e);
        };
        if (e->inDelay) {
            if (e->elapsed + kTimeEpsilon < e->delay) continue;
            e->inDelay = false;
            // Time beyond the delay counts toward the first interval. Delay 0.5, interval 0.25 and
            // a 1.0 s frame leave 0.5 here, so the timer fires three times in that frame if repeat
            // allows it.
            e->elapsed -= e->delay;
            fire(e->delay);
            if (e->interval <= 0) {
                e->elapsed = 0;
                continue;
            }
        }
        if (e->interval <= 0) {
            e->elapsed = 0;
            if (!e->dead) fire(dt);
            continue;
        }
        // A long frame gives several calls, each passed the interval and not dt. dead is tested
        // every round because any call may end the timer.
        while (!e->dead && e->elapsed + kTimeEpsilon >= e->interval) {
            e->elapsed -= e->interval;
            fire(e->interval);
        }
    }
    _updating = false;
    collect();
}

size_t Scheduler::getUpdateCount() const {
    size_t n = 0;
    // Counted through the records because _updates can still hold dead entries and lacks those
    // waiting in _pending.
    for (auto& kv : _targets) n += kv.second->update ? 1 : 0;
    return n;
}

size_t Scheduler::getTimerCount() const {
    size_t n = 0;
    for (auto& kv : _targets) n += kv.second->timers.size();
    return n;
}

}  // namespace fl
