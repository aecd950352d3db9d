/*
 * Collects drawn frames, pictures and raw files under checked output paths, then turns them into a
 * map of path to bytes. The add calls validate their input and copy it into per-kind maps, while
 * one shared table of claimed paths catches two products aimed at the same file. Refusals do not
 * throw: they append to a shared error list, so a caller has to look there after adding, packing
 * and encoding. Packing computes a layout per atlas from the stored frames, and encoding reads
 * those layouts, so an atlas that was never packed yields no output.
 */
#include "tools/assetgen/AssetPipeline.h"

#include "tools/assetgen/OutputTree.h"
#include "tools/assetgen/Parallel.h"
#include "tools/assetgen/PngWriter.h"

namespace assetgen {
namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test must come first, because the unsigned subtraction would wrap for a string
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isValidFrameName(const std::string& name) {
    if (name.empty() || name.size() > 200) return false;
    // Reading as unsigned char keeps bytes from 0x80 up, as in UTF-8 names, from turning negative
    // and failing the control character test.
    for (unsigned char c : name)
        if (c < 0x20 || c == '/' || c == '\\') return false;
    return true;
}

}  // namespace

std::string textureFileNameOf(const std::string& atlasBase) {
    size_t slash = atlasBase.rfind('/');
    return (slash == std::string::npos ? atlasBase : atlasBase.substr(slash + 1)) + ".pvr.ccz";
}

AssetPipeline::AssetPipeline(std::string sourceDir) : sourceDir_(std::move(sourceDir)) {}

bool AssetPipeline::claimPath(const std::string& path, const char* what) {
    // emplace leaves an existing entry alone, so on a clash it->second still names the first
    // claimant for the message.
    auto [it, fresh] = claimed_.emplace(path, what);
    if (!fresh) {
        errors_.push_back(std::string(what) + " \"" + path + "\" is written twice (already as " + it->second + ")");
        return false;
    }
    return true;
}

void AssetPipeline::addFrame(const std::string& atlas, const std::string& frame, cairo_surface_t* image) {
    std::string where = "frame \"" + frame + "\" of atlas \"" + atlas + "\"";
    if (!isSafeRelativePath(atlas) || endsWith(atlas, ".plist") || endsWith(atlas, ".pvr.ccz") ||
        endsWith(atlas, ".png")) {
        errors_.push_back(where + ": the atlas must be a base path such as \"textures/item-hd\"");
        return;
    }
    if (!isValidFrameName(frame)) {
        errors_.push_back(where + ": a frame name must be a plain file name");
        return;
    }
    Raster raster = rasterFromSurface(image);
    if (raster.width <= 0) {
        errors_.push_back(where + ": not a usable Cairo image surface");
        return;
    }
    // Creates the index on first use. This comes after the checks above so that a refused frame
    // cannot leave an empty atlas behind.
    std::map<std::string, size_t>& index = frameIndex_[atlas];
    if (index.count(frame)) {
        errors_.push_back(where + " is added twice");
        return;
    }
    // Only the first frame claims the two output paths; claiming per frame would report the second
    // frame as a clash.
    if (index.empty()) {
        claimPath(atlas + ".pvr.ccz", "atlas texture");
        claimPath(atlas + ".plist", "atlas frame list");
    }
    std::vector<NamedRaster>& frames = atlases_[atlas];
    // The size is read before the push, so it equals the position the frame is about to take: the
    // third frame gets 2.
    index[frame] = frames.size();
    frames.push_back({frame, std::move(raster)});
}

void AssetPipeline::addPicture(const std::string& path, cairo_surface_t* image) {
    Raster raster = rasterFromSurface(image);
    if (raster.width <= 0) {
        errors_.push_back("picture \"" + path + "\": not a usable Cairo image surface");
        return;
    }
    addPictureRaster(path, std::move(raster));
}

