/*
 * Stands in for a drawing backend by copying the geometry of each accepted call into a list and
 * counting the batches a real one would issue. Both draw methods go through countBatch(), which
 * compares a call with the one before it; flush() closes the batch, and so do endFrame() and
 * setRenderTarget() through it. The list and count last until the next beginFrame() or clear().
 */
#include "engine/render/RecordingRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace fl {
namespace {

class RecordedTextureData : public TextureData {
public:
    RecordedTextureData(int w, int h, const uint8_t* rgba) {
        // Null pixels, as for a render target, leave the vector empty rather than zero-filled.
        if (rgba) pixels.assign(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    }
    std::vector<uint8_t> pixels;
};

class RecordedTarget : public RenderTarget {
public:
    RecordedTarget(int w, int h, Texture* texture) : RenderTarget(w, h), _texture(texture) {}
    Texture* getTexture() const override { return _texture.get(); }

private:
    // A counted reference, so the texture lives at least as long as its target.
    RefPtr<Texture> _texture;
};

}  // namespace

RecordingRenderer::RecordingRenderer(const Size& viewSize) : _viewRect(Vec2(), viewSize) {}

std::unique_ptr<TextureData> RecordingRenderer::createTextureData(int width, int height, const uint8_t* rgba) {
    return std::make_unique<RecordedTextureData>(width, height, rgba);
}

const std::vector<uint8_t>* RecordingRenderer::pixelsOf(const Texture* texture) {
    // The cast yields null for data made by another kind of renderer, so the caller gets null
    // instead of a wrong read.
    auto* data = texture ? dynamic_cast<RecordedTextureData*>(texture->getData()) : nullptr;
    return data ? &data->pixels : nullptr;
}

void RecordingRenderer::beginFrame(const Size& viewSize, const Color4B&) {
    // Clearing also closes the batch, so the frame's first draw counts as a new call. A render
    // target that is still set stays set.
    clear();
    _viewRect = Rect(Vec2(), viewSize);
    ++_framesBegun;
}

void RecordingRenderer::endFrame() {
    flush();
    ++_framesEnded;
}

void RecordingRenderer::clear() {
    _calls.clear();
    _drawCalls = 0;
    _batchOpen = false;
}

void RecordingRenderer::countBatch(Texture* texture, const BlendFunc& blend) {
    // Only the latest batch is compared: textures A, A, B, A with one blend function count as
    // three calls.
    if (_batchOpen && texture == _batchTexture && blend == _batchBlend) return;
    ++_drawCalls;
    _batchOpen = true;
    _batchTexture = texture;
    _batchBlend = blend;
}

void RecordingRenderer::drawQuad(Texture* texture, const BlendFunc& blend, const Quad& quad) {
    countBatch(texture, blend);
    Call c;
    c.texture = texture;
    c.blend = blend;
    c.vertices.assign(quad.corners, quad.corners + 4);
    c.axisAligned = quad.axisAligned;
    c.target = _target;
    _calls.push_back(std::move(c));
}

void RecordingRenderer::drawTriangles(Texture* texture, const BlendFunc& blend, const Vertex* vertices,
                                      int vertexCount, const int* indices, int indexCount) {
    if (!vertices || vertexCount <= 0 || !indices || indexCount <= 0 || indexCount % 3 != 0) {
        logWarn("RecordingRenderer: ignoring %d vertices with %d indices", vertexCount, indexCount);
        return;
    }
    // Every index is checked before anything is counted or stored, so a refused call leaves no
    // trace in the statistics.
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) {
            logWarn("RecordingRenderer: index %d out of %d vertices", indices[i], vertexCount);
            return;
        }
    }
    countBatch(texture, blend);
    Call c;
    c.triangles = true;
    c.texture = texture;
    c.blend = blend;
    c.vertices.assign(vertices, vertices + vertexCount);
    c.indices.assign(indices, indices + indexCount);
    c.target = _target;
    _calls.push_back(std::move(c));
}

void RecordingRenderer::flush() { _batchOpen = false; }

RenderTarget* RecordingRenderer::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0 || width > Texture::kMaxSide || height > Texture::kMaxSide) {
        logWarn("RecordingRenderer: no %d x %d render target", width, height);
        return nullptr;
    }
    Texture* texture = Texture::createWithData(width, height, createTextureData(width, height, nullptr), true);
    if (!texture) return nullptr;
    auto* target = new RecordedTarget(width, height, texture);
    // The target is handed over autoreleased; a caller that wants to keep it must retain it.
    target->autorelease();
    return target;
}

void RecordingRenderer::setRenderTarget(RenderTarget* target, const Color4B&) {
    // Draws on either side of a target change cannot share a batch, even with the same texture and
    // blend function.
    flush();
    // A plain pointer, not a reference: the target must stay alive while it is set.
    _target = target;
}

Rect RecordingRenderer::getViewRect() const {
    if (_target) return Rect(0, 0, static_cast<float>(_target->getWidth()), static_cast<float>(_target->getHeight()));
    return _viewRect;
}

bool RecordingRenderer::readPixels(std::vector<uint8_t>*, int*, int*) { return false; }

}  // namespace fl
