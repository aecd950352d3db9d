// The phone's JNI side against a real JVM and a Java double of the bridge
// class (tests/jni/java). A process can hold one VM only, so a global
// environment starts it and every test shares it. The VM runs with
// -Xcheck:jni and everything it prints is captured: each test ends by
// checking that it printed nothing (no pending or unchecked exception, no
// local reference overflow, no bad reference).

#include <gtest/gtest.h>
#include <jni.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GameApp.h"
#include "GameEvents.h"
#include "JniHooks.h"
#include "JniTransport.h"
#include "PluginUtil.h"
#include "Util.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/Application.h"
#include "engine/storage/SettingsStore.h"

namespace {

constexpr const char* kBridge = PluginUtil::kBridgeClass;
constexpr const char* kToastText = "金币兑换成功";

std::mutex g_vmOutputMutex;
std::string g_vmOutput;

// Also passed on to stderr: a fatal error report must still be seen.
jint JNICALL captureVmOutput(FILE* stream, const char* format, va_list args) {
    char buffer[4096];
    // A va_list can be walked only once, and the text is formatted twice here: vsnprintf consumes
    // the copy, and vfprintf then consumes the original.
    va_list copy;
    va_copy(copy, args);
    const int n = vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    vfprintf(stream ? stream : stderr, format, args);
    std::lock_guard<std::mutex> lock(g_vmOutputMutex);
    g_vmOutput += buffer;
    return n;
}

std::string vmOutput() {
    std::lock_guard<std::mutex> lock(g_vmOutputMutex);
    return g_vmOutput;
}

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;     // the main thread's
jclass g_double = nullptr;  // global reference to the double's class

class VmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // optionString points into this string, so it must stay alive and unchanged until
        // JNI_CreateJavaVM has returned.
        std::string classPath = std::string("-Djava.class.path=") + FL_JNI_TEST_CLASSES;
        JavaVMOption options[3] = {};
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        options[2].optionString = const_cast<char*>("vfprintf");
        options[2].extraInfo = reinterpret_cast<void*>(&captureVmOutput);
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        // With JNI_FALSE an option the VM doesn't recognise makes its creation fail, so the tests
        // can't run on without the checks or the output hook.
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, &env, &args), JNI_OK);
        g_env = static_cast<JNIEnv*>(env);
        jclass local = g_env->FindClass(kBridge);
        ASSERT_NE(local, nullptr) << "no test double in " << FL_JNI_TEST_CLASSES;
        // FindClass returns a local reference, which is valid only on this thread and in this
        // frame. The global one is usable in every later test and on the native thread that calls
        // threadsNamed.
        g_double = static_cast<jclass>(g_env->NewGlobalRef(local));
        g_env->DeleteLocalRef(local);
        // The callback is in this binary, not in a library the VM loads, so
        // it is bound by hand instead of by its exported name.
        JNINativeMethod payHandler{const_cast<char*>("payHandler"), const_cast<char*>("()V"),
                                   reinterpret_cast<void*>(&Java_com_orvane_fuselark_jni_JniBrige_payHandler)};
        ASSERT_EQ(g_env->RegisterNatives(g_double, &payHandler, 1), JNI_OK);
    }
};

// The initialiser runs before main, so the environment is registered by the time the tests start.
// Googletest takes ownership of the object, and nothing here may delete it.
const auto* const g_vmEnvironment = ::testing::AddGlobalTestEnvironment(new VmEnvironment);

// Reads the UTF-16 units and converts them, because JNI's own UTF-8 calls use a modified form in
// which U+0000 and code points above U+FFFF are encoded differently. The explicit length keeps an
// embedded zero from ending the text, and a null reference becomes "<null>".
std::string javaText(JNIEnv* env, jstring text) {
    if (!text) return "<null>";
    const jchar* chars = env->GetStringChars(text, nullptr);
    std::string out = utf16ToUtf8(chars, static_cast<size_t>(env->GetStringLength(text)));
    env->ReleaseStringChars(text, chars);
    return out;
}

