#include "tools/assetgen/AtlasPacker.h"

#include <algorithm>
#include <map>
#include <utility>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace assetgen {
namespace {

struct Trial {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<stbrp_rect> rects;
};

// Packs into a width x maxSide region and reports the height actually used.
Trial tryWidth(const std::vector<PackItem>& items, int width, const PackOptions& o) {
    Trial t;
    int pad = o.padding;
    int regionW = width - pad, regionH = o.maxSide - pad;
    if (regionW <= 0 || regionH <= 0) return t;
    std::vector<stbrp_node> nodes(static_cast<size_t>(regionW));
    stbrp_context ctx;
    stbrp_init_target(&ctx, regionW, regionH, nodes.data(), regionW);
    t.rects.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        t.rects[i].id = int(i);
        t.rects[i].w = items[i].width + pad;
        t.rects[i].h = items[i].height + pad;
    }
    if (!stbrp_pack_rects(&ctx, t.rects.data(), int(t.rects.size()))) return t;
    int usedW = 0, usedH = 0;
    for (const stbrp_rect& r : t.rects) {
        usedW = std::max(usedW, r.x + r.w);
        usedH = std::max(usedH, r.y + r.h);
    }
    t.ok = true;
    t.width = usedW + pad;
    t.height = usedH + pad;
    return t;
}

}  // namespace

PackResult packAtlas(std::vector<PackItem> items, const PackOptions& o) {
    PackResult result;
    // Input order must not matter: sort by height, then width, then name, so
    // that the packer sees one order for one set.
    std::sort(items.begin(), items.end(), [](const PackItem& a, const PackItem& b) {
        if (a.height != b.height) return a.height > b.height;
        if (a.width != b.width) return a.width > b.width;
        return a.name < b.name;
    });
    long long area = 0;
    int widest = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const PackItem& it = items[i];
        if (it.width <= 0 || it.height <= 0) {
            result.error = "frame \"" + it.name + "\" has no pixels";
            return result;
        }
        if (it.width + 2 * o.padding > o.maxSide || it.height + 2 * o.padding > o.maxSide) {
            result.error = "frame \"" + it.name + "\" (" + std::to_string(it.width) + " x " +
                           std::to_string(it.height) + ") is larger than the " + std::to_string(o.maxSide) +
                           "-pixel atlas side";
            return result;
        }
        area += (long long)(it.width + o.padding) * (it.height + o.padding);
        widest = std::max(widest, it.width + 2 * o.padding);
    }
    std::vector<PackItem> byName = items;
    std::sort(byName.begin(), byName.end(), [](const PackItem& a, const PackItem& b) { return a.name < b.name; });
    for (size_t i = 1; i < byName.size(); ++i) {
        if (byName[i].name == byName[i - 1].name) {
            result.error = "frame \"" + byName[i].name + "\" is given twice";
            return result;
        }
    }
    if (items.empty()) {
        result.ok = true;
        result.width = result.height = 1;
        return result;
    }

    // Widths from the widest frame up to the cap in steps of 16; the smallest
    // area wins, then the squarer shape.
    std::vector<int> widths;
    for (int w = widest; w < o.maxSide; w += 16) widths.push_back(w);
    widths.push_back(o.maxSide);
    Trial best;
    long long bestArea = 0;
    for (int width : widths) {
        if ((long long)width * o.maxSide < area) continue;
        Trial t = tryWidth(items, width, o);
        if (!t.ok) continue;
        long long a = (long long)t.width * t.height;
        if (!best.ok || a < bestArea ||
            (a == bestArea && std::max(t.width, t.height) < std::max(best.width, best.height))) {
            best = std::move(t);
            bestArea = a;
        }
        // Wider cannot help once the height is down to the tallest frame.
        if (best.height <= items.front().height + 2 * o.padding) break;
    }
    if (!best.ok) {
        result.error = std::to_string(items.size()) + " frames do not fit one " + std::to_string(o.maxSide) +
                       " x " + std::to_string(o.maxSide) + " texture; move some frames to another atlas";
        return result;
    }
    result.ok = true;
    result.width = best.width;
    result.height = best.height;
    // Frames of one size are interchangeable slots: hand the slots to the names
    // in sorted order, so that no tie in the packer's own sorting shows.
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> slots;
    std::map<std::pair<int, int>, std::vector<std::string>> names;
    for (const stbrp_rect& r : best.rects) {
        const PackItem& it = items[size_t(r.id)];
        slots[{it.width, it.height}].push_back({r.y + o.padding, r.x + o.padding});
        names[{it.width, it.height}].push_back(it.name);
    }
    for (auto& [size, list] : slots) {
        std::sort(list.begin(), list.end());
        std::vector<std::string>& n = names[size];
        std::sort(n.begin(), n.end());
        for (size_t i = 0; i < list.size(); ++i)
            result.frames.push_back({n[i], list[i].second, list[i].first, size.first, size.second});
    }
    std::sort(result.frames.begin(), result.frames.end(),
              [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
    return result;
}

}  // namespace assetgen
