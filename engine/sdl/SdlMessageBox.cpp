/*
 * Installs a handler that shows SDL's dialog and returns the index of the chosen button, or -1
 * when no dialog was shown.
 */
#include "engine/sdl/SdlMessageBox.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/MessageBox.h"

namespace fl {
namespace {

// SDL has no current driver before video is initialised, so the variable it would choose by is
// read instead. With neither set, a display is assumed.
bool displayless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) driver = SDL_getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

void installSdlMessageBox(SDL_Window* parent) {
    // The handler keeps the parent pointer, so the window has to exist whenever a box is shown.
    setMessageBoxHandler([parent](const std::string& title, const std::string& text,
                                  const std::vector<std::string>& buttons, int defaultButton) {
        if (displayless()) return -1;
        std::vector<SDL_MessageBoxButtonData> data(buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            // The index serves as the id, so the answer needs no translation. The text is
            // borrowed, which holds because SDL_ShowMessageBox() blocks until the dialog closes.
            data[i].buttonid = static_cast<int>(i);
            data[i].text = buttons[i].c_str();
            data[i].flags = static_cast<int>(i) == defaultButton ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                                                                       SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT
                                                                 : 0;
        }
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        box.window = parent;
        box.title = title.c_str();
        box.message = text.c_str();
        box.numbuttons = static_cast<int>(data.size());
        box.buttons = data.data();
        int chosen = -1;
        if (SDL_ShowMessageBox(&box, &chosen) != 0) {
            logWarn("message box failed: %s", SDL_GetError());
            return -1;
        }
        return chosen < 0 ? defaultButton : chosen;  // closed without a choice
    });
}

}  // namespace fl
