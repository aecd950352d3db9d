#pragma once
// Animations by name ("%s_%s"-style keys the game builds). The cache holds
// one reference per animation; adding a name again replaces the earlier one.

#include <map>
#include <string>

#include "engine/core/Ref.h"

namespace fl {

class Animation;

class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    void addAnimation(Animation* animation, const std::string& name);
    /// The animation, or null (no log line: callers test for it before building one).
    Animation* getAnimation(const std::string& name) const;
    bool hasAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();
    /// Drops the animations no running action plays (the director's purge), so
    /// that they are rebuilt from the frames of freshly loaded atlases.
    void removeUnusedAnimations();
    size_t getAnimationCount() const { return _animations.size(); }

private:
    AnimationCache() = default;
    std::map<std::string, RefPtr<Animation>> _animations;
};

}  // namespace fl
