#pragma once
// Runs per-frame updates and interval timers.
//
// Order is total and repeatable: per-frame updates by priority (lowest first,
// ties in the order they were scheduled), then timers in scheduling order.
// Scheduling, unscheduling or rescheduling from inside a callback is safe:
// removals take effect at once (a removed callback is not called again, not
// even later in the same frame), additions start with the next frame.

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fl {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    /// Repeat count of a timer that never stops by itself.
    static constexpr unsigned kForever = UINT_MAX;
    /// Priority of the engine's own action step: before every game update.
    static constexpr int kSystemPriority = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// One per-frame update per target; scheduling again replaces it (and its priority).
    void scheduleUpdate(const void* target, int priority, bool paused, Callback fn);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    /// A timer fires after `delay`, then every `interval` seconds (every frame
    /// when 0), `repeat` + 1 times in all. Scheduling an existing (target, key)
    /// again changes its interval, keeping its elapsed time.
    void schedule(const void* target, const std::string& key, float interval, unsigned repeat, float delay,
                  bool paused, Callback fn);
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;

    void unscheduleAllForTarget(const void* target);
    /// Every schedule except the per-frame updates at kSystemPriority (the engine's own).
    void unscheduleAll();

    /// A paused target keeps its schedules but none of them runs.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    /// Runs one frame of `dt` seconds.
    void update(float dt);

    /// Number of live per-frame updates and timers (for statistics and tests).
    size_t getUpdateCount() const;
    size_t getTimerCount() const;
    /// True while update() runs (per-frame updates and timers).
    bool isUpdating() const { return _updating; }

private:
    struct Entry;
    struct Target;

    Target& targetFor(const void* target, bool paused);
    Target* findTarget(const void* target) const;
    void insertUpdate(Entry* e);
    void kill(Entry* e);
    void collect();
    void forgetTargetIfEmpty(const void* target);

    std::vector<Entry*> _updates;  // sorted by (priority, sequence)
    std::vector<Entry*> _timers;   // scheduling order
    std::vector<Entry*> _pending;  // added during a frame, merged after it
    std::vector<Entry*> _dead;     // removed during a frame, freed after it
    std::unordered_map<const void*, Target*> _targets;
    uint64_t _sequence = 0;
    size_t _deadCount = 0;
    bool _updating = false;
};

}  // namespace fl
