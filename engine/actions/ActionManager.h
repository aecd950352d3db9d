#pragma once
// Steps every running action once per frame, targets in the order their first
// action started, each target's actions in the order they were run. Actions
// added during a frame start stepping on the next frame; actions removed
// during a frame are not stepped again.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace fl {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Retains `action` and starts it on `target` (paused until resumed when `paused`).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

private:
    struct Element;
    Element* find(const Node* target) const;
    void drop(Element* e, size_t index);
    void settle(Element* e);
    void compact();

    std::vector<Element*> _elements;  // order of the targets' first action
    std::unordered_map<const Node*, Element*> _byTarget;
    bool _updating = false;
    bool _needsCompact = false;
    size_t _slots = 0;  // action slots in all elements, holes included
    size_t _holes = 0;  // slots nulled since the last compaction
};

}  // namespace fl
