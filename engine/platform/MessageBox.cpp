/*
 * Puts a question to the installed handler and falls back to the default button, so the returned
 * index always fits the buttons shown.
 */
#include "engine/platform/MessageBox.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace fl {
namespace {
// A function-local static is built on first use, so a handler can be installed even during static
// initialisation.
MessageBoxHandler& handlerSlot() {
    static MessageBoxHandler handler;
    return handler;
}
}  // namespace

int showMessageBox(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                   int defaultButton) {
    std::vector<std::string> shown = buttons.empty() ? std::vector<std::string>{"OK"} : buttons;
    int last = static_cast<int>(shown.size()) - 1;
    // The list has at least one button here, so the bounds are in order: with two buttons, 5
    // becomes 1.
    defaultButton = std::clamp(defaultButton, 0, last);
    if (const MessageBoxHandler& handler = handlerSlot()) {
        int chosen = handler(title, text, shown, defaultButton);
        if (chosen >= 0 && chosen <= last) return chosen;
    }
    logInfo("message \"%s\": %s -> \"%s\" (no dialog shown)", title.c_str(), text.c_str(),
            shown[static_cast<size_t>(defaultButton)].c_str());
    return defaultButton;
}

void setMessageBoxHandler(MessageBoxHandler handler) {
    handlerSlot() = std::move(handler);
}

}  // namespace fl
