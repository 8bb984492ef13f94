#pragma once
// engine::Renderer on OpenGL ES 2.0 alone (the phone's GL surface; on the desktop an EGL context).
//
// Everything goes through one shader program and one vertex buffer: commands become triangles in
// design units, which the vertex shader stretches over the whole output in both axes (the design
// area's y axis points up, like GL's). Each batch (BatchingRenderer: consecutive commands with the
// same texture, blend function and clip rectangle) is one draw call; solid colour is drawn with a
// white texture. Blending
// and clipping follow the SDL backend: the blend function's two factors apply to colour and alpha
// alike, a clip rectangle is a scissor rectangle rounded to whole pixels, and an empty clip hides
// everything.
//
// Textures are uploaded on first use from the Texture2D's CPU pixels and kept by its uniqueId. A
// destroyed Texture2D's copy is freed at the start of the next frame (its id waits in this renderer's
// TextureReleaseQueue).
//
// GL objects are made lazily in whatever context is current at the first frame. When the context is
// lost and made again (the phone's surface created anew), reloadDeviceObjects() forgets every old
// name without deleting it (they died with the old context) and the next frame makes them again in
// the new one. All calls belong to the thread whose context is current; the destructor deletes the
// objects, so it must run with the renderer's context current (or after reloadDeviceObjects when the
// context is gone).
#include "engine/render/BatchingRenderer.h"
#include "engine/resources/TextureReleaseQueue.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class GlesRenderer : public BatchingRenderer {
public:
    // designSize: the design area in design units (1280 x 720 by default).
    explicit GlesRenderer(Size designSize = Size(1280, 720));
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    void setDesignSize(Size size) { design_ = size; }
    // Pixel size of the surface drawn into (the viewport); set when the surface is created or changes.
    void setOutputSize(int width, int height);
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    // Clear colour of every frame (default opaque black).
    void setClearColor(Color4B c) { clear_ = c; }

    // Frees the copies of textures destroyed since the last frame, makes the GL objects if needed,
    // sets the viewport and clears the output.
    void beginFrame() override;
    // Sends what is still batched. Swapping buffers is the caller's business.
    void endFrame() override;
    void drawQuad(const QuadCommand& quad) override;
    void drawStrip(const StripCommand& strip) override;
    // The GL context was made anew: every GL name is forgotten and made again at the next frame.
    void reloadDeviceObjects() override;

    // Figures of the last frame, for tests and benchmarks.
    int drawCallsLastFrame() const { return batchesLastFrame(); }
    std::size_t cachedTextureCount() const { return textures_.size(); }
    // False when the shader program could not be built (logged once; nothing is drawn).
    bool isUsable() const { return usable_; }

private:
    struct GlVertex {
        float x, y;  // design units
        float u, v;
        uint8_t r, g, b, a;
    };
    // BatchingRenderer's device; the clip rectangle's y counts from the bottom.
    bool deviceReady() const override { return usable_ && made_; }
    bool deviceClip(bool clipped, const Rect& clip, int out[4]) const override;
    std::uintptr_t deviceTexture(const Texture2D* texture) override { return textureFor(texture); }
    std::uintptr_t solidTexture() override { return white_; }
    std::size_t batchedVertices() const override { return vertices_.size(); }
    void sendBatch(const BatchKey& key) override;
    void clearBatch() override { vertices_.clear(); }

    bool makeDeviceObjects();
    void deleteDeviceObjects();
    void forgetDeviceObjects();
    GLuint textureFor(const Texture2D* texture);
    void push(Vec2 position, Vec2 uv, Color4B color);
    void forget(uint64_t textureId);

    Size design_;
    Color4B clear_{0, 0, 0, 255};
    int outW_ = 1, outH_ = 1;
    bool made_ = false;
    bool usable_ = true;
    GLuint program_ = 0, buffer_ = 0, white_ = 0;
    GLint scaleUniform_ = -1, samplerUniform_ = -1;
    GLint maxTextureSize_ = 0;
    std::vector<GlVertex> vertices_;
    std::unordered_map<uint64_t, GLuint> textures_;  // 0: upload failed, not retried
    TextureReleaseQueue released_;
};

} // namespace engine
