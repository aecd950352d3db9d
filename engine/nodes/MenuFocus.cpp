/*
 * Gives menus a keyboard and controller focus with a visible frame. Registered menus sit in
 * _menus; refresh works out from them which scope has the keys, which items can be reached, their
 * order and which one has the focus. navigate, activate and back refresh first, so they act on the
 * current screen and not on the last one. The focus exists even while its frame is hidden: _shown
 * governs only the frame, and _moved records whether the player has chosen an item.
 */
#include "engine/nodes/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"

namespace fl {
namespace {

// Listeners ahead of every scene-graph one: the focus must hear a touch
// begin before a menu swallows it, and it never claims the touch.
constexpr int kListenerPriority = -1000;
constexpr float kFramePoints = 4;   // the frame's thickness on screen
constexpr float kMarginPoints = 6;  // its gap around the item
const Color4B kFrameColour(255, 214, 0, 255);
const Color4B kFrameShadow(40, 20, 0, 200);

Node* rootOf(Node* n) {
    while (n->getParent()) n = n->getParent();
    return n;
}

// An item with its window box measured once, so that sorting compares fixed values; `index` is its
// place in the collection and settles ties.
struct Placed {
    MenuItem* item;
    Rect box;  // in the window
    size_t index;
};

float midX(const Rect& r) {
    return r.origin.x + r.size.width / 2;
}
float midY(const Rect& r) {
    return r.origin.y + r.size.height / 2;
}
float top(const Rect& r) {
    return r.origin.y + r.size.height;
}

// Rows from the top: an item joins the row whose first item's height spans
// its centre; within a row, left to right. Ties keep the collection order.
std::vector<MenuItem*> readingOrder(std::vector<Placed> placed) {
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (top(a.box) != top(b.box)) return top(a.box) > top(b.box);
        return a.index < b.index;
    });
    std::vector<std::vector<Placed>> rows;
    for (const Placed& p : placed) {
        bool joined = false;
        for (auto& row : rows) {
            // A row is judged by its first, highest item and does not grow as others join. If that
            // item spans y 60 to 100, one centred at 70 joins it and one centred at 50 looks
            // further or opens a row.
            const Rect& first = row.front().box;
            float y = midY(p.box);
            if (y >= first.origin.y && y <= top(first)) {
                row.push_back(p);
                joined = true;
                break;
            }
        }
        if (!joined) rows.push_back({p});
    }
    std::vector<MenuItem*> out;
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(), [](const Placed& a, const Placed& b) {
            if (a.box.origin.x != b.box.origin.x) return a.box.origin.x < b.box.origin.x;
            return a.index < b.index;
        });
        for (const Placed& p : row) out.push_back(p.item);
    }
    return out;
}

Rect windowBox(const Node* n) {
    return n->getNodeToWorldTransform().apply(Rect(Vec2(), n->getContentSize()));
}

bool takesFocus(MenuItem* item, const Rect& window) {
    if (!item->isVisible() || !item->isEnabled()) return false;
    Rect box = windowBox(item);
    // An item scaled down to nothing cannot take focus until it has some size on screen.
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    return box.intersectsRect(window);
}

}  // namespace

// Plain pointers, good only within one refresh; what must outlive it is copied into the members.
struct MenuFocus::Candidate {
    Menu* menu;
    std::vector<MenuItem*> items;
};

MenuFocus::MenuFocus() = default;

MenuFocus::~MenuFocus() {
    clear();
}

void MenuFocus::clear() {
    if (_frame) _frame->removeFromParent();
    _frame = RefPtr<Node>();
    _focused = RefPtr<MenuItem>();
    _items.clear();
    _order.clear();
    _scopeMenus.clear();
    _menus.clear();
    _scope = nullptr;
    _shown = false;
    if (_keys) _keys->release();
    if (_touches) _touches->release();
    _keys = nullptr;
    _touches = nullptr;
}

void MenuFocus::addMenu(Menu* menu) {
    // Both onEnter and setFocusable add menus, so a repeated add has to be harmless.
    if (!menu || std::find(_menus.begin(), _menus.end(), menu) != _menus.end()) return;
    _menus.push_back(menu);
    ensureListeners();
}

void MenuFocus::removeMenu(Menu* menu) {
    _menus.erase(std::remove(_menus.begin(), _menus.end(), menu), _menus.end());
    // Both lists hold plain pointers, and a menu's destructor calls this, so it must leave neither
    // with a dangling entry.
    _scopeMenus.erase(std::remove(_scopeMenus.begin(), _scopeMenus.end(), menu), _scopeMenus.end());
}

