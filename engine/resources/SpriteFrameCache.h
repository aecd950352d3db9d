#pragma once
// Named sprite frames, mostly those of atlases described by plist files
// (formats 0-3). The cache holds one reference per frame; each frame holds
// its texture. Registering a name again replaces the earlier frame.

#include <cstddef>
#include <map>
#include <string>

#include "engine/core/Ref.h"

namespace fl {

class SpriteFrame;
class Texture;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    /// Registers the frames of the plist `plistPath`, bound to `texture`, in
    /// the plist's order (aliases too). Frames outside the texture are
    /// refused with a log line each. Returns how many names were added; 0
    /// with a log line for a null texture or an unreadable plist.
    size_t addSpriteFramesWithFile(const std::string& plistPath, Texture* texture);
    /// The same with the texture the plist names (its "textureFileName",
    /// relative to the plist's folder; without one, the plist's name with
    /// ".png"), loaded through the TextureCache.
    size_t addSpriteFramesWithFile(const std::string& plistPath);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    /// The frame, or null with the log line "sprite frame %s not found".
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    size_t getSpriteFrameCount() const { return _frames.size(); }

    void removeSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    /// Drops every frame cut from `texture`.
    void removeSpriteFramesFromTexture(const Texture* texture);
    /// Drops the frames nothing but the cache refers to (the director's purge).
    void removeUnusedSpriteFrames();

private:
    SpriteFrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>> _frames;
};

}  // namespace fl
