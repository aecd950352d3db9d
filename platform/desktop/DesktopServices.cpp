/*
 * Answers the game's platform calls on a desktop, choosing the action by method name. Text calls
 * become a toast in the running scene, a purchase dialog, a line in the analytics file or a log
 * entry, and the one integer call reads the point balance from the stored settings. A confirmed
 * purchase is handed to PluginUtil and not credited here.
 */
#include "platform/desktop/DesktopServices.h"

#include <cstdio>

#include "PluginUtil.h"
#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/MessageBox.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/SettingsStore.h"

namespace {

constexpr int kToastTag = 0x7057;  // one toast at a time: a new one replaces the old
constexpr int kToastZ = 1 << 30;

struct Method {
    const char* name;
    const char* signature;
};
// hasMethod answers from this table, while the call methods compare names on their own, so a new
// method has to be added in both places.
constexpr Method kMethods[] = {
    {"doSdkGetPoint", "()I"},
    {"doSdkPay", "(Ljava/lang/String;)V"},
    {"doSdkToast", "(Ljava/lang/String;)V"},
    {"doSdkPayConfirm", "(Ljava/lang/String;)V"},
    {"doSdkAnalyze", "(Ljava/lang/String;)V"},
    {"doSdkShare", "(Ljava/lang/String;)V"},
    {"doSdkShowSpotAds", "(Ljava/lang/String;)V"},
};

void confirmPurchase() {
    int choice = fl::showMessageBox("购买金币", "购买 1000 金币？", {"购买", "取消"}, 1);
    // Only the first button, index 0, buys; every other result counts as a cancellation.
    if (choice == 0) {
        fl::logInfo("purchase confirmed");
        PluginUtil::deliverPaymentFromAnyThread();
    } else {
        fl::logInfo("purchase cancelled");
    }
}

void appendAnalytics(const std::string& line) {
    std::string path = fl::FileUtils::getInstance()->getWritablePath() + DesktopServices::kAnalyticsFile;
    // Append mode creates the file if needed and keeps earlier lines; binary mode keeps "\n" as a
    // single byte on every platform. If opening fails, the line is dropped with a warning.
    FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        fl::logWarn("cannot append analytics to %s", path.c_str());
        return;
    }
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
}

}  // namespace

bool DesktopServices::hasMethod(const std::string& name, const std::string& signature) {
    for (const Method& m : kMethods) {
        if (name == m.name && signature == m.signature) return true;
    }
    return false;
}

int DesktopServices::callIntMethod(const std::string& name) {
    // The balance is 0 until a value is stored under the key.
    if (name == "doSdkGetPoint") return fl::SettingsStore::getInstance()->getInt(kPointsKey, 0);
    return 0;
}

void DesktopServices::callStringMethod(const std::string& name, const std::string& text) {
    if (name == "doSdkToast") {
        showToast(text);
    } else if (name == "doSdkPay" || name == "doSdkPayConfirm") {
        confirmPurchase();
    } else if (name == "doSdkAnalyze") {
        appendAnalytics(text);
    } else if (name == "doSdkShare") {
        fl::logInfo("share: %s", text.c_str());
    } else if (name == "doSdkShowSpotAds") {
        fl::logInfo("advertisement shown");
    }
}

void DesktopServices::showToast(const std::string& text) {
    // Logged first, so the text is recorded even when there is no scene or the label cannot be
    // made.
    fl::logInfo("toast: %s", text.c_str());
    fl::Director* director = fl::Director::getInstance();
    fl::Scene* scene = director->getRunningScene();
    if (!scene) return;
    // Removed before the new label is made, so the old toast disappears even if that fails.
    scene->removeChildByTag(kToastTag);
    fl::Label* label = fl::Label::createWithBMFont("font/toast.fnt", text, fl::TextAlignment::Center);
    if (!label) return;
    fl::Size win = director->getWinSize();
    fl::Size size = label->getContentSize();
    // The box leaves 24 units at each side and 12 above and below. A 200 by 30 label gets a 248 by
    // 54 box and sits at its centre, (124, 27).
    fl::ColorLayer* box =
        fl::ColorLayer::create(fl::Color4B(20, 20, 30, 200), size.width + 48, size.height + 24);
    box->setAnchorAffectsPosition(true);
    box->setAnchorPoint(fl::Vec2(0.5f, 0.5f));
    box->setPosition(fl::Vec2(win.width / 2, win.height * 0.2f));
    label->setAnchorPoint(fl::Vec2(0.5f, 0.5f));
    label->setPosition(fl::Vec2((size.width + 48) / 2, (size.height + 24) / 2));
    box->addChild(label);
    // With kToastSeconds at 2 the box waits 1.7 seconds, fades for 0.3 and then removes itself, so
    // nothing else has to track it.
    box->runAction(fl::Sequence::create(
        {fl::DelayTime::create(kToastSeconds - 0.3f), fl::FadeOut::create(0.3f), fl::RemoveSelf::create()}));
    scene->addChild(box, kToastZ, kToastTag);
}