void AssetPipeline::addPictureRaster(const std::string& path, Raster raster) {
    if (!isSafeRelativePath(path) || !endsWith(path, ".png")) {
        errors_.push_back("picture \"" + path + "\": must be a relative path ending in .png");
        return;
    }
    // Claimed only after validation, so a refused path stays free for a later call.
    if (!claimPath(path, "picture")) return;
    pictures_[path] = std::move(raster);
}

void AssetPipeline::addFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!isSafeRelativePath(path)) {
        errors_.push_back("file \"" + path + "\": must be a relative path inside the asset root");
        return;
    }
    if (!claimPath(path, "file")) return;
    files_[path] = bytes;
}

bool AssetPipeline::frameSize(const std::string& atlas, const std::string& frame, FrameSize* out) const {
    auto a = frameIndex_.find(atlas);
    if (a == frameIndex_.end()) return false;
    auto f = a->second.find(frame);
    if (f == a->second.end()) return false;
    // at() finds the atlas because addFrame fills the index and the frame list together.
    const Raster& r = atlases_.at(atlas)[f->second].raster;
    *out = {r.width, r.height};
    return true;
}

bool AssetPipeline::pack(const PackOptions& options) {
    bool ok = true;
    for (const auto& [base, frames] : atlases_) {
        std::vector<PackItem> items;
        for (const NamedRaster& f : frames) items.push_back({f.name, f.raster.width, f.raster.height});
        PackResult r = packAtlas(items, options);
        // A failure does not stop the loop, so one run reports every atlas that fails. The failed
        // layout is stored too, and encode skips it by its ok flag.
        if (!r.ok) {
            errors_.push_back("atlas \"" + base + "\": " + r.error);
            ok = false;
        }
        layouts_[base] = std::move(r);
    }
    return ok;
}

std::map<std::string, std::vector<uint8_t>> AssetPipeline::encode(int threads) {
    struct Job {
        std::string path;
        // Points at a key inside layouts_, as picture points into pictures_. Both stay valid
        // because encode does not change those maps.
        const std::string* atlas = nullptr;
        const Raster* picture = nullptr;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    std::vector<Job> jobs;
    for (const auto& [base, layout] : layouts_) {
        if (!layout.ok) continue;
        Job j;
        j.path = base + ".pvr.ccz";
        j.atlas = &base;
        jobs.push_back(std::move(j));
    }
    for (const auto& [path, raster] : pictures_) {
        Job j;
        j.path = path;
        j.picture = &raster;
        jobs.push_back(std::move(j));
    }
    // Each call writes only to its own job and reads the shared maps through at(), which cannot
    // insert. Errors wait in the job because errors_ has no lock.
    parallelFor(jobs.size(), threads, [&](size_t i) {
        Job& j = jobs[i];
        if (j.atlas) {
            Raster texture = composeAtlas(atlases_.at(*j.atlas), layouts_.at(*j.atlas));
            j.bytes = wrapCcz(encodePvr(texture));
        } else {
            j.bytes = encodePng(*j.picture, &j.error);
            if (j.bytes.empty()) j.error = "picture \"" + j.path + "\": PNG encoding failed: " + j.error;
        }
    });
    std::map<std::string, std::vector<uint8_t>> out = files_;
    // Results are merged in job order, so the order of errors does not depend on thread timing. A
    // failed picture is left out while the rest is still returned.
    for (Job& j : jobs) {
        if (!j.error.empty()) {
            errors_.push_back(j.error);
            continue;
        }
        if (j.atlas) {
            // The plist names its texture without a directory, since both files share one:
            // "textures/item-hd.plist" refers to "item-hd.pvr.ccz".
            std::string plist = atlasPlist(layouts_.at(*j.atlas), textureFileNameOf(*j.atlas));
            out[*j.atlas + ".plist"] = std::vector<uint8_t>(plist.begin(), plist.end());
        }
        out[j.path] = std::move(j.bytes);
    }
    return out;
}

}  // namespace assetgen
