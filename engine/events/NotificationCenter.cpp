/*
 * Delivers named messages to observers, synchronously and in the order they were added. Each
 * observer is a shared record in one list, and a post works on a snapshot of the matching records.
 * Removal erases the record and clears its alive flag, so an observer removed during a post is not
 * called afterwards, while one added during it waits for the next.
 */
#include "engine/events/NotificationCenter.h"

#include <algorithm>

#include "engine/core/Ref.h"

namespace fl {
namespace {
NotificationCenter* g_center = nullptr;
}

NotificationCenter* NotificationCenter::getInstance() {
    if (!g_center) g_center = new NotificationCenter();
    return g_center;
}

void NotificationCenter::destroyInstance() {
    delete g_center;
    g_center = nullptr;
}

void NotificationCenter::addObserver(const void* observer, Handler handler, const std::string& name, Ref* sender) {
    // Duplicates are kept: adding the same observer twice for a name means two calls per post. The
    // sender is stored as a plain pointer, not retained.
    _observers.push_back(std::make_shared<Observer>(Observer{observer, std::move(handler), name, sender}));
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    auto it = std::remove_if(_observers.begin(), _observers.end(), [&](const std::shared_ptr<Observer>& o) {
        // The sender is not compared, so this removes the observer's records under that name for
        // every sender.
        if (o->observer != observer || o->name != name) return false;
        o->alive = false;
        return true;
    });
    _observers.erase(it, _observers.end());
}

int NotificationCenter::removeAllObservers(const void* observer) {
    int n = 0;
    auto it = std::remove_if(_observers.begin(), _observers.end(), [&](const std::shared_ptr<Observer>& o) {
        if (o->observer != observer) return false;
        o->alive = false;
        ++n;
        return true;
    });
    _observers.erase(it, _observers.end());
    return n;
}

bool NotificationCenter::isObserving(const void* observer, const std::string& name) const {
    return std::any_of(_observers.begin(), _observers.end(),
                       [&](const std::shared_ptr<Observer>& o) { return o->observer == observer && o->name == name; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // The snapshot keeps each record (and its handler) alive even if it is
    // removed while it runs.
    std::vector<std::shared_ptr<Observer>> targets;
    for (const auto& o : _observers) {
        // A null sender accepts any object; otherwise the pointers must match.
        if (o->name == name && (o->sender == nullptr || o->sender == object)) targets.push_back(o);
    }
    // The payload lives at least until every observer has seen it.
    RefPtr<Ref> keep(object);
    for (const auto& o : targets) {
        if (o->alive) o->handler(object);
    }
}

}  // namespace fl
