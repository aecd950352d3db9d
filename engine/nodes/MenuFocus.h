#pragma once
// Keyboard and controller focus over the running scene's menus, one for the
// whole program (the director owns it).
//
// A menu opts in with Menu::setFocusable; opted-in menus that share a focus
// scope are navigated as one screen. The top-most opted-in menu (in drawing
// order) that has an item able to take focus picks the scope that hears the
// keys. An item takes focus when it and its menu are enabled and visible and
// some of it lies inside the window. Arrows move a visible frame between the
// scope's items in reading order (rows from the top, left to right in a row);
// Enter or Space presses the focused item through its menu, exactly as a
// lifted finger would; Escape, Backspace or the phone's back key run the
// scope's back callback. The first navigation key only shows the focus; a
// touch hides it again.
//
// navigate(), activate() and back() are the same steps for callers that are
// not keys (controller buttons). Everything is ignored while the event
// dispatcher is switched off, so a screen change that holds every touch holds
// the keys and the controller too.

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/events/KeyCode.h"

namespace fl {

class KeyboardListener;
class SingleTouchListener;
class Menu;
class MenuItem;
class Node;

class MenuFocus {
public:
    enum class Direction { Up, Down, Left, Right };
    /// Tag of the frame drawn as a child of the focused item.
    static constexpr int kFrameTag = 0x7f0c05;

    MenuFocus();
    ~MenuFocus();
    MenuFocus(const MenuFocus&) = delete;
    MenuFocus& operator=(const MenuFocus&) = delete;

    /// Left and right step back and forth through the reading order (wrapping);
    /// up and down go to the nearest item above or below, or step back or forth
    /// when there is none. The first call after the focus was hidden only shows
    /// it. False when no item can take focus or the dispatcher is off.
    bool navigate(Direction direction);
    /// Presses the focused item (the initial one when the focus is hidden).
    /// False when nothing was pressed: no item, the dispatcher is off, or its
    /// menu refuses (a finger holds it, or an exclusive menu is held).
    bool activate();
    /// Runs the active scope's back callback; false when it has none.
    bool back();
    /// Arrows, Enter, Space, Escape, Backspace and Back; true when the key was used.
    bool handleKey(KeyCode key);

    /// The item that has the focus now, or null (brought up to date first).
    MenuItem* getFocusedItem();
    /// The scope's items in reading order (brought up to date first).
    std::vector<MenuItem*> getFocusOrder();
    bool isFocusShown() const { return _shown; }
    /// Hides the frame; the focus stays where it is.
    void hideFocus();

    /// Keeps the frame on the focused item; the director calls it every
    /// frame, paused or not.
    void update();
    /// Forgets every menu and drops every hold (the director's teardown).
    void clear();

    // Called by menus that opt in, while they are in the running scene.
    void addMenu(Menu* menu);
    void removeMenu(Menu* menu);

private:
    struct Candidate;
    void refresh();
    bool dispatcherOn() const;
    void ensureListeners();
    void placeFrame();
    void setFocus(MenuItem* item);

    std::vector<Menu*> _menus;             // onEnter order; every one is running
    std::vector<RefPtr<MenuItem>> _items;  // the active scope's, as collected
    std::vector<MenuItem*> _order;         // the same items in reading order
    std::vector<Menu*> _scopeMenus;        // the active scope's, top-most first
    RefPtr<MenuItem> _focused;
    RefPtr<Node> _frame;
    const Node* _scope = nullptr;  // compared only, never followed
    bool _shown = false;
    bool _moved = false;  // the player moved the focus since its scope came up
    KeyboardListener* _keys = nullptr;
    SingleTouchListener* _touches = nullptr;
};

}  // namespace fl