// Creates the two listeners once and registers whichever is not registered. update calls it
// repeatedly, so listeners that have lost their registration get it back.
void MenuFocus::ensureListeners() {
    Director* director = Director::peekInstance();
    if (!director) return;
    EventDispatcher* events = director->getEventDispatcher();
    if (!_keys) {
        _keys = KeyboardListener::create();
        _keys->retain();
        _keys->onKeyPressed = [this](KeyCode key) { handleKey(key); };
    }
    if (!_touches) {
        _touches = SingleTouchListener::create();
        _touches->retain();
        _touches->onTouchBegan = [this](Touch*) {
            // A touch hides the frame, since the player has switched to the finger; returning
            // false passes the touch on to the menus.
            hideFocus();
            return false;
        };
    }
    if (!_keys->isRegistered()) events->addListenerWithFixedPriority(_keys, kListenerPriority);
    if (!_touches->isRegistered()) events->addListenerWithFixedPriority(_touches, kListenerPriority);
}

bool MenuFocus::dispatcherOn() const {
    Director* director = Director::peekInstance();
    return director && director->getEventDispatcher()->isEnabled();
}

// Rebuilds the focus state in steps: usable menus, winning scope, its menus and items, reading
// order, then the focused item. The members still hold the previous result until each is replaced,
// and that comparison decides whether order and focus are kept.
void MenuFocus::refresh() {
    Director* director = Director::peekInstance();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    Size win = director ? director->getWinSize() : Size();
    Rect window(Vec2(), win);

    std::vector<Candidate> candidates;
    for (Menu* m : _menus) {
        if (!scene || !m->isRunning() || !m->isEnabled() || !m->isVisibleInTree()) continue;
        if (rootOf(m) != scene) continue;
        Candidate c{m, {}};
        for (Node* child : m->getChildren()) {
            auto* item = dynamic_cast<MenuItem*>(child);
            if (item && takesFocus(item, window)) c.items.push_back(item);
        }
        // A menu without reachable items is still a candidate, because its back callback may be
        // wanted.
        candidates.push_back(std::move(c));
    }

    // The top-most candidate with an item picks the scope; with none, the top-most.
    const Node* scope = nullptr;
    // Position in the scene's draw order; a higher number is drawn later and so lies on top. A
    // lone candidate keeps 0, which spares the walk through the scene.
    std::vector<size_t> drawIndex(candidates.size(), 0);
    bool oneScope = std::all_of(candidates.begin(), candidates.end(), [&](const Candidate& c) {
        return c.menu->getFocusScope() == candidates.front().menu->getFocusScope();
    });
    if (!candidates.empty()) {
        if (!oneScope || candidates.size() > 1) {
            size_t i = 0;
            std::vector<std::pair<const Node*, size_t>> seen;
            scene->visitInDrawOrder([&](Node* n) { seen.emplace_back(n, i++); });
            for (size_t c = 0; c < candidates.size(); ++c) {
                for (const auto& s : seen) {
                    if (s.first == candidates[c].menu) drawIndex[c] = s.second;
                }
            }
        }
        // `best` counts only menus with items, `bestAny` all of them. With a menu with items at
        // draw index 10 and an empty one at 20, best is the first and wins; bestAny matters only
        // when no menu has items.
        long best = -1, bestAny = -1;
        for (size_t c = 0; c < candidates.size(); ++c) {
            if (bestAny < 0 || drawIndex[c] > drawIndex[static_cast<size_t>(bestAny)])
                bestAny = static_cast<long>(c);
            if (!candidates[c].items.empty() &&
                (best < 0 || drawIndex[c] > drawIndex[static_cast<size_t>(best)]))
                best = static_cast<long>(c);
        }
        if (best < 0) best = bestAny;
        scope = candidates[static_cast<size_t>(best)].menu->getFocusScope();
    }

    // The scope's menus, top-most first, and their items in collection order.
    std::vector<size_t> inScope;
    for (size_t c = 0; c < candidates.size(); ++c) {
        if (candidates[c].menu->getFocusScope() == scope) inScope.push_back(c);
    }
    std::stable_sort(inScope.begin(), inScope.end(),
                     [&](size_t a, size_t b) { return drawIndex[a] > drawIndex[b]; });
    // Top-most first, because both the initial focus and the back callback take the first menu
    // that offers one.
    _scopeMenus.clear();
    std::vector<MenuItem*> items;
    for (size_t c : inScope) _scopeMenus.push_back(candidates[c].menu);
    // Items are gathered in the order their menus were registered, not in draw order, so a mere
    // change of draw order does not look like a new set of items.
    for (size_t c = 0; c < candidates.size(); ++c) {
        if (candidates[c].menu->getFocusScope() != scope) continue;
        items.insert(items.end(), candidates[c].items.begin(), candidates[c].items.end());
    }

    bool sameItems = items.size() == _items.size() && scope == _scope;
    // _items holds references, so a new item cannot have the address of a removed one and pass for
    // it.
    for (size_t i = 0; sameItems && i < items.size(); ++i) sameItems = items[i] == _items[i].get();
    if (!sameItems) {
        // The order is taken once for a set of items, so items that bob up and
        // down keep their places while the player steps through them.
        std::vector<Placed> placed;
        for (size_t i = 0; i < items.size(); ++i) placed.push_back({items[i], windowBox(items[i]), i});
        _order = readingOrder(placed);
        _items.clear();
        for (MenuItem* item : items) _items.emplace_back(item);
    }
    if (scope != _scope) {
        _scope = scope;
        // A new scope starts without a focus or a player's choice, so its own initial item is
        // looked for below.
        _moved = false;
        setFocus(nullptr);
    }

    // Until the player moves it, the focus goes where the scope wants it as
    // soon as that item can take it (buttons that grow in arrive late).
    bool focusedStays = _focused && std::find(_order.begin(), _order.end(), _focused.get()) != _order.end();
    if (!focusedStays) _moved = false;  // its screen has gone: the next one starts afresh
    if (!focusedStays || (!_moved && !sameItems)) {
        MenuItem* first = nullptr;
        for (Menu* m : _scopeMenus) {
            MenuItem* wanted = m->getInitialFocusItem();
            // A wanted item that is absent from the order, for instance still without size, is
            // passed over; the search runs again when the set of items changes.
            if (wanted && std::find(_order.begin(), _order.end(), wanted) != _order.end()) {
                first = wanted;
                break;
            }
        }
        for (size_t i = 0; !first && i < _order.size(); ++i) {
            if (!_order[i]->isFirstFocusRefused()) first = _order[i];
        }
        // When every item refuses a first focus, the first in reading order takes it anyway, so a
        // non-empty order always has a focused item. navigate relies on that.
        if (!first && !_order.empty()) first = _order.front();
        setFocus(first);
    }
    // Runs even when the focus has not changed, because the item's scale or size may have.
    placeFrame();
}

