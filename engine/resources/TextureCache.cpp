#include "engine/resources/TextureCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureDecode.h"

namespace fl {
namespace {

TextureCache* g_instance = nullptr;
unsigned g_generation = 0;

// `fullPath` is already resolved (it may be relative to the working folder),
// so it is read as it is rather than looked up again.
bool readResolvedFile(const std::string& fullPath, std::vector<uint8_t>* out) {
    FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return false;
    struct stat st;
    bool ok = ::fstat(fileno(f), &st) == 0 && st.st_size > 0 &&
              static_cast<uint64_t>(st.st_size) <= FileUtils::kDefaultMaxBytes;
    if (ok) {
        out->resize(static_cast<size_t>(st.st_size));
        ok = std::fread(out->data(), 1, out->size(), f) == out->size();
    }
    std::fclose(f);
    return ok;
}

// Thread-safe: touches no shared state, and the decoders are pure functions.
// PNG comes back premultiplied, so every texture shares one blend.
std::optional<DecodedTexture> decodeFile(const std::string& fullPath, const std::string& name) {
    std::vector<uint8_t> bytes;
    if (fullPath.empty() || !readResolvedFile(fullPath, &bytes)) return std::nullopt;
    std::optional<DecodedTexture> texture = decodeTexture(std::move(bytes), name);
    if (!texture || !texture->isValid()) return std::nullopt;
    return texture;
}

struct Job {
    std::string fullPath, name;
    bool finished = false;  // guarded by the loader mutex
    std::optional<DecodedTexture> texture;
};

// A screen asks for a handful of atlases at once; a few threads decode them
// side by side. More would only fight over memory bandwidth.
unsigned loaderThreadCount() {
    unsigned cores = std::thread::hardware_concurrency();
    return std::max(1u, std::min(4u, cores > 1 ? cores - 1 : 1u));
}

struct Request {
    std::string key;
    TextureCache::Completion done;
    std::string fullPath;             // "" when the file was not found
    bool deterministic = false;
    std::shared_ptr<Job> job;         // threaded decode, or null
};

}  // namespace

struct TextureCache::Impl {
    std::map<std::string, RefPtr<Texture>> textures;
    std::deque<Request> pending;
    bool deterministic = false;
    bool pvrPremultiplied = false;
    unsigned generation = 0;

    // Whether a poll waits in the director's queue; the token dies with the
    // queued function, which also tells when a director was destroyed under it.
    bool pollQueued = false;
    std::weak_ptr<int> pollToken;

    std::mutex mutex;
    std::condition_variable wake;      // the loaders: a job arrived, or stop
    std::condition_variable finished;  // the main thread: a job is done
    std::deque<std::shared_ptr<Job>> jobs;
    bool stopping = false;
    std::vector<std::thread> loaders;

    void loaderLoop();
    void startLoaders();
    Texture* store(const std::string& key, const DecodedTexture& texture);
    void stopLoader();
};

void TextureCache::Impl::loaderLoop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            job = jobs.front();
            jobs.pop_front();
        }
        std::optional<DecodedTexture> texture = decodeFile(job->fullPath, job->name);
        {
            std::lock_guard<std::mutex> lock(mutex);
            job->texture = std::move(texture);
            job->finished = true;
        }
        finished.notify_all();
    }
}

void TextureCache::Impl::startLoaders() {
    if (!loaders.empty()) return;
    for (unsigned i = 0, n = loaderThreadCount(); i < n; ++i) loaders.emplace_back([this] { loaderLoop(); });
}

void TextureCache::Impl::stopLoader() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        jobs.clear();
    }
    wake.notify_all();
    for (std::thread& t : loaders) t.join();
    loaders.clear();
}

Texture* TextureCache::Impl::store(const std::string& key, const DecodedTexture& decoded) {
    // Decoded PNG pictures are always premultiplied, so a straight one here is a PVR.
    bool premultiplied = decoded.premultiplied || pvrPremultiplied;
    Texture* texture =
        Texture::create(decoded.width, decoded.height, decoded.format, decoded.texels(), premultiplied);
    if (!texture) return nullptr;
    texture->setKey(key);
    textures[key] = texture;
    return texture;
}

TextureCache* TextureCache::getInstance() {
    if (!g_instance) {
        g_instance = new TextureCache();
        g_instance->_impl->generation = ++g_generation;
        Director::getInstance()->addPurgeHandler([] {
            if (g_instance) g_instance->removeUnusedTextures();
        });
    }
    return g_instance;
}

void TextureCache::destroyInstance() {
    TextureCache* cache = g_instance;
    g_instance = nullptr;
    delete cache;
}

TextureCache::TextureCache() : _impl(std::make_unique<Impl>()) {}

