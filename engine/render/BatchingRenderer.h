#pragma once
// What the device renderers share: consecutive commands with the same texture, blend function and
// clip rectangle go out as one batch, and a command whose key differs from the open batch's (or a
// batch grown to its limit) sends the open batch first. The device says what a texture and a clip
// rectangle are on it, holds the batched vertices in its own format and sends a batch; the geometry
// each command becomes stays the device's own.
#include "engine/render/Renderer.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class BatchingRenderer : public Renderer {
public:
    // Batches sent in the last frame, for tests and benchmarks.
    int batchesLastFrame() const { return callsLastFrame_; }

protected:
    // A batch keeps to one vertex count that every device takes in one call.
    static constexpr std::size_t kMaxBatchVertices = 60000;

    struct BatchKey {
        uint64_t textureId = 0;      // 0: solid colour (the device's white texture)
        std::uintptr_t texture = 0;  // the device's texture
        BlendFunc blend;
        bool clipped = false;
        int clip[4] = {0, 0, 0, 0};  // the device's clip rectangle in pixels: x, y, width, height
        bool operator==(const BatchKey& o) const;
    };

    // Fully transparent under a source-alpha factor: the quad leaves every pixel as it is.
    static bool changesNothing(const QuadCommand& q) { return q.color.a == 0 && q.blend.src == BlendFunc::SRC_ALPHA; }
    // The quad's texture coordinates; a solid quad spans the white texture corner to corner.
    static const Vec2* quadUv(const QuadCommand& q);

    // Makes the open batch the one for this texture, blend function and clip, sending the old one
    // when it differs. False when nothing may be drawn: the device is not ready, the texture has no
    // device copy, or the clip rectangle is empty.
    bool prepare(const Texture2D* texture, BlendFunc blend, bool clipped, const Rect& clip);
    // Sends the open batch when it holds anything; the batched vertices are emptied either way.
    void flush();
    // At the start of a frame: nothing batched or open, no batch counted.
    void startFrame();
    // At its end: the rest sent, the frame's batches counted.
    void finishFrame();
    // The device's objects are gone: the open batch is forgotten, not sent.
    void closeBatch() { open_ = false; }

    // ---- the device ----------------------------------------------------------------------------
    virtual bool deviceReady() const { return true; }
    // Whether a command with this clip is clipped on the device, and to what (out).
    virtual bool deviceClip(bool clipped, const Rect& clip, int out[4]) const = 0;
    // The device's copy of the texture (uploaded on first use), 0 when there is none.
    virtual std::uintptr_t deviceTexture(const Texture2D* texture) = 0;
    // The white texture solid colour is drawn with, 0 when there is none.
    virtual std::uintptr_t solidTexture() = 0;
    virtual std::size_t batchedVertices() const = 0;
    // Draws what is batched with the key's texture, blend function and clip.
    virtual void sendBatch(const BatchKey& key) = 0;
    virtual void clearBatch() = 0;

private:
    BatchKey key_;
    bool open_ = false;
    int calls_ = 0, callsLastFrame_ = 0;
};

} // namespace engine
