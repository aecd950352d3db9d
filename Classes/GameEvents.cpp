/*
 * Carries an integer through a notification: the sender wraps it in an autoreleased node, and the
 * receiver reads it back through that node's user data.
 */
#include "GameEvents.h"

#include "engine/events/NotificationCenter.h"

IntPayload* IntPayload::create(int value) {
    return fl::createAutoreleased<IntPayload>(value);
}

bool IntPayload::init(int value) {
    if (!fl::Node::init()) return false;
    _value = value;
    setUserData(&_value);
    return true;
}

void postIntEvent(const char* name, int value) {
    IntPayload* payload = IntPayload::create(value);
    fl::NotificationCenter::getInstance()->postNotification(name, payload);
}

int readIntPayload(fl::Ref* payload, int fallback) {
    // A null payload also casts to null, so it gives the fallback.
    auto* node = dynamic_cast<fl::Node*>(payload);
    if (!node || !node->getUserData()) return fallback;
    return *static_cast<const int*>(node->getUserData());
}
