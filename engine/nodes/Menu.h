#pragma once
// A node of menu items that react to one finger: pressing an enabled,
// visible item shows it pressed, the press follows the finger across items,
// lifting the finger over an item activates it, a cancel activates nothing.

#include <functional>
#include <vector>

#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Node.h"

namespace fl {

class SingleTouchListener;
class Touch;

class Menu : public Node {
public:
    enum class State { Waiting, Tracking };

    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);
    bool init() override;
    virtual bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    void addChild(Node* child, int localZOrder, int tag) override;
    using Node::addChild;
    void onEnter() override;
    void onExit() override;

    /// A disabled menu takes no touches.
    void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }
    State getState() const { return _state; }
    MenuItem* getSelectedItem() const { return _selected.get(); }

    // The four handlers its touch listener calls.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    /// The enabled, visible item under `touch`, or null.
    MenuItem* getItemForTouch(Touch* touch) const;

    // --- keyboard and controller focus (see MenuFocus) -----------------------
    /// An opted-in menu hears the navigation keys while it is the top-most one.
    void setFocusable(bool on);
    bool isFocusable() const { return _focusable; }
    /// Menus with the same scope (an ancestor of theirs) are navigated as one
    /// screen; null, the default, is the menu on its own.
    void setFocusScope(const Node* scope) { _focusScope = scope; }
    const Node* getFocusScope() const { return _focusScope ? _focusScope : this; }
    /// The item that takes the focus when the scope comes up; when absent (or
    /// unable to take focus) the first item in reading order that does not
    /// refuse a first focus.
    void setInitialFocusItem(MenuItem* item) { _initialFocus = RefPtr<MenuItem>(item); }
    MenuItem* getInitialFocusItem() const { return _initialFocus.get(); }
    /// What Escape, Backspace or the controller's back button do while this
    /// menu's scope has the keys.
    void setBackCallback(std::function<void()> fn) { _backCallback = std::move(fn); }
    const std::function<void()>& getBackCallback() const { return _backCallback; }
    /// Presses `item`, one of this menu's, for a key or a controller button:
    /// the item shows pressed, then released, and activates, as a finger lifted
    /// over it would. Refused (false) while a finger is held on the menu, or
    /// when the menu or the item is disabled or hidden.
    virtual bool activateWithKey(MenuItem* item);

protected:
    State _state = State::Waiting;
    RefPtr<MenuItem> _selected;  // held: a callback may remove it from the menu
    bool _enabled = true;

private:
    bool _focusable = false;
    const Node* _focusScope = nullptr;
    RefPtr<MenuItem> _initialFocus;
    std::function<void()> _backCallback;
    SingleTouchListener* _listener = nullptr;
};

}  // namespace fl
