/*
 * Checks how input events reach listeners: in what order, who is skipped, and who keeps a touch
 * once it has begun. The fixture's listeners log their name, the phase and the touch id, so an
 * expected log states the whole route of an event. A touch is offered to listeners from top to
 * bottom when it begins; those that return true claim it and alone hear its moves and its end or
 * cancellation. Several tests change listeners from inside a callback, where the dispatcher is
 * still walking its list. The last test adds an input tap and an input filter, and checks which
 * events count as coming from outside.
 */
#include "engine/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/events/InputFilter.h"
#include "engine/events/InputTap.h"
#include "engine/events/Touch.h"
#include "tests/engine/EngineFixture.h"

namespace fl {
namespace {

using test::EngineTest;
using Log = std::vector<std::string>;

class EventDispatcherTest : public EngineTest {
protected:
    // The base setup comes first because the scene needs its director. The scene is already
    // running when a test starts, so nodes added to it can receive events at once.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        events = director()->getEventDispatcher();
    }

    /// A touch listener that logs "name:phase" and claims every touch when `claim`.
    SingleTouchListener* touchListener(const std::string& name, bool claim = true, bool swallow = false) {
        auto* l = SingleTouchListener::create();
        l->setSwallowTouches(swallow);
        // Name and claim are copied into the callbacks, which run long after this function's
        // arguments are gone.
        l->onTouchBegan = [this, name, claim](Touch* t) {
            log.push_back(name + ":began" + std::to_string(t->getId()));
            return claim;
        };
        l->onTouchMoved = [this, name](Touch* t) {
            log.push_back(name + ":moved" + std::to_string(t->getId()));
        };
        l->onTouchEnded = [this, name](Touch* t) {
            log.push_back(name + ":ended" + std::to_string(t->getId()));
        };
        l->onTouchCancelled = [this, name](Touch* t) {
            log.push_back(name + ":cancelled" + std::to_string(t->getId()));
        };
        return l;
    }

    SingleTouchListener* onNode(Node* node, const std::string& name, bool claim = true,
                                bool swallow = false) {
        auto* l = touchListener(name, claim, swallow);
        events->addListenerWithSceneGraphPriority(l, node);
        return l;
    }

    SingleTouchListener* fixed(int priority, const std::string& name, bool claim = true,
                               bool swallow = false) {
        auto* l = touchListener(name, claim, swallow);
        events->addListenerWithFixedPriority(l, priority);
        return l;
    }

    void touch(TouchPhase phase, int id = 0, Vec2 at = Vec2(10, 10)) { events->dispatchTouch(phase, id, at); }

    // Sends all three phases whether or not a listener claimed the first, so missing lines in the
    // log come from the dispatcher's choice.
    void tap(int id = 0) {
        touch(TouchPhase::Began, id);
        touch(TouchPhase::Moved, id);
        touch(TouchPhase::Ended, id);
    }

