#pragma once
// Parsed bitmap fonts (.fnt), one per path, shared by every label that uses it.
//
// Lifetimes: the cache holds one reference per font and each label holds its
// own, so dropping a font from the cache never pulls it from under a label.
// A font does not hold its page textures: it asks the TextureCache for them,
// and the labels hold the ones they draw with.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/resources/BitmapFontData.h"

namespace fl {

class Texture;

class BitmapFont : public Ref {
public:
    /// Null when the file cannot be read or the parser refuses it (both log why).
    static BitmapFont* create(const std::string& path);

    const BitmapFontData& getData() const { return _data; }
    const std::string& getPath() const { return _path; }

    /// The page's texture through the TextureCache; null when the page is
    /// missing or its image cannot be loaded, logged the first time only.
    Texture* getPageTexture(int page);
    /// True the first time `codePoint` is reported missing, so that each missing
    /// glyph is logged once per font rather than on every layout.
    bool noteMissingGlyph(uint32_t codePoint);

    BitmapFont() = default;
    bool init(const std::string& path);

private:
    std::string _path;
    BitmapFontData _data;
    std::vector<bool> _pageFailed;
    std::set<uint32_t> _missingLogged;
};

class BitmapFontCache {
public:
    static BitmapFontCache* getInstance();
    static void destroyInstance();

    /// The font of `fntPath` (through FileUtils), parsed on first use. Null with a
    /// log line when it cannot be read or parsed; failures are not remembered, so
    /// a file that appears later is still found.
    BitmapFont* getFont(const std::string& fntPath);
    bool hasFont(const std::string& fntPath) const { return _fonts.count(fntPath) != 0; }
    void removeFont(const std::string& fntPath);
    void removeAllFonts();
    /// Drops the fonts no label refers to (the director's purge).
    void removeUnusedFonts();
    size_t getFontCount() const { return _fonts.size(); }

private:
    BitmapFontCache() = default;
    std::map<std::string, RefPtr<BitmapFont>> _fonts;
};

}  // namespace fl
