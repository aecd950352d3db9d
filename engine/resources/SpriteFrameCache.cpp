/*
 * Keeps a map from names to frames and fills it from sprite sheets or single registrations. A
 * sheet passes through the parser, then a bounds check against the real texture, then one map
 * entry per name and alias, all aliases sharing one frame object. The cache is created on first
 * use and hooks its clean-up of unused frames into the director's purge.
 */
#include "engine/resources/SpriteFrameCache.h"

#include <iterator>
#include <optional>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteSheetData.h"
#include "engine/resources/TextureCache.h"

namespace fl {
namespace {
SpriteFrameCache* g_instance = nullptr;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_instance) {
        g_instance = new SpriteFrameCache();
        Director::getInstance()->addPurgeHandler([] {
            // The handler stays registered after destroyInstance, so it has to check that a cache
            // still exists.
            if (g_instance) g_instance->removeUnusedSpriteFrames();
        });
    }
    return g_instance;
}

void SpriteFrameCache::destroyInstance() {
    SpriteFrameCache* cache = g_instance;
    g_instance = nullptr;
    delete cache;
}

size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, Texture* texture) {
    if (!texture) {
        logWarn("sprite frames of %s: no texture, none added", plistPath.c_str());
        return 0;
    }
    std::optional<SpriteSheetData> sheet = loadSpriteSheetFile(plistPath);
    if (!sheet) {
        logWarn("sprite frames of %s: cannot read the plist, none added", plistPath.c_str());
        return 0;
    }
    dropFramesOutsideTexture(*sheet, texture->getPixelsWide(), texture->getPixelsHigh(), plistPath);
    size_t added = 0;
    for (const SpriteFrameData& f : sheet->frames) {
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
        // A frame of zero width or height passes the drop above but is refused by create; its
        // aliases are skipped with it.
        if (!frame) continue;
        addSpriteFrame(frame, f.name);
        ++added;
        for (const std::string& alias : f.aliases) {
            addSpriteFrame(frame, alias);
            ++added;
        }
    }
    return added;
}

// Reads the sheet only to learn the texture's name; the other overload parses it again and logs if
// the texture is null.
size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    std::optional<SpriteSheetData> sheet = loadSpriteSheetFile(plistPath);
    if (!sheet) {
        logWarn("sprite frames of %s: cannot read the plist, none added", plistPath.c_str());
        return 0;
    }
    std::string texturePath = sheet->texturePath();
    if (texturePath.empty()) {
        const std::string ext = ".plist";
        // "ui/a.plist" gives "ui/a.png", and a name without the extension just gains ".png".
        bool hasExt = plistPath.size() > ext.size() && plistPath.compare(plistPath.size() - ext.size(), ext.size(), ext) == 0;
        texturePath = (hasExt ? plistPath.substr(0, plistPath.size() - ext.size()) : plistPath) + ".png";
    }
    Texture* texture = TextureCache::getInstance()->addImage(texturePath);
    return addSpriteFramesWithFile(plistPath, texture);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        logWarn("sprite frame cache: refusing a null frame or an empty name");
        return;
    }
    _frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        logWarn("sprite frame %s not found", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const { return _frames.count(name) != 0; }

void SpriteFrameCache::removeSpriteFrames() {
    // Swapping first means the frames are released when the local map goes, with the member
    // already empty.
    std::map<std::string, RefPtr<SpriteFrame>> dropped;
    dropped.swap(_frames);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { _frames.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromTexture(const Texture* texture) {
    for (auto it = _frames.begin(); it != _frames.end();) {
        it = it->second->getTexture() == texture ? _frames.erase(it) : std::next(it);
    }
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // An aliased frame is held once per name: count the cache's own references.
    std::map<const SpriteFrame*, unsigned> held;
    for (const auto& entry : _frames) ++held[entry.second.get()];
    for (auto it = _frames.begin(); it != _frames.end();) {
        const SpriteFrame* f = it->second.get();
        // With three names and no outside user the count is 3 and held is 3, so the first entry
        // goes. The count then falls to 2 while held stays 3, which is why the test is "at most"
        // and not "equal". One outside reference makes it 4, and all three names stay.
        it = f->getReferenceCount() <= held[f] ? _frames.erase(it) : std::next(it);
    }
}

}  // namespace fl
