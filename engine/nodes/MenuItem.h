#pragma once
// Menu items: nodes a Menu can press and activate.

#include <functional>
#include <vector>

#include "engine/nodes/Node.h"

namespace fl {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;

    static MenuItem* create(Callback callback = nullptr);
    bool init(Callback callback);

    /// Runs the callback (only when enabled).
    virtual void activate();
    /// The finger is on it: show the pressed state.
    virtual void selected();
    /// The finger left or lifted: show the normal state.
    virtual void unselected();
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool on);
    bool isEnabled() const { return _enabled; }
    void setCallback(Callback callback) { _callback = std::move(callback); }
    /// The area that takes touches, in the parent's (the menu's) space.
    virtual Rect rect() const;
    /// An item that refuses the first focus is never where the keyboard focus
    /// starts on its screen (a dialog's destructive choice, say).
    void setFirstFocusRefused(bool on) { _firstFocusRefused = on; }
    bool isFirstFocusRefused() const { return _firstFocusRefused; }

protected:
    Callback _callback;
    bool _firstFocusRefused = false;
    bool _selected = false;
    bool _enabled = true;
};

/// An item shown by up to three pictures: normal, pressed and disabled (the
/// normal one stands in for a missing one). Its size is the normal picture's.
class SpriteMenuItem : public MenuItem {
public:
    static SpriteMenuItem* create(Node* normal, Node* pressed, Node* disabled = nullptr,
                                  Callback callback = nullptr);
    bool init(Node* normal, Node* pressed, Node* disabled, Callback callback);

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

    void setNormalImage(Node* image);
    void setPressedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal; }
    Node* getPressedImage() const { return _pressed; }
    Node* getDisabledImage() const { return _disabled; }

private:
    void replaceImage(Node** slot, Node* image, int tag);
    void updateImages();
    Node* _normal = nullptr;
    Node* _pressed = nullptr;
    Node* _disabled = nullptr;
};

/// Cycles through its sub-items on every activation; the callback runs after the change.
class ToggleMenuItem : public MenuItem {
public:
    static ToggleMenuItem* create(const std::vector<MenuItem*>& items, Callback callback = nullptr);
    bool init(const std::vector<MenuItem*>& items, Callback callback);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

    /// The shown sub-item; out-of-range indices are ignored.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return _index; }
    MenuItem* getSelectedItem() const;
    void addSubItem(MenuItem* item);
    size_t getSubItemCount() const { return _items.size(); }

private:
    std::vector<RefPtr<MenuItem>> _items;
    unsigned _index = 0;
};

}  // namespace fl
