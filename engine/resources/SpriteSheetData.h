#pragma once
// Sprite sheets described by an Apple XML property list: a "frames" dict of
// named rectangles in one texture and a "metadata" dict (format 0 to 3).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace fl {

struct SpriteFrameData {
    std::string name;
    /// Texture pixels from the top-left corner, as written. For a rotated
    /// frame the size is the un-rotated one; its pixels occupy h x w.
    Rect rect;
    /// Centre of the trimmed rect relative to the centre of the original, as written.
    Vec2 offset;
    /// Size before trimming.
    Size originalSize;
    /// Stored turned a quarter turn in the texture.
    bool rotated = false;
    /// Other names for the same frame (format 3).
    std::vector<std::string> aliases;

    /// The area the pixels cover in the texture (w and h swapped when rotated).
    Rect footprint() const;
};

struct SpriteSheetData {
    int format = 0;
    std::vector<SpriteFrameData> frames;
    /// As written (a safe relative path, relative to `folder`); "" when the plist names none.
    std::string textureFileName;
    /// The plist's folder when loaded from a file, else as passed in.
    std::string folder;
    /// From the metadata; zero when absent.
    Size textureSize;

    /// folder + textureFileName, ready for FileUtils; "" without a texture name.
    std::string texturePath() const;
    const SpriteFrameData* findFrame(const std::string& name) const;
};

/// Frames that are malformed, or (when the metadata gives a size) fall outside
/// the texture, are dropped with a log line; a sheet that is not a plist, has
/// no "frames" dict, an unknown format or an unsafe texture name is refused.
[[nodiscard]] std::optional<SpriteSheetData> parseSpriteSheet(const std::string& xml, const std::string& name,
                                                              const std::string& folder = "");
/// Through FileUtils; `folder` becomes the file's folder.
[[nodiscard]] std::optional<SpriteSheetData> loadSpriteSheetFile(const std::string& name);

/// Drops (with a log line each) frames whose footprint leaves a width x height
/// texture; call with the real texture's size once it is loaded. Returns how many were dropped.
size_t dropFramesOutsideTexture(SpriteSheetData& sheet, int width, int height, const std::string& name);

}  // namespace fl
