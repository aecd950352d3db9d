#pragma once
// A node of menu items that react to one finger: pressing an enabled,
// visible item shows it pressed, the press follows the finger across items,
// lifting the finger over an item activates it, a cancel activates nothing.

#include <vector>

#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Node.h"

namespace fl {

class EventListenerTouchOneByOne;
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

protected:
    State _state = State::Waiting;
    RefPtr<MenuItem> _selected;  // held: a callback may remove it from the menu
    bool _enabled = true;

private:
    EventListenerTouchOneByOne* _listener = nullptr;
};

}  // namespace fl