struct LogLine {
    fl::LogLevel level;
    std::string text;
};

class JniTest : public ::testing::Test {
protected:
    // Puts the state shared between tests back to a known start: the double's static fields, its
    // call record, the settings store and the recorded VM. The log sink comes last, so lines
    // logged by the steps before it don't reach _log.
    void SetUp() override {
        ASSERT_NE(g_env, nullptr) << "no VM";
        _vmOutputBefore = vmOutput().size();
        _logLevelBefore = fl::getLogLevel();
        fl::SettingsStore::destroyInstance();
        fl::Director::getInstance();
        setStaticInt("instanceMode", 0);
        setStaticInt("points", 0);
        setThrowNext(false);
        takeCalls();
        JniTransport::setJavaVM(g_vm);
        fl::setLogSink([this](fl::LogLevel level, const std::string& line) { _log.push_back({level, line}); });
    }

    void TearDown() override {
        // The sink captures this, so it has to go before the fixture dies. Removing it first also
        // keeps teardown messages out of _log.
        fl::setLogSink({});
        fl::setLogLevel(_logLevelBefore);
        PluginUtil::reset();
        fl::Director::destroyInstance();
        fl::NotificationCenter::destroyInstance();
        fl::SettingsStore::destroyInstance();
        fl::AutoreleasePool::getInstance().drain();
        EXPECT_FALSE(g_env->ExceptionCheck());
        g_env->ExceptionClear();
        EXPECT_EQ(vmOutput().substr(_vmOutputBefore), "");
    }

    // Passes ownership to PluginUtil and then has init() fetch the bridge, so the double's
    // instanceMode must be set before this call. The returned pointer is borrowed and is good only
    // while PluginUtil keeps this transport.
    static JniTransport* install(const std::string& className = kBridge) {
        auto owned = std::make_unique<JniTransport>(g_vm, className);
        JniTransport* transport = owned.get();
        PluginUtil::setTransport(std::move(owned));
        PluginUtil::init();
        return transport;
    }

    static void expectNoException(JNIEnv* env = g_env) {
        if (env->ExceptionCheck()) {
            // ExceptionDescribe also clears the exception it prints, so the JNI calls that follow
            // in the test aren't made with one pending.
            env->ExceptionDescribe();
            ADD_FAILURE() << "Java exception pending";
        }
    }

    // The ASSERT returns from this helper only: the test is marked as failed but carries on after
    // the call.
    static void setStaticInt(const char* field, int value) {
        jfieldID id = g_env->GetStaticFieldID(g_double, field, "I");
        ASSERT_NE(id, nullptr) << field;
        g_env->SetStaticIntField(g_double, id, value);
    }

    static void setThrowNext(bool on) {
        jfieldID id = g_env->GetStaticFieldID(g_double, "throwNext", "Z");
        ASSERT_NE(id, nullptr);
        g_env->SetStaticBooleanField(g_double, id, on ? JNI_TRUE : JNI_FALSE);
    }

    // The code points Java saw in its last text, as hexadecimal numbers separated by spaces: "a"
    // followed by U+FFFD reads "61 fffd". The list is plain ASCII, so it shows what arrived
    // without depending on how this side converts other characters back.
    static std::string lastCodePoints() {
        jfieldID id = g_env->GetStaticFieldID(g_double, "lastCodePoints", "Ljava/lang/String;");
        auto text = static_cast<jstring>(g_env->GetStaticObjectField(g_double, id));
        std::string out = javaText(g_env, text);
        g_env->DeleteLocalRef(text);
        return out;
    }

    /// The double's record of calls since the last take, as "name text".
    static std::vector<std::string> takeCalls() {
        jmethodID take = g_env->GetStaticMethodID(g_double, "takeCalls", "()[Ljava/lang/String;");
        auto array = static_cast<jobjectArray>(g_env->CallStaticObjectMethod(g_double, take));
        expectNoException();
        std::vector<std::string> out;
        for (jsize i = 0, n = g_env->GetArrayLength(array); i < n; ++i) {
            auto text = static_cast<jstring>(g_env->GetObjectArrayElement(array, i));
            out.push_back(javaText(g_env, text));
            // Each element makes a new local reference. Freed in the loop, they don't add up in
            // the main thread's frame, where -Xcheck:jni would warn about them.
            g_env->DeleteLocalRef(text);
        }
        g_env->DeleteLocalRef(array);
        return out;
    }

