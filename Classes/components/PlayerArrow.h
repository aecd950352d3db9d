#pragma once
// The animated marker floating above the player's head, so that the user finds
// the character on a crowded map. One marker serves the whole run: each new
// player attaches it when it enters the map, and it waits off the map between
// levels.
//
// Lifetime: the one instance is held by a reference-counted handle owned by
// this class, so it outlives every player it rides on.

#include "engine/core/Ref.h"
#include "engine/nodes/Node.h"

namespace fl {
class Animation;
}

class PlayerArrow : public fl::Node {
public:
    /// Tag of the animated picture while the marker is on the map.
    static constexpr int kPictureTag = 100;
    static constexpr const char* kAnimationName = "arrow_animation";
    static constexpr const char* kFrameName = "green_head_sign.png";

    /// The marker, made on the first call.
    static PlayerArrow* getInstance();
    static PlayerArrow* create();

    /// Builds "arrow_animation" (two half-width frames of "green_head_sign.png", 0.3 s each).
    bool init() override;
    /// Shows the animated picture (tag 100).
    void onEnter() override;
    /// Removes the picture with its actions.
    void onExit() override;

private:
    /// The cached animation, cut again when the cache has lost it; null when the picture is missing.
    static fl::Animation* _animation();

    static fl::RefPtr<PlayerArrow> s_instance;
};
