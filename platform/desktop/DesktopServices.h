#pragma once
// The desktop's stand-in for the phone's platform side: toasts drawn on
// screen and logged, a purchase dialog that completes through the same
// payment path as the phone's callback, a point balance in the stored
// settings, sharing and advertisements logged, analytics appended as JSON
// lines to a file in the writable folder.

#include <string>

#include "PluginTransport.h"

class DesktopServices : public PluginTransport {
public:
    /// Stored-settings key of the desktop's point balance.
    static constexpr const char* kPointsKey = "desktop_point_balance";
    /// File in the writable folder that analytics lines are appended to.
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    /// How long a toast stays on screen.
    static constexpr float kToastSeconds = 2.0f;

    bool fetchBridge() override { return true; }
    bool hasMethod(const std::string& name, const std::string& signature) override;
    int callIntMethod(const std::string& name) override;
    void callStringMethod(const std::string& name, const std::string& text) override;

    /// Shows `text` over the running scene for two seconds (and logs it).
    static void showToast(const std::string& text);
};
