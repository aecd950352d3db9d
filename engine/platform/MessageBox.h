#pragma once
// A modal system message with buttons. The desktop shell installs a real
// dialog; headless, without a display, or when the dialog fails, the message
// is logged and the default button is the answer.

#include <functional>
#include <string>
#include <vector>

namespace fl {

/// Shows `text` with `buttons` (left to right; none means one "OK") and
/// returns the index of the button chosen. `defaultButton` is clamped into range.
int showMessageBox(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                   int defaultButton = 0);

/// Shows the dialog and returns the chosen index, or -1 when it could not be shown.
using MessageBoxHandler = std::function<int(const std::string& title, const std::string& text,
                                            const std::vector<std::string>& buttons, int defaultButton)>;
/// Replaces the dialog (an empty handler: log only).
void setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace fl
