/*
 * Carries calls from C++ to a Java object over JNI, with text converted between UTF-8 and UTF-16.
 * fetchBridge must succeed first: it finds the class, calls its static instance method and keeps
 * the result as a global reference, without which the call methods give up early. Each call then
 * gets the thread's environment, resolves the method through a one-entry cache, invokes it and
 * clears whatever Java threw. The VM pointer is shared by the whole process, while the detach
 * record is per thread.
 */
#include "JniTransport.h"

#include <atomic>
#include <climits>

#include "PluginUtil.h"
#include "engine/core/Log.h"
#include "engine/resources/Utf8.h"

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;
constexpr const char* kIntSignature = "()I";
constexpr const char* kStringSignature = "(Ljava/lang/String;)V";

// Atomic because the thread that records the VM need not be the one that reads it.
std::atomic<JavaVM*> g_vm{nullptr};

// A thread this file attached is detached when it ends, or the VM would keep
// a dead thread's Java object and block its own shutdown.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// Local references pile up on a thread that never returns to Java (a native
// thread, or the main loop's frame), so each one is deleted on leaving scope.
class LocalRef {
public:
    // Local references are valid only on the thread that made them, so an instance must stay on
    // the thread `env` belongs to.
    LocalRef(JNIEnv* env, jobject ref) : _env(env), _ref(ref) {}
    ~LocalRef() {
        if (_ref) _env->DeleteLocalRef(_ref);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return _ref; }
    explicit operator bool() const { return _ref != nullptr; }

private:
    JNIEnv* _env;
    jobject _ref;
};

// Used for log text only, so failures become placeholders: "null" for a null string, "?" when the
// VM cannot supply the characters. That second case leaves an exception pending, which is cleared
// here.
std::string javaString(JNIEnv* env, jstring text) {
    if (!text) return "null";
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return "?";
    }
    std::string out = utf16ToUtf8(chars, static_cast<size_t>(env->GetStringLength(text)));
    env->ReleaseStringChars(text, chars);
    return out;
}

// Packs the code point six bits at a time behind a lead byte that tells the length. For example
// 0xE9 gives C3 A9 and 0x20AC gives E2 82 AC. Surrogates are not checked for, so the caller
// replaces them first.
void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::vector<jchar> utf8ToUtf16(std::string_view text) {
    // The engine's decoder already replaces each bad subsequence with one U+FFFD.
    std::vector<jchar> out;
    // An upper bound on the units: a character of one to three bytes becomes one unit, and one of
    // four bytes becomes two.
    out.reserve(text.size());
    for (uint32_t c : fl::decodeUtf8(std::string(text))) {
        if (c >= 0x10000) {
            // Splits the 20 bits left after the subtraction into two halves. For U+1F600 that
            // leaves 0xF600, whose upper bits 0x3D give 0xD83D and whose lower bits 0x200 give
            // 0xDE00.
            c -= 0x10000;
            out.push_back(static_cast<jchar>(0xD800 | (c >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 | (c & 0x3FF)));
        } else {
            out.push_back(static_cast<jchar>(c));
        }
    }
    return out;
}

std::string utf16ToUtf8(const jchar* text, size_t length) {
    std::string out;
    // Three bytes per unit is the worst case, since a surrogate pair takes four bytes for two
    // units.
    out.reserve(length * 3);
    for (size_t i = 0; i < length; ++i) {
        uint32_t c = text[i];
        // The length test comes before the reads of text[i + 1], so a high surrogate in last place
        // falls through to the replacement branch. A full pair such as D83D DE00 joins to 0x1F600
        // and uses up both units.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

// Reads the recorded VM once, so setJavaVM has to run before construction; a later call does not
// reach this object.
JniTransport::JniTransport() : JniTransport(getJavaVM(), PluginUtil::kBridgeClass) {}

JniTransport::JniTransport(JavaVM* vm, std::string className) : _vm(vm), _className(std::move(className)) {}

JniTransport::~JniTransport() {
    void* env = nullptr;
    // GetEnv succeeds only on a thread that is already attached, and on any other the reference is
    // left to the VM.
    if (_bridge && _vm && _vm->GetEnv(&env, kJniVersion) == JNI_OK) {
        static_cast<JNIEnv*>(env)->DeleteGlobalRef(_bridge);
    }
}

void JniTransport::setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
}

JavaVM* JniTransport::getJavaVM() {
    return g_vm.load();
}

// The result belongs to the calling thread and must not be stored or handed to another one. Only
// JNI_EDETACHED leads to an attach; other errors are logged and give null.
JNIEnv* JniTransport::currentEnv(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint rc = vm->GetEnv(&env, kJniVersion);
    if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
    if (rc != JNI_EDETACHED) {
        fl::logError("JNI: GetEnv failed (%d)", static_cast<int>(rc));
        return nullptr;
    }
    JavaVMAttachArgs args{kJniVersion, const_cast<char*>("fuselark-native"), nullptr};
    JNIEnv* attached = nullptr;
#ifdef __ANDROID__
    // Android's jni.h takes a JNIEnv** here, while the JDK's takes a void**.
    const jint attachRc = vm->AttachCurrentThread(&attached, &args);
#else
    const jint attachRc = vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), &args);
#endif
    if (attachRc != JNI_OK) {
        fl::logError("JNI: cannot attach the thread (%d)", static_cast<int>(attachRc));
        return nullptr;
    }
    // Reached only when the attach was made here. Threads the VM already knew returned earlier, so
    // they are not detached behind their owner's back.
    t_attached.vm = vm;
    return attached;
}