void MenuFocus::setFocus(MenuItem* item) {
    if (item == _focused.get()) return;
    _focused = RefPtr<MenuItem>(item);
    if (item) {
        Rect box = windowBox(item);
        logDebug("menu focus: the item at %.0f, %.0f", static_cast<double>(midX(box)),
                 static_cast<double>(midY(box)));
    }
    placeFrame();
}

void MenuFocus::placeFrame() {
    MenuItem* item = _focused.get();
    // With the frame hidden or nothing focused, it is only detached; the node and its bars are
    // kept for the next time.
    if (!_shown || !item) {
        if (_frame && _frame->getParent()) _frame->removeFromParent();
        return;
    }
    if (!_frame) {
        _frame = RefPtr<Node>(Node::create());
        _frame->setTag(kFrameTag);
    }
    // The frame is a child of the item and so moves with it; a change of focus moves the same node
    // to another parent.
    if (_frame->getParent() != item) {
        if (_frame->getParent()) _frame->removeFromParent();
        item->addChild(_frame.get(), 1000, kFrameTag);
    }
    // The frame keeps its thickness on screen whatever the item's scale.
    AffineTransform t = item->getNodeToWorldTransform();
    // The root of the determinant's size is the mean scale. At scale 2 the determinant is 4, so
    // the line is 4 / 2 = 2 units in the item's space and again 4 on screen.
    float scale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    // A flattened item would otherwise cause a division by zero below.
    if (scale <= 0) scale = 1;
    float line = kFramePoints / scale, gap = kMarginPoints / scale;
    Size s = item->getContentSize();
    float w = s.width + 2 * gap, h = s.height + 2 * gap;
    Size shape(w, h);
    // The bars are rebuilt only when the outer size differs. That size includes the gap, which
    // depends on the scale, so a change of scale is caught as well.
    if (_frame->getChildrenCount() == 0 || _frame->getContentSize().width != w ||
        _frame->getContentSize().height != h) {
        _frame->removeAllChildren();
        _frame->setContentSize(shape);
        auto bar = [this](const Color4B& c, float x, float y, float bw, float bh) {
            ColorLayer* l = ColorLayer::create(c, bw, bh);
            l->setPosition(Vec2(x, y));
            _frame->addChild(l);
        };
        // The shadow is laid first, then the colour over it. For an item of 100 x 40 at scale 1
        // the frame is 112 x 52 from -6, with colour bars 4 thick; the shadow bars grow by 2 on
        // each side to 8, leaving a dark rim.
        float o = -gap, shade = line / 2;
        for (int pass = 0; pass < 2; ++pass) {
            const Color4B& c = pass == 0 ? kFrameShadow : kFrameColour;
            float grow = pass == 0 ? shade : 0;
            // In order: bottom, top, left and right bar.
            bar(c, o - grow, o - grow, w + 2 * grow, line + 2 * grow);
            bar(c, o - grow, o + h - line - grow, w + 2 * grow, line + 2 * grow);
            bar(c, o - grow, o - grow, line + 2 * grow, h + 2 * grow);
            bar(c, o + w - line - grow, o - grow, line + 2 * grow, h + 2 * grow);
        }
    }
}

