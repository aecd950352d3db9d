#pragma once
// Owns the textures made from image files, keyed by the path they were asked
// for with. Images are decoded by their content (PNG, .pvr.ccz, bare PVR);
// PNG pictures are premultiplied on load, PVR ones keep their header's flag,
// so every texture states its alpha and sprites pick the matching blend.
//
// Lifetimes: the cache holds one reference per stored texture. Dropping a
// texture from the cache (removeAllTextures, removeTextureForKey, a purge)
// only releases that reference: sprites and sprite frames that hold the
// texture keep it alive until they let go.
//
// Asynchronous loads: decoding runs on a small pool of loader threads
// (started on first use, joined by destroyInstance), several files side by
// side; the texture is made and `done` is called on the main thread, during
// the director's queued work at the start of a frame, strictly in request
// order. In deterministic mode (headless runs, tests) the files still decode
// on the pool, but each load completes on the frame after the one it was asked
// in (the main thread waits for its decode then), in request order, so runs
// repeat exactly. Textures are decoded straight into the form they are
// uploaded in (TextureDecode.h).
// Main thread only, except for the loader's own work.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace fl {

class Texture;

class TextureCache {
public:
    static TextureCache* getInstance();
    /// Stops the loader threads and drops every texture; pending completions are not called.
    static void destroyInstance();

    /// The texture for the image file `path` (looked up through FileUtils),
    /// loaded now unless cached. Null with a log line when the file is
    /// missing or not a picture the decoders take.
    Texture* addImage(const std::string& path);

    using Completion = std::function<void(Texture*)>;
    /// Loads `path` in the background; `done` receives the texture, or null
    /// when the load failed. A path already cached still completes through
    /// the queue, in order with the other requests. `done` may be empty.
    void addImageAsync(const std::string& path, Completion done);
    /// Takes PVR pictures as premultiplied whatever their header's flag says
    /// (off by default); applies to textures made after the call.
    void setPvrImagesHavePremultipliedAlpha(bool on);
    bool getPvrImagesHavePremultipliedAlpha() const;
    /// Switch before asking for loads; requests keep the mode they were made in.
    void setDeterministic(bool on);
    bool isDeterministic() const;
    /// Requests whose completion has not been called yet.
    size_t getPendingCount() const;

    /// The cached texture stored under `key` (the path it was loaded with), or null.
    Texture* getTextureForKey(const std::string& key) const;
    /// Stores a texture made elsewhere under `key`, replacing what was there.
    void addTexture(Texture* texture, const std::string& key);
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture* texture);
    void removeAllTextures();
    /// Drops the textures nothing but the cache refers to (the director's purge).
    void removeUnusedTextures();
    size_t getTextureCount() const;

    /// One line with the count and total bytes, then one line per texture
    /// (key, size in pixels, bytes), by key.
    std::string getDescription() const;

private:
    struct Impl;
    TextureCache();
    ~TextureCache();
    static void poll(unsigned generation);
    void requestPoll();

    std::unique_ptr<Impl> _impl;
};

}  // namespace fl
