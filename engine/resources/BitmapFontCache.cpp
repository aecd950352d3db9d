/*
 * Loads bitmap fonts on first request and shares them by path, with the cache holding one
 * reference to each. A font keeps its parsed data and remembers which pages failed, but fetches
 * page textures from the TextureCache on each request. The cache registers a purge handler with
 * the director when it is created.
 */
#include "engine/resources/BitmapFontCache.h"

#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/resources/TextureCache.h"

namespace fl {
namespace {
BitmapFontCache* g_instance = nullptr;
}

BitmapFont* BitmapFont::create(const std::string& path) {
    return createAutoreleased<BitmapFont>(path);
}

bool BitmapFont::init(const std::string& path) {
    std::optional<BitmapFontData> data = loadBitmapFontFile(path);
    if (!data) return false;
    _path = path;
    _data = std::move(*data);
    // One flag per declared page; getPageTexture also uses this size as its bound for page
    // numbers.
    _pageFailed.assign(_data.pages.size(), false);
    return true;
}

Texture* BitmapFont::getPageTexture(int page) {
    // A page that failed once returns null from here on without another load or log line. The flag
    // lasts as long as this font object, so only a newly created font tries the page again.
    if (page < 0 || size_t(page) >= _pageFailed.size() || _pageFailed[size_t(page)]) return nullptr;
    std::string path = _data.pagePath(page);
    Texture* texture = path.empty() ? nullptr : TextureCache::getInstance()->addImage(path);
    // A larger picture is accepted, since the glyph rectangles still fit inside it.
    if (texture && (texture->getPixelsWide() < _data.scaleW || texture->getPixelsHigh() < _data.scaleH)) {
        // Glyph rects were checked against scaleW x scaleH; a smaller picture would be sampled outside.
        logWarn(
            "font %s: page %d (%s) is %d x %d, smaller than the declared %d x %d; its glyphs are not drawn",
            _path.c_str(), page, path.c_str(), texture->getPixelsWide(), texture->getPixelsHigh(),
            _data.scaleW, _data.scaleH);
        texture = nullptr;
    } else if (!texture) {
        logWarn("font %s: page %d (%s) cannot be loaded; its glyphs are not drawn", _path.c_str(), page,
                path.empty() ? "no file" : path.c_str());
    }
    if (!texture) _pageFailed[size_t(page)] = true;
    return texture;
}

bool BitmapFont::noteMissingGlyph(uint32_t codePoint) {
    // insert reports true in `second` only when the code point was not in the set yet.
    return _missingLogged.insert(codePoint).second;
}

// --- cache -------------------------------------------------------------------------

BitmapFontCache* BitmapFontCache::getInstance() {
    if (!g_instance) {
        g_instance = new BitmapFontCache();
        Director::getInstance()->addPurgeHandler([] {
            if (g_instance) g_instance->removeUnusedFonts();
        });
    }
    return g_instance;
}

void BitmapFontCache::destroyInstance() {
    BitmapFontCache* cache = g_instance;
    // The pointer is cleared before the delete, so a purge handler that runs later finds null and
    // does nothing.
    g_instance = nullptr;
    delete cache;
}

BitmapFont* BitmapFontCache::getFont(const std::string& fntPath) {
    auto it = _fonts.find(fntPath);
    if (it != _fonts.end()) return it->second.get();
    // A font that fails to load is not stored, so the next request for the path reads the file
    // again.
    BitmapFont* font = BitmapFont::create(fntPath);
    if (!font) {
        logWarn("font cache: no font %s", fntPath.c_str());
        return nullptr;
    }
    _fonts.emplace(fntPath, font);
    return font;
}

void BitmapFontCache::removeFont(const std::string& fntPath) {
    _fonts.erase(fntPath);
}

void BitmapFontCache::removeAllFonts() {
    _fonts.clear();
}

void BitmapFontCache::removeUnusedFonts() {
    for (auto it = _fonts.begin(); it != _fonts.end();) {
        // A count of 1 is the cache's own reference. Each path creates its own font object here,
        // so no count per object is needed.
        if (it->second->getReferenceCount() == 1)
            it = _fonts.erase(it);
        else
            ++it;
    }
}

}  // namespace fl