    Scene* scene = nullptr;
    EventDispatcher* events = nullptr;
};

TEST_F(EventDispatcherTest, OnlyTheListenerThatClaimedHearsMovesAndTheEnd) {
    onNode(addNode(scene), "claims");
    onNode(addNode(scene), "refuses", false);
    tap();
    // "refuses" was added later and lies on top, so it hears the beginning first. Its refusal
    // passes the touch on, and from then on just "claims" is called.
    EXPECT_EQ(log, (Log{"refuses:began0", "claims:began0", "claims:moved0", "claims:ended0"}));
    EXPECT_EQ(events->getActiveTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, TouchCarriesItsLocations) {
    auto* l = SingleTouchListener::create();
    std::vector<Vec2> got;
    l->onTouchBegan = [&](Touch*) { return true; };
    l->onTouchMoved = [&](Touch* t) {
        // Overwritten by each move, so the values checked are those of the second one: the step
        // from (15, 22) to (18, 30) gives the delta (3, 8).
        got = {t->getLocation(), t->getPreviousLocation(), t->getStartLocation(), t->getDelta()};
    };
    events->addListenerWithFixedPriority(l, 1);
    touch(TouchPhase::Began, 0, Vec2(10, 20));
    touch(TouchPhase::Moved, 0, Vec2(15, 22));
    touch(TouchPhase::Moved, 0, Vec2(18, 30));
    EXPECT_EQ(got, (std::vector<Vec2>{{18, 30}, {15, 22}, {10, 20}, {3, 8}}));
    EXPECT_TRUE(l->hasClaimed(0));
    touch(TouchPhase::Ended, 0, Vec2(18, 30));
    EXPECT_FALSE(l->hasClaimed(0));
}

TEST_F(EventDispatcherTest, CancelEndsTheTouchAndLaterMovesGoNowhere) {
    fixed(1, "l");
    touch(TouchPhase::Began);
    // A cancel closes the touch for good. The move and the end that follow find no active touch
    // with id 0 and reach no one.
    touch(TouchPhase::Cancelled);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log, (Log{"l:began0", "l:cancelled0"}));
    EXPECT_EQ(events->getActiveTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, SwallowingKeepsAClaimedTouchFromListenersBelow) {
    struct {
        bool swallow, claim, belowHears;
    } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}};
    for (const auto& c : cases) {
        // Nodes of the previous case stay in the scene, but without listeners they can add nothing
        // to the log.
        events->removeAllListeners();
        log.clear();
        Node* below = addNode(scene, 0);
        Node* above = addNode(scene, 1);
        onNode(below, "below");
        onNode(above, "above", c.claim, c.swallow);
        touch(TouchPhase::Began);
        touch(TouchPhase::Ended);
        bool heard = false;
        for (const auto& line : log) heard |= line == "below:began0";
        EXPECT_EQ(heard, c.belowHears) << "swallow " << c.swallow << " claim " << c.claim;
    }
}

// The node drawn on top hears first: higher z, a later sibling, a child over its parent.
TEST_F(EventDispatcherTest, SceneGraphListenersHearInReverseDrawingOrder) {
    Node* a = addNode(scene, 1);
    // With z 0 this child is drawn over its parent, and the one with z -1 beneath it. That is why
    // the parent is expected between the two.
    Node* a1 = addNode(a, 0);
    Node* a0 = addNode(a, -1);
    Node* b = addNode(scene, 0);
    Node* b1 = addNode(b, 100);  // a high z inside a lower subtree stays below it
    Node* c = addNode(scene, 1);
    onNode(scene, "scene", false);
    // Registered in a scrambled order, so the expected order can come from the scene tree alone.
    for (auto& p : std::vector<std::pair<Node*, const char*>>{
             {b1, "b1"}, {a, "a"}, {c, "c"}, {a0, "a0"}, {b, "b"}, {a1, "a1"}}) {
        onNode(p.first, p.second, false);
    }
    touch(TouchPhase::Began);
    EXPECT_EQ(log, (Log{"c:began0", "a1:began0", "a:began0", "a0:began0", "b1:began0", "b:began0",
                        "scene:began0"}));

    // Reordering changes who is on top.
    log.clear();
    // Raises the whole subtree: b1 and b now come before c, with the order inside each subtree
    // unchanged. The sorted order must be renewed although no listener was added or removed.
    b->setLocalZOrder(2);
    touch(TouchPhase::Began, 1);
    EXPECT_EQ(log, (Log{"b1:began1", "b:began1", "c:began1", "a1:began1", "a:began1", "a0:began1",
                        "scene:began1"}));
}

TEST_F(EventDispatcherTest, FixedPrioritiesGoAroundTheSceneGraph) {
    fixed(5, "+5", false);
    fixed(-1, "-1 first", false);
    onNode(addNode(scene), "node", false);
    fixed(1, "+1", false);
    fixed(-10, "-10", false);
    fixed(-1, "-1 second", false);
    touch(TouchPhase::Began);
    // Negative priorities come before the scene's nodes and positive ones after. The two listeners
    // at -1 keep the order in which they were added.
    EXPECT_EQ(log, (Log{"-10:began0", "-1 first:began0", "-1 second:began0", "node:began0", "+1:began0",
                        "+5:began0"}));
}

