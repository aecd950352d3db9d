#pragma once
// A menu whose items are held down one at a time across every PerfectMenu of
// the program: while one of them tracks a finger over an item, a second
// finger on any other PerfectMenu is refused. The front end's buttons use it
// so that two buttons can never start two screen changes at once.

#include <cstdarg>
#include <vector>

#include "engine/nodes/Menu.h"

class PerfectMenu : public fl::Menu {
public:
    /// True while some PerfectMenu tracks a finger that is over one of its items.
    static bool isTouched;

    static PerfectMenu* create();
    /// The listed items, ended by a null item.
    static PerfectMenu* create(fl::MenuItem* item, ...);
    static PerfectMenu* createWithItem(fl::MenuItem* item);
    static PerfectMenu* createWithArray(const std::vector<fl::MenuItem*>& items);
    /// `item`, then the further items of `args` up to a null item.
    static PerfectMenu* createWithItems(fl::MenuItem* item, va_list args);
    ~PerfectMenu() override;

    bool onTouchBegan(fl::Touch* touch) override;
    void onTouchMoved(fl::Touch* touch) override;
    void onTouchEnded(fl::Touch* touch) override;
    void onTouchCancelled(fl::Touch* touch) override;
    /// A menu removed while its finger is on an item gives the flag back, so
    /// one removed button can never lock every other.
    void onExit() override;
    /// A key or controller press obeys the same rule: refused while any
    /// PerfectMenu holds a finger on one of its items.
    bool activateWithKey(fl::MenuItem* item) override;
};
