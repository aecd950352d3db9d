#pragma once
// The sink every drawing module writes to: it keeps frames by atlas, single
// pictures and plain files, refuses bad names, and turns everything into the
// bytes of the runtime asset tree.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/AtlasPacker.h"
#include "tools/assetgen/AtlasWriter.h"
#include "tools/assetgen/Raster.h"

namespace assetgen {

struct FrameSize {
    int width = 0, height = 0;
};

class AssetPipeline : public AssetSink {
public:
    explicit AssetPipeline(std::string sourceDir);

    void addFrame(const std::string& atlas, const std::string& frame, cairo_surface_t* image) override;
    void addPicture(const std::string& path, cairo_surface_t* image) override;
    void addFile(const std::string& path, const std::vector<uint8_t>& bytes) override;
    const std::string& sourceDir() const override { return sourceDir_; }

    /// For the pipeline's own products (fonts, contact sheets): pixels as they are.
    void addPictureRaster(const std::string& path, Raster raster);

    /// Atlas base -> frames, in the order they were added.
    const std::map<std::string, std::vector<NamedRaster>>& atlases() const { return atlases_; }
    const std::map<std::string, Raster>& pictures() const { return pictures_; }
    const std::map<std::string, std::vector<uint8_t>>& files() const { return files_; }
    /// Size of a frame of an atlas; false when the atlas has no such frame.
    bool frameSize(const std::string& atlas, const std::string& frame, FrameSize* out) const;

    /// Everything refused so far, one sentence each.
    const std::vector<std::string>& errors() const { return errors_; }
    void addError(std::string message) { errors_.push_back(std::move(message)); }
    /// Things worth a look that do not fail the run.
    const std::vector<std::string>& warnings() const { return warnings_; }
    void addWarning(std::string message) { warnings_.push_back(std::move(message)); }

    /// Packs every atlas (errors for those that do not fit). Call once, after drawing.
    bool pack(const PackOptions& options = {});
    const std::map<std::string, PackResult>& layouts() const { return layouts_; }

    /// Path -> bytes of every output file: atlases, pictures (PNG) and files.
    /// Encoding runs on `threads` threads (0: one per core). Call after pack().
    std::map<std::string, std::vector<uint8_t>> encode(int threads);

private:
    bool claimPath(const std::string& path, const char* what);

    std::string sourceDir_;
    std::map<std::string, std::vector<NamedRaster>> atlases_;
    std::map<std::string, std::map<std::string, size_t>> frameIndex_;
    std::map<std::string, Raster> pictures_;
    std::map<std::string, std::vector<uint8_t>> files_;
    std::map<std::string, std::string> claimed_;  // output path -> what made it
    std::map<std::string, PackResult> layouts_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

/// "textures/item-hd" -> "item-hd.pvr.ccz"
std::string textureFileNameOf(const std::string& atlasBase);

}  // namespace assetgen
