/*
 * Keeps a map from names to counted animation references behind one lazily created instance. The
 * first getInstance call also registers a purge handler with the director, which drops the entries
 * that nothing outside the map refers to.
 */
#include "engine/resources/AnimationCache.h"

#include <iterator>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/Animation.h"

namespace fl {
namespace {
AnimationCache* g_instance = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!g_instance) {
        g_instance = new AnimationCache();
        Director::getInstance()->addPurgeHandler([] {
            // The handler can run after destroyInstance, so it looks up the pointer again instead
            // of capturing the cache.
            if (g_instance) g_instance->removeUnusedAnimations();
        });
    }
    return g_instance;
}

void AnimationCache::destroyInstance() {
    AnimationCache* cache = g_instance;
    g_instance = nullptr;
    delete cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation || name.empty()) {
        logWarn("animation cache: refusing a null animation or an empty name");
        return;
    }
    _animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second.get();
}

bool AnimationCache::hasAnimation(const std::string& name) const { return _animations.count(name) != 0; }

void AnimationCache::removeAnimation(const std::string& name) { _animations.erase(name); }

void AnimationCache::removeAllAnimations() {
    // The map is emptied before the references are released at the end of this function, so a
    // destructor that reaches the cache finds it already empty.
    std::map<std::string, RefPtr<Animation>> dropped;
    dropped.swap(_animations);
}

void AnimationCache::removeUnusedAnimations() {
    // One animation may be stored under several names, each holding a reference. With two names
    // and a count of 2 both entries go; a count of 3 means an outside holder, and both stay.
    std::map<const Animation*, unsigned> held;
    for (const auto& entry : _animations) ++held[entry.second.get()];
    for (auto it = _animations.begin(); it != _animations.end();) {
        const Animation* a = it->second.get();
        it = a->getReferenceCount() <= held[a] ? _animations.erase(it) : std::next(it);
    }
}

}  // namespace fl
