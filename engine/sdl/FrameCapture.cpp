/*
 * Reads back what the renderer has drawn and writes it as a PNG, either as numbered shots or as a
 * screenshot. Both go through savePicture(), which is static and reports only by its result, so
 * the callers note failures in _failed, which is never reset. A failed shot also sets
 * _shotsBroken, which stops later shots but not the screenshot.
 */
#include "engine/sdl/FrameCapture.h"

#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PngCodec.h"

namespace fl {

// every > 0 is tested before the modulo, which would otherwise divide by zero. With every = 30,
// frames 0, 30 and 60 qualify.
bool FrameCapture::wantsShot(uint64_t frame) const {
    return !_options.shotsDir.empty() && _options.every > 0 && !_shotsBroken &&
           frame % static_cast<uint64_t>(_options.every) == 0;
}

bool FrameCapture::savePicture(Renderer& renderer, const std::string& path) {
    Image image;
    if (!renderer.readPixels(&image.pixels, &image.width, &image.height)) {
        logError("no picture to save as %s: the frame could not be read back", path.c_str());
        return false;
    }
    // The frame on screen is opaque whatever alpha the blends left behind.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    if (!image.isValid()) {
        logError("a %d x %d picture cannot be saved as PNG (%s)", image.width, image.height, path.c_str());
        return false;
    }
    if (!savePngFile(image, path)) {
        logError("could not write the picture %s", path.c_str());
        return false;
    }
    return true;
}

// False covers both a frame that was not due and a failed save.
bool FrameCapture::saveShot(Renderer& renderer, uint64_t frame) {
    if (!wantsShot(frame)) return false;
    if (!_dirReady) {
        if (!FileUtils::makeDirectories(_options.shotsDir)) {
            logError("cannot make the shots folder %s: no frames will be saved there",
                     _options.shotsDir.c_str());
            _shotsBroken = _failed = true;
            return false;
        }
        _dirReady = true;
    }
    // Six digits keep the names in frame order up to 999999. A 20-digit number still fits, needing
    // 31 bytes with the terminator.
    char name[48];
    std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frame));
    if (savePicture(renderer, FileUtils::joinPath(_options.shotsDir, name))) return true;
    // One unwritable folder would fail every frame the same way.
    _shotsBroken = _failed = true;
    logError("no further frames are saved into %s", _options.shotsDir.c_str());
    return false;
}

bool FrameCapture::saveScreenshot(Renderer& renderer) {
    if (!wantsScreenshot()) return false;
    if (savePicture(renderer, _options.screenshot)) {
        logInfo("screenshot saved to %s", _options.screenshot.c_str());
        return true;
    }
    _failed = true;
    return false;
}

}  // namespace fl