TEST_F(EventDispatcherTest, ListenersOfNodesNotRunningOrHiddenAreSkipped) {
    RefPtr<Node> offstage(Node::create());
    onNode(offstage.get(), "offstage");
    Node* hidden = addNode(scene);
    hidden->setVisible(false);
    onNode(hidden, "hidden");
    Node* hiddenParent = addNode(scene);
    hiddenParent->setVisible(false);
    onNode(addNode(hiddenParent), "under hidden");
    RefPtr<Node> removed(addNode(scene));
    onNode(removed.get(), "removed");
    // Without clean-up the listener stays registered while its node is off the stage. This lets it
    // hear again below without being added a second time.
    removed->removeFromParentAndCleanup(false);
    onNode(addNode(scene), "shown", false);
    touch(TouchPhase::Began);
    EXPECT_EQ(log, Log{"shown:began0"});
    touch(TouchPhase::Ended);

    log.clear();
    hiddenParent->setVisible(true);
    scene->addChild(removed.get());
    touch(TouchPhase::Began, 1);
    // The three are "under hidden", "removed" and "shown". The node hidden itself and the one that
    // was never added stay silent.
    EXPECT_EQ(log.size(), 3u) << "the listener under the parent and the re-added one hear again";
}

TEST_F(EventDispatcherTest, CleanupRemovesTheNodesListeners) {
    Node* n = addNode(scene);
    onNode(n, "n");
    fixed(1, "fixed", false);
    EXPECT_EQ(events->getListenerCount(), 2u);
    // Removing with clean-up drops the listener at once, with no frame in between.
    n->removeFromParent();
    EXPECT_EQ(events->getListenerCount(), 1u);
    // A node freed while its listener is registered takes the listener with it.
    Node* m = addNode(scene);
    onNode(m, "m");
    // Clean-up is skipped here, so the listener stays until the node is freed. The pool still
    // holds the node, and the step below releases it.
    m->removeFromParentAndCleanup(false);
    step();
    EXPECT_EQ(events->getListenerCount(), 1u);
    touch(TouchPhase::Began);
    EXPECT_EQ(log, Log{"fixed:began0"});
}