    static int threadsNamed(JNIEnv* env, const char* name) {
        jmethodID count = env->GetStaticMethodID(g_double, "threadsNamed", "(Ljava/lang/String;)I");
        jstring text = env->NewStringUTF(name);
        const jint n = env->CallStaticIntMethod(g_double, count, text);
        expectNoException(env);
        env->DeleteLocalRef(text);
        return n;
    }

    static void joinPayThread() {
        jmethodID join = g_env->GetStaticMethodID(g_double, "joinPayThread", "()V");
        g_env->CallStaticVoidMethod(g_double, join);
        expectNoException();
    }

    bool logged(const std::string& text) const {
        for (const auto& line : _log) {
            if (line.text.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<LogLine> _log;
    size_t _vmOutputBefore = 0;
    fl::LogLevel _logLevelBefore = fl::LogLevel::Info;
};

// --- fetching the bridge -------------------------------------------------------------

TEST_F(JniTest, InitFindsTheBridgeAndGetPointReturnsItsBalance) {
    install();
    ASSERT_TRUE(PluginUtil::hasBridge());
    // Zero, a negative and the largest int must come through unchanged. The value -1 is not in the
    // list: getPoint also returns it when the call fails, so it would prove nothing.
    for (int balance : {0, 1234, -7, INT_MAX}) {
        setStaticInt("points", balance);
        EXPECT_EQ(PluginUtil::getPoint(), balance);
    }
    EXPECT_EQ(takeCalls(), std::vector<std::string>(4, "doSdkGetPoint"));
}

TEST_F(JniTest, WithoutABridgeObjectEveryCallLogsAndNoExceptionIsLeft) {
    struct Case {
        std::string className;
        int instanceMode;
        const char* why;  // in the warning
    };
    // The fetch fails at a different step in each case: the class isn't found, it has no static
    // instance, instance returns null, or instance throws. The last two use the double itself and
    // pick the outcome through instanceMode.
    const Case cases[] = {
        {"com/orvane/fuselark/jni/Missing", 0, "java.lang.NoClassDefFoundError: com/orvane/fuselark/jni/Missing"},
        {"java/lang/Object", 0, "java.lang.NoSuchMethodError"},  // no static "instance"
        {kBridge, 2, "instance returned null"},
        {kBridge, 3, "java.lang.IllegalStateException: no bridge today"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className + " mode " + std::to_string(c.instanceMode));
        _log.clear();
        setStaticInt("instanceMode", c.instanceMode);
        install(c.className);
        EXPECT_FALSE(PluginUtil::hasBridge());
        expectNoException();
        EXPECT_TRUE(logged(c.why));
        Util::toast(kToastText);
        EXPECT_TRUE(logged("Plugin Object is NULL"));
        EXPECT_EQ(PluginUtil::getPoint(), -1);
    }
    EXPECT_TRUE(takeCalls().empty());

    JniTransport noVm(nullptr, kBridge);
    EXPECT_FALSE(noVm.fetchBridge());
    EXPECT_TRUE(logged("no Java VM"));
}

TEST_F(JniTest, TheBridgeOutlivesTheNativeFrameItWasFetchedIn) {
    // As when the start-up call returns to Java: its local references die.
    ASSERT_EQ(g_env->PushLocalFrame(16), JNI_OK);
    install();
    // Popping the frame frees every local reference made since the push. A bridge held by a local
    // reference would be invalid from here on, so getPoint can succeed only through one that
    // outlives the frame.
    g_env->PopLocalFrame(nullptr);
    setStaticInt("points", 42);
    EXPECT_EQ(PluginUtil::getPoint(), 42);
}

TEST_F(JniTest, OnLoadRecordsTheVmForTheGamesTransport) {
    JniTransport::setJavaVM(nullptr);
    EXPECT_EQ(JNI_OnLoad(g_vm, nullptr), JNI_VERSION_1_6);
    EXPECT_EQ(JniTransport::getJavaVM(), g_vm);
    JniTransport transport;
    EXPECT_TRUE(transport.fetchBridge());
}

// --- calls ---------------------------------------------------------------------------

TEST_F(JniTest, EachMethodTypeReachesItsJavaMethodWithTheText) {
    struct Case {
        MethodType type;
        std::string text;
        std::string call;
    };
    const Case cases[] = {
        {kMethodPay, "", "doSdkPay "},
        {kMethodToast, kToastText, std::string("doSdkToast ") + kToastText},
        {kMethodPayConfirm, "", "doSdkPayConfirm "},
        {kMethodAnalyze, R"({"key":"3","value":"md_5"})", R"(doSdkAnalyze {"key":"3","value":"md_5"})"},
        {kMethodShare, "/data/writable/record.jpg", "doSdkShare /data/writable/record.jpg"},
        {kMethodShowSpotAds, "", "doSdkShowSpotAds "},
    };
    install();
    for (const Case& c : cases) {
        SCOPED_TRACE(PluginUtil::methodName(c.type));
        PluginUtil::invoke(c.type, c.text);
        expectNoException();
        // The double joins name and text with a space, which is why a call with empty text is
        // recorded as "doSdkPay " with a trailing blank.
        EXPECT_EQ(takeCalls(), std::vector<std::string>{c.call});
    }
    // The pay call makes the double start a thread that reports success. Without the join it could
    // still be calling payHandler while TearDown destroys the Director.
    joinPayThread();  // the double's purchase thread
}

TEST_F(JniTest, TextReachesJavaWithEveryCodePointIntact) {
    struct Case {
        std::string text;
        const char* codePoints;  // as Java decoded them
        std::string back;        // read back from Java
    };
    const std::string fffd = "\xEF\xBF\xBD";
    // A sequence that is valid so far but cut short becomes one U+FFFD, as E2 82 does. Where the
    // second byte can't follow the first, each byte is replaced alone: ED A0 80 gives three,
    // because after ED only 80 to 9F is allowed. Splitting "\xFF" "a" ends the hex escape, which
    // would otherwise take in the letter.
    const Case cases[] = {
        {kToastText, "91d1 5e01 5151 6362 6210 529f", kToastText},
        {"\xF0\x9F\x98\x80 ok", "1f600 20 6f 6b", "\xF0\x9F\x98\x80 ok"},  // outside the BMP
        {std::string("a\0b", 3), "61 0 62", std::string("a\0b", 3)},        // NewStringUTF would stop at NUL
        {"", "", ""},
        {"\xFF" "a", "fffd 61", fffd + "a"},
        {"\xE2\x82", "fffd", fffd},                             // cut short
        {"\xF0\x9F\x98" "a", "fffd 61", fffd + "a"},            // cut short before a letter
        {"\xC0\xAF", "fffd fffd", fffd + fffd},                 // overlong
        {"\xED\xA0\x80", "fffd fffd fffd", fffd + fffd + fffd},  // an encoded surrogate
        {"\xF4\x90\x80\x80", "fffd fffd fffd fffd", fffd + fffd + fffd + fffd},  // past U+10FFFF
    };
    install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePoints);
        Util::toast(c.text);
        EXPECT_EQ(lastCodePoints(), c.codePoints);
        EXPECT_EQ(takeCalls(), std::vector<std::string>{"doSdkToast " + c.back});
    }
}

TEST_F(JniTest, MethodsTheBridgeLacksAreLoggedByNameAndNoExceptionIsLeft) {
    setStaticInt("instanceMode", 1);  // the bridge object is a plain Object
    install();
    ASSERT_TRUE(PluginUtil::hasBridge());
    EXPECT_EQ(PluginUtil::getPoint(), -1);
    EXPECT_TRUE(logged("doSdkGetPoint not found"));
    expectNoException();
    for (MethodType type : {kMethodPay, kMethodToast, kMethodPayConfirm, kMethodAnalyze, kMethodShare,
                            kMethodShowSpotAds, static_cast<MethodType>(42)}) {
        const std::string name = PluginUtil::methodName(type);
        SCOPED_TRACE(name);
        _log.clear();
        PluginUtil::invoke(type, "text");
        ASSERT_EQ(_log.size(), 1u);
        EXPECT_EQ(_log[0].text, name + " not found");
        expectNoException();
    }

    setStaticInt("instanceMode", 0);
    JniTransport* transport = install();
    // The lookup matches name and signature together, so the right name with "(I)V" must be
    // refused, and the refusal must leave no NoSuchMethodError pending.
    EXPECT_FALSE(transport->hasMethod("doSdkToast", "(I)V"));
    expectNoException();
    EXPECT_TRUE(transport->hasMethod("doSdkToast", "(Ljava/lang/String;)V"));
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(JniTest, ExceptionsThrownByBridgeMethodsAreLoggedAndCleared) {
    install();
    // throwNext works once. The double records the call, throws and disarms itself, so "first" is
    // in the record although it failed, and "second" goes through without a reset.
    setThrowNext(true);
    Util::toast("first");
    EXPECT_TRUE(logged("doSdkToast threw java.lang.IllegalStateException: refused by the test"));
    expectNoException();
    Util::toast("second");
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"doSdkToast first", "doSdkToast second"}));

    setStaticInt("points", 5);
    setThrowNext(true);
    EXPECT_EQ(PluginUtil::getPoint(), -1);
    expectNoException();
    EXPECT_EQ(PluginUtil::getPoint(), 5);
}

