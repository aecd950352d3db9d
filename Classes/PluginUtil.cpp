/*
 * Forwards game requests to the platform side through a replaceable transport and brings purchase
 * results back. A transport must be set before init, which records whether the bridge was found;
 * the calls that use the transport check that flag first. The purchase path runs the other way,
 * from any thread to the main thread, then into the coin store, the notifications and a toast.
 */
#include "PluginUtil.h"

#include "GameEvents.h"
#include "PluginTransport.h"
#include "Util.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/storage/SettingsStore.h"

namespace {

std::unique_ptr<PluginTransport>& transport() {
    static std::unique_ptr<PluginTransport> t;
    return t;
}
bool g_hasBridge = false;

constexpr const char* kStringSignature = "(Ljava/lang/String;)V";

}  // namespace

void PluginUtil::setTransport(std::unique_ptr<PluginTransport> t) {
    transport() = std::move(t);
    // A new transport counts as having no bridge until init has fetched one from it.
    g_hasBridge = false;
}

PluginTransport* PluginUtil::getTransport() {
    return transport().get();
}

void PluginUtil::init() {
    g_hasBridge = transport() && transport()->fetchBridge();
}

bool PluginUtil::hasBridge() {
    return g_hasBridge;
}

void PluginUtil::reset() {
    transport().reset();
    g_hasBridge = false;
}

const char* PluginUtil::methodName(MethodType type) {
    switch (type) {
        case kMethodPay:
            return "doSdkPay";
        case kMethodToast:
            return "doSdkToast";
        case kMethodPayConfirm:
            return "doSdkPayConfirm";
        case kMethodAnalyze:
            return "doSdkAnalyze";
        case kMethodShare:
            return "doSdkShare";
        case kMethodShowSpotAds:
            return "doSdkShowSpotAds";
    }
    return "";
}

int PluginUtil::getPoint() {
    // The flag is true only while a transport is held, so passing this check also makes the calls
    // below free of a null transport.
    if (!g_hasBridge) return -1;
    if (!transport()->hasMethod("doSdkGetPoint", "()I")) {
        fl::logWarn("%s not found", "doSdkGetPoint");
        return -1;
    }
    return transport()->callIntMethod("doSdkGetPoint");
}

void PluginUtil::invoke(MethodType type, std::string text) {
    if (!g_hasBridge) {
        fl::logWarn("Plugin Object is NULL");
        return;
    }
    std::string name = methodName(type);
    if (!transport()->hasMethod(name, kStringSignature)) {
        fl::logWarn("%s not found", name.c_str());
        return;
    }
    transport()->callStringMethod(name, text);
}

void PluginUtil::onPaymentSucceeded() {
    fl::SettingsStore* store = fl::SettingsStore::getInstance();
    // The new total is stored before the events go out, so an observer that reads the store sees
    // it: 250 coins become 1250.
    store->setInt("key_coin_num", store->getInt("key_coin_num") + 1000);
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kUpdatePlayerCoin);
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kBuyCoinSuccess);
    Util::toast("金币兑换成功");
}

void PluginUtil::deliverPaymentFromAnyThread() {
    fl::Director::getInstance()->performInMainThread([] { onPaymentSucceeded(); });
}