TEST_F(EventDispatcherTest, ListenersRemovedInsideACallbackHearNothingMore) {
    struct Case {
        const char* what;
        std::function<void(EventDispatcher*, EventListener* self, EventListener* other)> inBegan;
        Log expected;
    };
    const Case cases[] = {
        {"removes the next one",
         [](EventDispatcher* d, EventListener*, EventListener* o) { d->removeListener(o); },
         {"first:began0", "first:moved0", "first:ended0"}},
        {"removes itself",
         [](EventDispatcher* d, EventListener* s, EventListener*) { d->removeListener(s); },
         {"first:began0", "second:began0", "second:moved0", "second:ended0"}},
        {"removes everyone",
         [](EventDispatcher* d, EventListener*, EventListener*) { d->removeAllListeners(); },
         {"first:began0"}},
    };
    for (const Case& c : cases) {
        events->removeAllListeners();
        log.clear();
        SingleTouchListener* first = fixed(-1, "first");
        SingleTouchListener* second = fixed(1, "second");
        // The logging callback is copied out before it is replaced, so the wrapper can still call
        // it.
        auto began = first->onTouchBegan;
        auto inBegan = c.inBegan;
        EventDispatcher* d = events;
        first->onTouchBegan = [=](Touch* t) {
            // The log line is written before the listeners are changed, so "first:began0" appears
            // in all three cases.
            bool claimed = began(t);
            inBegan(d, first, second);
            return claimed;
        };
        tap();
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(EventDispatcherTest, ListenerAddedInsideACallbackStartsWithTheNextEvent) {
    auto* first = fixed(-1, "first", false);
    auto began = first->onTouchBegan;
    bool added = false;
    first->onTouchBegan = [&, began](Touch* t) {
        // The flag limits this to the first touch; otherwise each touch would add another
        // listener.
        if (!added) {
            added = true;
            // Its priority places it after the running listener, so a dispatcher that walked the
            // live list would reach it in this same event.
            fixed(1, "late", false);
        }
        return began(t);
    };
    touch(TouchPhase::Began, 0);
    touch(TouchPhase::Began, 1);
    EXPECT_EQ(log, (Log{"first:began0", "first:began1", "late:began1"}));
}

// Moving a dragged piece to a new parent inside its own touch callback: the
// clean-up drops its listener, which is registered again on the same node.
TEST_F(EventDispatcherTest, ListenerRemovedAndAddedAgainInsideACallbackStaysRegistered) {
    Node* from = addNode(scene);
    Node* to = addNode(scene);
    // The handles give the test its own references to the node and the listener, as both lose an
    // owner in the middle of the callback.
    RefPtr<Node> piece(addNode(from));
    RefPtr<SingleTouchListener> l(SingleTouchListener::create());
    int began = 0;
    l->onTouchBegan = [&](Touch*) {
        ++began;
        // True for the first touch only. By the second, the piece belongs to the other parent and
        // the callback just counts and claims.
        if (piece->getParent() == from) {
            piece->removeFromParent();
            to->addChild(piece.get());
            events->addListenerWithSceneGraphPriority(l.get(), piece.get());
        }
        return true;
    };
    events->addListenerWithSceneGraphPriority(l.get(), piece.get());
    touch(TouchPhase::Began, 0);
    EXPECT_TRUE(l->isRegistered());
    // Exactly one: the removal pending from the clean-up must not take the new registration with
    // it, nor may both be kept.
    EXPECT_EQ(events->getListenerCount(), 1u);
    EXPECT_FALSE(l->hasClaimed(0)) << "its claim went with the old registration";
    touch(TouchPhase::Began, 1);
    EXPECT_EQ(began, 2);
    EXPECT_TRUE(l->hasClaimed(1));
}

// Registered again during an event, a listener counts as new: it waits for the next one.
TEST_F(EventDispatcherTest, ListenerReaddedDuringAnEventWaitsForTheNextEvent) {
    auto* first = fixed(-1, "first", false);
    RefPtr<SingleTouchListener> second(fixed(1, "second", false));
    auto began = first->onTouchBegan;
    bool done = false;
    first->onTouchBegan = [&, began](Touch* t) {
        if (!done) {
            done = true;
            events->removeListener(second.get());
            // The new priority 2 still lies after the running listener. The log shows that it
            // nevertheless misses touch 0 and hears touch 1.
            events->addListenerWithFixedPriority(second.get(), 2);
        }
        return began(t);
    };
    touch(TouchPhase::Began, 0);
    touch(TouchPhase::Began, 1);
    EXPECT_EQ(log, (Log{"first:began0", "first:began1", "second:began1"}));
}

TEST_F(EventDispatcherTest, GlobalSwitchAndDisabledListenersSilenceEvents) {
    auto* quiet = fixed(-1, "quiet");
    // A disabled listener stays registered but is passed over, even after the global switch is
    // back on.
    quiet->setEnabled(false);
    fixed(1, "l");
    events->setEnabled(false);
    tap();
    events->dispatchKey(KeyCode::A, true);
    EXPECT_TRUE(log.empty());
    events->setEnabled(true);
    tap(1);
    EXPECT_EQ(log, (Log{"l:began1", "l:moved1", "l:ended1"}));
}

// A touch that began while the dispatcher was on and ended while it was off
// must not leave a claim behind for the next touch with the same id.
TEST_F(EventDispatcherTest, TouchEndedWhileSwitchedOffLeavesNoClaim) {
    bool claim = true;
    auto* l = SingleTouchListener::create();
    // Reads the flag by reference, so the same listener accepts the first touch and refuses the
    // second.
    l->onTouchBegan = [&](Touch*) { return claim; };
    l->onTouchMoved = [&](Touch*) { log.push_back("moved"); };
    l->onTouchEnded = [&](Touch*) { log.push_back("ended"); };
    events->addListenerWithFixedPriority(l, 1);
    touch(TouchPhase::Began);
    events->setEnabled(false);
    touch(TouchPhase::Ended);
    events->setEnabled(true);
    // The end was not delivered to the callback, but the claim must be dropped all the same. A
    // leftover claim would send it the move and end of the next touch with id 0.
    EXPECT_FALSE(l->hasClaimed(0));
    claim = false;
    tap();
    EXPECT_TRUE(log.empty()) << "it refused the second touch";
}

TEST_F(EventDispatcherTest, TwoTouchesAtOnceAreTrackedSeparately) {
    auto makeHalf = [&](const std::string& name, bool left) {
        auto* l = touchListener(name);
        auto logBegan = l->onTouchBegan;
        l->onTouchBegan = [logBegan, left](Touch* t) {
            // Compares the side of the touch with the wanted half: x 100 is left of 480 and x 800
            // is not. A touch in the other half is refused, without a log line, and passes on.
            if ((t->getLocation().x < 480) != left) return false;
            return logBegan(t);
        };
        events->addListenerWithFixedPriority(l, left ? 1 : 2);
    };
    makeHalf("left", true);
    makeHalf("right", false);
    touch(TouchPhase::Began, 0, Vec2(100, 100));
    touch(TouchPhase::Began, 1, Vec2(800, 100));
    EXPECT_EQ(events->getActiveTouchCount(), 2u);
    touch(TouchPhase::Moved, 0, Vec2(120, 100));
    touch(TouchPhase::Moved, 1, Vec2(700, 100));
    touch(TouchPhase::Ended, 1, Vec2(700, 100));
    // Ending touch 1 leaves touch 0 active with its own claim.
    EXPECT_EQ(events->getActiveTouchCount(), 1u);
    touch(TouchPhase::Moved, 0, Vec2(900, 100));  // crossing over does not change the owner
    touch(TouchPhase::Ended, 0, Vec2(900, 100));
    EXPECT_EQ(log, (Log{"left:began0", "right:began1", "left:moved0", "right:moved1", "right:ended1",
                        "left:moved0", "left:ended0"}));
    EXPECT_EQ(events->getActiveTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, BeganForAFingerStillDownCancelsTheOldTouchFirst) {
    fixed(1, "l");
    touch(TouchPhase::Began);
    touch(TouchPhase::Began);
    // The second beginning is delivered as a new touch, and the earlier one is closed with a
    // cancel first, so a listener never holds two touches with one id.
    EXPECT_EQ(log, (Log{"l:began0", "l:cancelled0", "l:began0"}));
    EXPECT_EQ(events->getActiveTouchCount(), 1u);
}

TEST_F(EventDispatcherTest, CancelAllTouchesCancelsEachActiveTouch) {
    fixed(1, "l");
    touch(TouchPhase::Began, 2);
    touch(TouchPhase::Began, 0);
    log.clear();
    events->cancelAllTouches();
    // Cancelled in order of id, although touch 2 began before touch 0.
    EXPECT_EQ(log, (Log{"l:cancelled0", "l:cancelled2"}));
    EXPECT_EQ(events->getActiveTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, KeysReachKeyboardListenersInPriorityOrder) {
    auto keys = [&](const std::string& name) {
        auto* k = KeyboardListener::create();
        k->onKeyPressed = [&, name](KeyCode key) { log.push_back(name + " down " + keyCodeName(key)); };
        k->onKeyReleased = [&, name](KeyCode key) { log.push_back(name + " up " + keyCodeName(key)); };
        return k;
    };
    events->addListenerWithFixedPriority(keys("late"), 3);
    Node* n = addNode(scene);
    events->addListenerWithSceneGraphPriority(keys("node"), n);
    Node* hidden = addNode(scene);
    hidden->setVisible(false);
    events->addListenerWithSceneGraphPriority(keys("hidden"), hidden);
    events->addListenerWithFixedPriority(keys("early"), -3);
    // A touch listener sits between the keyboard listeners in priority and must not be called for
    // keys.
    fixed(1, "touch");
    events->dispatchKey(KeyCode::Space, true);
    events->dispatchKey(KeyCode::Escape, false);
    // Keys are not claimed: a press and a release each go to all three eligible listeners. The one
    // on the hidden node is skipped, as it would be for touches.
    EXPECT_EQ(log, (Log{"early down space", "node down space", "late down space", "early up escape",
                        "node up escape", "late up escape"}));
}

}  // namespace
}  // namespace fl

namespace fl {
namespace {

// Writes down what it hears, as a recorder of runs would.
class HeardTap : public InputTap {
public:
    void tapTouch(TouchPhase phase, int id, const Vec2&) override {
        // The phase is written as its number; the test below expects 0 for Began and 2 for Ended.
        heard.push_back("touch" + std::to_string(static_cast<int>(phase)) + ":" + std::to_string(id));
    }
    void tapKey(KeyCode key, KeyCode physical, bool pressed) override {
        heard.push_back(std::string(pressed ? "down:" : "up:") + keyCodeName(key) + "@" +
                        keyCodeName(physical));
    }
    void tapStick(float x, float y) override {
        // Tenths as whole numbers keep the text exact: 0.5 becomes 5 and -1.0 becomes -10.
        heard.push_back("stick:" + std::to_string(static_cast<int>(x * 10)) + "," +
                        std::to_string(static_cast<int>(y * 10)));
    }
    std::vector<std::string> heard;
};

// Turns the space key and the stick into touches of id 7, as the desktop's steering does.
class KeysToTouches : public InputFilter {
public:
    explicit KeysToTouches(EventDispatcher* events) : _events(events) {}
    // Returning true takes the key away from the keyboard listeners. Other keys return false and
    // go on to them unchanged.
    bool filterKey(KeyCode key, KeyCode, bool pressed) override {
        if (key != KeyCode::Space) return false;
        _events->dispatchTouch(pressed ? TouchPhase::Began : TouchPhase::Ended, 7, Vec2(1, 1));
        return true;
    }
    // The values are ignored, and any stick event becomes a move of touch 7 to a fixed point.
    void filterStick(float, float) override { _events->dispatchTouch(TouchPhase::Moved, 7, Vec2(2, 2)); }

private:
    EventDispatcher* _events;
};

}  // namespace

TEST_F(EventDispatcherTest, TheInputTapHearsOutsideEventsOnceAndNoneOfTheirTranslations) {
    HeardTap heard;
    KeysToTouches filter(events);
    // Tap and filter are locals passed by pointer, so both must be taken out of the dispatcher
    // again before the test ends.
    events->setInputTap(&heard);
    events->setInputFilter(&filter);
    fixed(1, "pad");
    auto* keys = KeyboardListener::create();
    // A listener that answers a key with a touch of its own: derived, not heard.
    keys->onKeyPressed = [this](KeyCode) { events->dispatchTouch(TouchPhase::Began, 9, Vec2(3, 3)); };
    events->addListenerWithFixedPriority(keys, 2);

    // The tap notes the key itself. The filter turns it into the beginning of touch 7, which
    // reaches "pad" but not the tap.
    events->dispatchKey(KeyCode::Space, true);
    events->dispatchStick(0.5f, -1.0f);
    // The key sent and the physical key differ here, and the tap gets both. The filter lets A
    // through, so the keyboard listener answers with touch 9.
    events->dispatchKey(KeyCode::A, true, KeyCode::Q);
    touch(TouchPhase::Began, 3);
    {
        // While this object lives, what is dispatched counts as derived. The filter still turns
        // the release into the end of touch 7, so "pad" hears it and the tap does not.
        EventDispatcher::DerivedInput derived(*events);
        events->dispatchKey(KeyCode::Space, false);  // re-sent from earlier input: not heard
    }
    events->setEnabled(false);
    touch(TouchPhase::Ended, 3);  // heard even while nothing listens: a replay feeds it the same way
    // With the tap removed and the dispatcher still off, the touch below appears in neither list.
    events->setInputTap(nullptr);
    touch(TouchPhase::Began, 4);

    const std::vector<std::string> expected = {"down:space@space", "stick:5,-10", "down:a@q", "touch0:3",
                                               "touch2:3"};
    EXPECT_EQ(heard.heard, expected);
    // The translations still reached the listeners.
    EXPECT_EQ(log, (std::vector<std::string>{"pad:began7", "pad:moved7", "pad:began9", "pad:began3",
                                             "pad:ended7"}));
    events->setInputFilter(nullptr);
}

}  // namespace fl