TEST_F(JniTest, LocalReferencesAreReleasedOnEveryPath) {
    // -Xcheck:jni warns once a frame holds more than 32 local references, and
    // the main thread's frame never returns to Java.
    for (int mode : {0, 1}) {  // the bridge, then an object without its methods
        setStaticInt("instanceMode", mode);
        // Forty rounds pass the limit of 32, so even one reference leaked per round is enough to
        // bring up the warning.
        for (int i = 0; i < 40; ++i) {
            PluginUtil::init();
            setThrowNext(i % 2 == 1);
            Util::toast(kToastText);
            PluginUtil::getPoint();
        }
    }
    takeCalls();
    EXPECT_EQ(vmOutput().find("JNI local refs"), std::string::npos) << vmOutput();
}

TEST_F(JniTest, ANativeThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
    JniTransport transport(g_vm, kBridge);
    ASSERT_TRUE(transport.fetchBridge());
    setStaticInt("points", 9);
    bool wasDetached = false;
    int points = 0;
    int whileRunning = 0;
    std::thread native([&] {
        void* env = nullptr;
        // Asked before any transport call, this proves that the thread starts unattached and that
        // callIntMethod has to attach it.
        wasDetached = g_vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_EDETACHED;
        points = transport.callIntMethod("doSdkGetPoint");
        transport.callStringMethod("doSdkToast", "from a native thread");
        // Counted from inside the thread, because its attachment is gone once it ends: 1 here,
        // then 0 after the join.
        whileRunning = threadsNamed(JniTransport::currentEnv(g_vm), "fuselark-native");
    });
    native.join();
    EXPECT_TRUE(wasDetached);
    EXPECT_EQ(points, 9);
    EXPECT_EQ(whileRunning, 1);
    EXPECT_EQ(threadsNamed(g_env, "fuselark-native"), 0);
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"doSdkGetPoint", "doSdkToast from a native thread"}));
}