bool MenuFocus::navigate(Direction direction) {
    if (!dispatcherOn()) return false;
    refresh();
    if (_order.empty() || !_focused) return false;
    // The first arrow only reveals where the focus is; it does not move it.
    if (!_shown) {
        _shown = true;
        placeFrame();
        return true;
    }
    // Found without fail, since refresh leaves the focus on a member of _order whenever that is
    // not empty.
    auto at = std::find(_order.begin(), _order.end(), _focused.get());
    size_t i = static_cast<size_t>(at - _order.begin());
    size_t n = _order.size();
    // Both wrap round. Adding n before subtracting keeps the unsigned value from going below zero:
    // with n = 3 and i = 0, previous is 2 and next is 1.
    size_t next = (i + 1) % n, previous = (i + n - 1) % n;
    MenuItem* target = nullptr;
    if (direction == Direction::Up || direction == Direction::Down) {
        // The nearest item whose centre lies clearly above (below): the
        // vertical gap counts, the sideways offset counts twice.
        Rect from = windowBox(_focused.get());
        float best = 0;
        for (MenuItem* item : _order) {
            if (item == _focused.get()) continue;
            Rect box = windowBox(item);
            float dy = midY(box) - midY(from);
            if (direction == Direction::Down) dy = -dy;
            // Centres less than or exactly a quarter of the focused item's height away count as
            // the same row, so small vertical offsets are ignored.
            if (dy <= from.size.height / 4) continue;
            // An item 50 away and 10 to the side costs 70, so one 60 away and straight in line, at
            // 60, is preferred.
            float cost = dy + 2 * std::fabs(midX(box) - midX(from));
            if (!target || cost < best) {
                target = item;
                best = cost;
            }
        }
        // Nothing that way: a step through the reading order, so every arrow
        // reaches every item.
        if (!target) target = _order[direction == Direction::Up ? previous : next];
    } else {
        target = _order[direction == Direction::Right ? next : previous];
    }
    setFocus(target);
    // From now on refresh leaves the focus alone when items appear, as long as the focused item
    // stays in the order.
    _moved = true;
    return true;
}

bool MenuFocus::activate() {
    if (!dispatcherOn()) return false;
    refresh();
    // Activation runs a callback that may change the focus or remove the item, so a reference of
    // its own is held.
    RefPtr<MenuItem> item = _focused;
    if (!item) return false;
    // Unlike an arrow, this key acts at once even if the frame was hidden, and the frame appears
    // even if the menu then refuses the press.
    _shown = true;
    placeFrame();
    auto* menu = dynamic_cast<Menu*>(item->getParent());
    return menu && menu->activateWithKey(item.get());
}

bool MenuFocus::back() {
    if (!dispatcherOn()) return false;
    refresh();
    for (Menu* m : _scopeMenus) {
        if (!m->getBackCallback()) continue;
        // The loop must end after the call: the callback may remove menus, which changes
        // _scopeMenus while it is being walked.
        std::function<void()> fn = m->getBackCallback();  // the callback may remove the menu
        fn();
        return true;
    }
    return false;
}

// The result tells whether the key did something; keys without a meaning here return false.
bool MenuFocus::handleKey(KeyCode key) {
    switch (key) {
        case KeyCode::Up:
            return navigate(Direction::Up);
        case KeyCode::Down:
            return navigate(Direction::Down);
        case KeyCode::Left:
            return navigate(Direction::Left);
        case KeyCode::Right:
            return navigate(Direction::Right);
        case KeyCode::Enter:
        case KeyCode::Space:
            return activate();
        case KeyCode::Escape:
        case KeyCode::Backspace:
        case KeyCode::Back:
            return back();
        default:
            return false;
    }
}

// May return an item while the frame is hidden, and null when nothing can take the focus.
MenuItem* MenuFocus::getFocusedItem() {
    refresh();
    return _focused.get();
}

std::vector<MenuItem*> MenuFocus::getFocusOrder() {
    refresh();
    return _order;
}

// Only the frame goes; the focused item is remembered, so the next arrow shows it again.
void MenuFocus::hideFocus() {
    _shown = false;
    placeFrame();
}

void MenuFocus::update() {
    if (_menus.empty()) {
        // With no menus left there is nothing to refresh, but the items are still held by
        // reference. Letting go of them here also takes the frame off, and the test skips the work
        // once all is empty.
        if (_focused || !_items.empty()) {
            setFocus(nullptr);
            _items.clear();
            _order.clear();
            _scopeMenus.clear();
            _scope = nullptr;
        }
        return;
    }
    ensureListeners();
    refresh();
}

}  // namespace fl
