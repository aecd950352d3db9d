#pragma once
// Saving drawn frames as PNG: one screenshot of the last frame, and/or every
// K-th frame into a folder as frame_000123.png. A picture that cannot be
// saved is logged and remembered as a failure; the run goes on.

#include <cstdint>
#include <string>

namespace fl {

class Renderer;

struct CaptureOptions {
    std::string screenshot;  // "" = none
    std::string shotsDir;    // "" = none
    int every = 0;           // with shotsDir: frames 0, K, 2K, ...
};

class FrameCapture {
public:
    explicit FrameCapture(CaptureOptions options) : _options(std::move(options)) {}

    bool wantsScreenshot() const { return !_options.screenshot.empty(); }
    /// True when `frame` goes into the shots folder.
    bool wantsShot(uint64_t frame) const;
    /// Saves what `renderer` has drawn so far as the shot of `frame`.
    bool saveShot(Renderer& renderer, uint64_t frame);
    bool saveScreenshot(Renderer& renderer);
    /// A requested picture could not be saved.
    bool hasFailed() const { return _failed; }

    /// The frame's pixels (made opaque, as they are seen) into a PNG at `path`.
    static bool savePicture(Renderer& renderer, const std::string& path);

private:
    CaptureOptions _options;
    bool _dirReady = false;
    bool _shotsBroken = false;
    bool _failed = false;
};

}  // namespace fl