TextureCache::~TextureCache() {
    _impl->stopLoader();
    for (auto& entry : _impl->textures) entry.second->setKey("");
}

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        logWarn("texture cache: empty image path");
        return nullptr;
    }
    if (Texture* cached = getTextureForKey(path)) return cached;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        logWarn("texture cache: %s not found", path.c_str());
        return nullptr;
    }
    std::optional<DecodedTexture> decoded = decodeFile(full, path);
    Texture* texture = decoded ? _impl->store(path, *decoded) : nullptr;
    if (!texture) logWarn("texture cache: cannot load %s", path.c_str());
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, Completion done) {
    Request r;
    r.key = path;
    r.done = std::move(done);
    r.deterministic = _impl->deterministic;
    bool needsDecode = !path.empty() && !getTextureForKey(path);
    // A path already on its way is decoded once; the later request finds it cached.
    for (const Request& earlier : _impl->pending) {
        if (earlier.key == path) needsDecode = false;
    }
    if (needsDecode) {
        r.fullPath = FileUtils::getInstance()->fullPathForFilename(path);
        if (r.fullPath.empty()) {
            logWarn("texture cache: %s not found", path.c_str());
        } else {
            // Deterministic requests decode on the loaders too; only their
            // completion waits for its fixed frame.
            r.job = std::make_shared<Job>();
            r.job->fullPath = r.fullPath;
            r.job->name = path;
            {
                std::lock_guard<std::mutex> lock(_impl->mutex);
                _impl->startLoaders();
                _impl->jobs.push_back(r.job);
            }
            _impl->wake.notify_one();
        }
    }
    _impl->pending.push_back(std::move(r));
    requestPoll();
}

void TextureCache::requestPoll() {
    if (_impl->pollQueued && !_impl->pollToken.expired()) return;
    auto token = std::make_shared<int>(0);
    _impl->pollToken = token;
    _impl->pollQueued = true;
    unsigned generation = _impl->generation;
    Director::getInstance()->performInMainThread([token, generation] { poll(generation); });
}

void TextureCache::poll(unsigned generation) {
    TextureCache* cache = g_instance;
    if (!cache || cache->_impl->generation != generation) return;
    cache->_impl->pollQueued = false;
    // Requests made by the completions below wait for the next frame.
    size_t due = cache->_impl->pending.size();
    for (; due > 0; --due) {
        cache = g_instance;  // a completion may have destroyed the cache
        if (!cache || cache->_impl->generation != generation) return;
        Impl& impl = *cache->_impl;
        Request& front = impl.pending.front();
        std::optional<DecodedTexture> decoded;
        if (front.job) {
            std::unique_lock<std::mutex> lock(impl.mutex);
            // A deterministic request completes on the frame after it was
            // made, however long its decode takes.
            if (front.deterministic) impl.finished.wait(lock, [&] { return front.job->finished; });
            if (!front.job->finished) break;
            decoded = std::move(front.job->texture);
        }
        Request r = std::move(front);
        impl.pending.pop_front();
        Texture* texture = cache->getTextureForKey(r.key);
        if (!texture && decoded) texture = impl.store(r.key, *decoded);
        if (!texture) logWarn("texture cache: cannot load %s", r.key.c_str());
        if (r.done) r.done(texture);
    }
    cache = g_instance;
    if (cache && cache->_impl->generation == generation && !cache->_impl->pending.empty()) cache->requestPoll();
}

void TextureCache::setPvrImagesHavePremultipliedAlpha(bool on) { _impl->pvrPremultiplied = on; }

bool TextureCache::getPvrImagesHavePremultipliedAlpha() const { return _impl->pvrPremultiplied; }

void TextureCache::setDeterministic(bool on) { _impl->deterministic = on; }

bool TextureCache::isDeterministic() const { return _impl->deterministic; }

size_t TextureCache::getPendingCount() const { return _impl->pending.size(); }

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _impl->textures.find(key);
    return it == _impl->textures.end() ? nullptr : it->second.get();
}

void TextureCache::addTexture(Texture* texture, const std::string& key) {
    if (!texture || key.empty()) {
        logWarn("texture cache: refusing a null texture or an empty key");
        return;
    }
    auto it = _impl->textures.find(key);
    if (it != _impl->textures.end() && it->second.get() != texture) it->second->setKey("");
    texture->setKey(key);
    _impl->textures[key] = texture;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _impl->textures.find(key);
    if (it == _impl->textures.end()) return;
    it->second->setKey("");
    _impl->textures.erase(it);
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    for (auto it = _impl->textures.begin(); it != _impl->textures.end(); ++it) {
        if (it->second.get() == texture) {
            texture->setKey("");
            _impl->textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Taken out first: a texture's last release must not see a half-cleared map.
    std::map<std::string, RefPtr<Texture>> dropped;
    dropped.swap(_impl->textures);
    for (auto& entry : dropped) entry.second->setKey("");
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _impl->textures.begin(); it != _impl->textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->setKey("");
            it = _impl->textures.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TextureCache::getTextureCount() const { return _impl->textures.size(); }

std::string TextureCache::getDescription() const {
    auto bytesOf = [](const Texture* t) {
        return static_cast<unsigned long long>(t->getPixelsWide()) * static_cast<unsigned long long>(t->getPixelsHigh()) * 4ull;
    };
    unsigned long long total = 0;
    for (const auto& entry : _impl->textures) total += bytesOf(entry.second.get());
    std::string out = "TextureCache: " + std::to_string(_impl->textures.size()) + " textures, " +
                      std::to_string(total) + " bytes";
    for (const auto& entry : _impl->textures) {
        const Texture* t = entry.second.get();
        out += "\n  \"" + entry.first + "\" " + std::to_string(t->getPixelsWide()) + " x " +
               std::to_string(t->getPixelsHigh()) + ", " + std::to_string(bytesOf(t)) + " bytes";
    }
    return out;
}

}  // namespace fl
