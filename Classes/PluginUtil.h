#pragma once
// The native end of the bridge to the platform side (payments, advertising,
// a point balance, sharing, analytics, toasts). Main thread only.

#include <memory>
#include <string>

class PluginTransport;

// A fixed underlying type: the phone side may hand over any number.
enum MethodType : int {
    kMethodPay = 4,          // "doSdkPay"
    kMethodToast = 5,        // "doSdkToast"
    kMethodPayConfirm = 6,   // "doSdkPayConfirm"
    kMethodAnalyze = 7,      // "doSdkAnalyze"
    kMethodShare = 8,        // "doSdkShare"
    kMethodShowSpotAds = 9,  // "doSdkShowSpotAds"
};

enum AnalyzeType { kAnalyzeLevelStart = 1, kAnalyzeLevelLost = 2, kAnalyzeLevelWon = 3 };

class PluginUtil {
public:
    /// The bridge class the phone's side implements.
    static constexpr const char* kBridgeClass = "com/orvane/fuselark/jni/JniBrige";

    /// The transport `init` will use (null: no platform side at all).
    static void setTransport(std::unique_ptr<PluginTransport> transport);
    static PluginTransport* getTransport();
    /// Fetches the bridge object once for the whole run.
    static void init();
    static bool hasBridge();
    /// The player's point balance, or -1 without a bridge or without the method.
    static int getPoint();
    static void invoke(MethodType type, std::string text);
    /// The bridge method name of `type` ("" outside the table).
    static const char* methodName(MethodType type);

    /// What a successful coin purchase does, on the main thread: 1000 coins,
    /// "update_player_coin" then "buy_coin_success", and a toast.
    static void onPaymentSucceeded();
    /// Thread-safe: hands `onPaymentSucceeded` to the main thread's next frame.
    static void deliverPaymentFromAnyThread();

    /// Drops the transport and the bridge (tests).
    static void reset();
};