bool JniTransport::clearException(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    LocalRef thrown(env, env->ExceptionOccurred());
    // Must come before the lookups below, because most JNI functions may not be called while an
    // exception is pending. The local reference keeps the throwable alive after the clearing.
    env->ExceptionClear();
    // An empty `what` asks for silence: the exception is cleared but not logged.
    if (what.empty()) return true;
    std::string text = "?";
    LocalRef cls(env, env->GetObjectClass(thrown.get()));
    jmethodID toString = env->GetMethodID(static_cast<jclass>(cls.get()), "toString", "()Ljava/lang/String;");
    if (toString) {
        LocalRef description(env, env->CallObjectMethod(thrown.get(), toString));
        // toString is Java code and can throw as well; the log then shows "?".
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else {
            text = javaString(env, static_cast<jstring>(description.get()));
        }
    } else {
        env->ExceptionClear();
    }
    fl::logWarn("JNI: %s threw %s", what.c_str(), text.c_str());
    return true;
}

bool JniTransport::fetchBridge() {
    JNIEnv* e = env();
    if (!e) {
        fl::logWarn("JNI: no Java VM, so no bridge");
        return false;
    }
    // Dropped before the new lookup, so a failed refetch leaves no bridge rather than the old one.
    // The cached method ID goes too, since it was resolved on the old object's class.
    if (_bridge) {
        e->DeleteGlobalRef(_bridge);
        _bridge = nullptr;
    }
    _method = {};
    LocalRef cls(e, e->FindClass(_className.c_str()));
    // clearException stands first so that it runs even when the class is null; a pending exception
    // would spoil the next JNI call.
    if (clearException(e, "FindClass " + _className) || !cls) return false;
    jmethodID instance =
        e->GetStaticMethodID(static_cast<jclass>(cls.get()), "instance", "()Ljava/lang/Object;");
    if (clearException(e, _className + ".instance lookup") || !instance) return false;
    LocalRef object(e, e->CallStaticObjectMethod(static_cast<jclass>(cls.get()), instance));
    if (clearException(e, _className + ".instance") || !object) {
        if (!object) fl::logWarn("JNI: %s.instance returned null", _className.c_str());
        return false;
    }
    // The call returned a local reference, which dies with the native frame
    // it was made in; the game keeps the object for the whole run.
    _bridge = e->NewGlobalRef(object.get());
    return _bridge != nullptr;
}

// On success _method.id is ready to call. Only the last method is remembered, so alternating
// between two names looks each one up again.
bool JniTransport::lookUp(JNIEnv* env, const std::string& name, const std::string& signature) {
    if (_method.id && _method.name == name && _method.signature == signature) return true;
    // Emptied first, so that a failed lookup cannot leave the previous method's ID in place.
    _method = {};
    LocalRef cls(env, env->GetObjectClass(_bridge));
    jmethodID id = env->GetMethodID(static_cast<jclass>(cls.get()), name.c_str(), signature.c_str());
    // A missing method raises NoSuchMethodError; the caller reports it by name.
    if (clearException(env, "") || !id) return false;
    _method = {name, signature, id};
    return true;
}

bool JniTransport::hasMethod(const std::string& name, const std::string& signature) {
    JNIEnv* e = env();
    return e && _bridge && lookUp(e, name, signature);
}

int JniTransport::callIntMethod(const std::string& name) {
    JNIEnv* e = env();
    if (!e || !_bridge) return -1;
    if (!lookUp(e, name, kIntSignature)) {
        fl::logWarn("%s not found", name.c_str());
        return -1;
    }
    const jint result = e->CallIntMethod(_bridge, _method.id);
    // The returned number means nothing if the method threw, so this is checked before it is used.
    if (clearException(e, name)) return -1;
    return result;
}

void JniTransport::callStringMethod(const std::string& name, const std::string& text) {
    JNIEnv* e = env();
    if (!e || !_bridge) return;
    if (!lookUp(e, name, kStringSignature)) {
        fl::logWarn("%s not found", name.c_str());
        return;
    }
    const std::vector<jchar> utf16 = utf8ToUtf16(text);
    // jsize is a signed 32-bit integer, and a larger count would not survive the cast below.
    if (utf16.size() > static_cast<size_t>(INT_MAX)) {
        fl::logWarn("JNI: text for %s too long", name.c_str());
        return;
    }
    static const jchar kNothing = 0;  // NewString wants a real pointer even for ""
    LocalRef str(e, e->NewString(utf16.empty() ? &kNothing : utf16.data(), static_cast<jsize>(utf16.size())));
    if (clearException(e, "NewString for " + name) || !str) return;
    e->CallVoidMethod(_bridge, _method.id, str.get());
    // Java's exception ends here: it is logged and cleared, and the caller is not told.
    clearException(e, name);
}