// --- entry points --------------------------------------------------------------------

TEST_F(JniTest, APaymentReportedFromAJavaThreadLandsOnceOnTheMainThread) {
    install();
    fl::SettingsStore::getInstance()->setInt("key_coin_num", 300);
    std::vector<std::string> events;
    const std::thread::id mainThread = std::this_thread::get_id();
    bool onMain = true;
    for (const char* name : {GameEvents::kUpdatePlayerCoin, GameEvents::kBuyCoinSuccess}) {
        fl::NotificationCenter::getInstance()->addObserver(
            this,
            [&, name](fl::Ref*) {
                events.push_back(name);
                onMain = onMain && std::this_thread::get_id() == mainThread;
            },
            name);
    }
    // charge() calls doSdkPay, the double's thread calls payHandler, and the reward waits until
    // mainLoop runs it on this thread. After the join the report has certainly been made, so a
    // balance still at 300 shows that it is waiting for a frame.
    Util::charge();  // the double reports success from a thread of its own
    joinPayThread();
    EXPECT_EQ(fl::SettingsStore::getInstance()->getInt("key_coin_num"), 300);  // nothing before the next frame
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"doSdkPay "});
    fl::Director::getInstance()->mainLoop(1.0f / 60);
    // One payment adds 1000 coins, taking 300 to 1300. This second frame would expose a repeat: a
    // report run twice would leave 2300.
    fl::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(fl::SettingsStore::getInstance()->getInt("key_coin_num"), 1300);
    EXPECT_EQ(events, (std::vector<std::string>{"update_player_coin", "buy_coin_success"}));
    // onMain starts as true and would stay so if no observer ran, so it counts only together with
    // the events check above.
    EXPECT_TRUE(onMain);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{std::string("doSdkToast ") + kToastText});
    fl::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(JniTest, TheStartHookLogsOnceInstallsTheTransportAndCreatesTheOneGame) {
    fl::setLogLevel(fl::LogLevel::Debug);
    JniTransport::setJavaVM(nullptr);  // as in a shell with its own JNI_OnLoad
    fuselark_main(g_env, nullptr);
    ASSERT_EQ(_log.size(), 1u);
    EXPECT_EQ(_log[0].level, fl::LogLevel::Debug);
    EXPECT_EQ(_log[0].text, "main: creating the application");
    fl::Application* app = fl::Application::getInstance();
    EXPECT_NE(dynamic_cast<GameApp*>(app), nullptr);
    EXPECT_EQ(JniTransport::getJavaVM(), g_vm);
    PluginTransport* transport = PluginUtil::getTransport();
    ASSERT_NE(dynamic_cast<JniTransport*>(transport), nullptr);

    PluginUtil::init();  // what the game's launch does
    setStaticInt("points", 77);
    EXPECT_EQ(PluginUtil::getPoint(), 77);

    _log.clear();
    // A second start must change nothing: no log line, and the same application and transport
    // pointers as after the first.
    fuselark_main(g_env, nullptr);
    EXPECT_TRUE(_log.empty());
    EXPECT_EQ(fl::Application::getInstance(), app);
    EXPECT_EQ(PluginUtil::getTransport(), transport);
    takeCalls();
}

// --- text conversion -----------------------------------------------------------------

TEST(JniText, Utf16BecomesUtf8WithLoneSurrogatesReplaced) {
    struct Case {
        std::vector<jchar> utf16;
        std::string utf8;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    // D83D DE00 is a pair: 0x3D shifted left by 10, plus 0x200, plus 0x10000 gives U+1F600, four
    // bytes in UTF-8. A low surrogate before a high one is no pair and gives two U+FFFD. The last
    // case sits on the length limits: 7F takes one byte, 80 and 7FF two, 800 and FFFF three.
    const Case cases[] = {
        {{0x91D1, 0x5E01}, "金币"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {{0x41, 0, 0x42}, std::string("A\0B", 3)},
        {{0xD83D}, fffd},              // high surrogate at the end
        {{0xD83D, 0x41}, fffd + "A"},  // high surrogate before a letter
        {{0xDE00, 0xD83D}, fffd + fffd},
        {{0x7F, 0x80, 0x7FF, 0x800, 0xFFFF}, "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf16ToUtf8(c.utf16.data(), c.utf16.size()), c.utf8);
    }
}

}  // namespace
