#pragma once

#include "engine/nodes/Node.h"

namespace fl {

/// The root of what the director shows; as large as the window, placed by its corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

/// A full-window container placed by its corner (its anchor does not move it).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace fl
