#pragma once
// The phone's transport: JNI calls on the platform side's bridge object.
// Calls may come from any thread the VM knows or not: a thread the VM does
// not know is attached on first use and detached when it ends. PluginUtil
// makes every bridge call on the main thread, which is why the one method
// record below needs no lock.

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

#include "PluginTransport.h"

class JniTransport : public PluginTransport {
public:
    /// Over the VM recorded by setJavaVM (or JNI_OnLoad), on the game's bridge class.
    JniTransport();
    /// `className` in JNI's form with slashes.
    JniTransport(JavaVM* vm, std::string className);
    /// Releases the bridge object, but only from a thread already attached:
    /// attaching during process exit is not safe.
    ~JniTransport() override;
    JniTransport(const JniTransport&) = delete;
    JniTransport& operator=(const JniTransport&) = delete;

    /// The process's VM (there is only ever one).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    /// The calling thread's environment, attaching the thread when needed; null without a VM.
    static JNIEnv* currentEnv(JavaVM* vm);

    bool fetchBridge() override;
    bool hasMethod(const std::string& name, const std::string& signature) override;
    /// -1 when the call cannot be made or the method throws.
    int callIntMethod(const std::string& name) override;
    void callStringMethod(const std::string& name, const std::string& text) override;

    /// The bridge object (a global reference), or null.
    jobject bridge() const { return _bridge; }

private:
    // The last method looked up; every call goes through it.
    struct MethodInfo {
        std::string name;
        std::string signature;
        jmethodID id = nullptr;
    };

    JNIEnv* env() const { return currentEnv(_vm); }
    bool lookUp(JNIEnv* env, const std::string& name, const std::string& signature);
    /// Clears a pending exception, logging what `what` threw; true if there was one.
    static bool clearException(JNIEnv* env, const std::string& what);

    JavaVM* _vm;
    std::string _className;
    jobject _bridge = nullptr;
    MethodInfo _method;
};

/// UTF-8 to UTF-16 for NewString: JNI's NewStringUTF wants modified UTF-8,
/// which writes characters past U+FFFF and NUL differently. Malformed input
/// becomes U+FFFD, one per maximal bad subsequence.
std::vector<jchar> utf8ToUtf16(std::string_view text);
/// UTF-16 from GetStringChars to UTF-8; lone surrogates become U+FFFD.
std::string utf16ToUtf8(const jchar* text, size_t length);
