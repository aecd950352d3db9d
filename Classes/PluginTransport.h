#pragma once
// The far side of the platform bridge. On the phone it is JNI calls on the
// bridge object; on the desktop, native services stand in for it.

#include <string>

class PluginTransport {
public:
    virtual ~PluginTransport() = default;
    /// Fetches the bridge object (the bridge class's static "instance"); false when there is none.
    virtual bool fetchBridge() = 0;
    /// Whether the bridge object has the instance method `name` with `signature`.
    virtual bool hasMethod(const std::string& name, const std::string& signature) = 0;
    /// Calls a "()I" method.
    virtual int callIntMethod(const std::string& name) = 0;
    /// Calls a "(Ljava/lang/String;)V" method with UTF-8 text.
    virtual void callStringMethod(const std::string& name, const std::string& text) = 0;
};
