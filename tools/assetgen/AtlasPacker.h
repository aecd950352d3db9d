#pragma once
// Places an atlas's frames in one texture: no rotation, a fixed gap between
// frames and around the edge, the smallest area found over a range of widths.

#include <string>
#include <vector>

namespace assetgen {

struct PackItem {
    std::string name;
    int width = 0;
    int height = 0;
};

struct PackedFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

struct PackResult {
    bool ok = false;
    /// Why packing failed; empty on success.
    std::string error;
    int width = 0, height = 0;
    /// Sorted by name.
    std::vector<PackedFrame> frames;
};

struct PackOptions {
    int maxSide = 2048;
    /// Transparent (or edge-extended) pixels between frames and along the edges.
    int padding = 2;
};

/// Deterministic: the result depends only on the set of (name, size) pairs,
/// not on their order. Fails when the frames cannot share one maxSide square,
/// when a name repeats or a size is not positive.
PackResult packAtlas(std::vector<PackItem> items, const PackOptions& options = {});

}  // namespace assetgen
