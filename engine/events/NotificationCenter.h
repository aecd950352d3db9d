#pragma once
// Named notifications. A post calls, before it returns and in registration
// order, every observer registered for the name when the post began; an
// observer removed during the post (by itself or another) is not called.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fl {

class Ref;

class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();
    /// Drops the instance and every registration (tests).
    static void destroyInstance();

    /// With a `sender`, the observer hears only posts whose object is that sender.
    void addObserver(const void* observer, Handler handler, const std::string& name, Ref* sender = nullptr);
    void removeObserver(const void* observer, const std::string& name);
    /// Removes every registration of `observer`; returns how many there were.
    int removeAllObservers(const void* observer);
    bool isObserving(const void* observer, const std::string& name) const;
    size_t getObserverCount() const { return _observers.size(); }

    void postNotification(const std::string& name, Ref* object = nullptr);

private:
    struct Observer {
        const void* observer;
        Handler handler;
        std::string name;
        Ref* sender;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Observer>> _observers;  // registration order
};

}  // namespace fl
