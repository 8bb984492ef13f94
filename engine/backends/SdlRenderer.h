#pragma once
// engine::Renderer on an SDL_Renderer. Commands are converted to window pixels (the design area is
// stretched over the whole output in both axes, y flipped) and each batch (BatchingRenderer:
// consecutive commands with the same texture, blend function and clip rectangle) goes out as one
// SDL_RenderGeometry call.
//
// Textures are uploaded on first use from the Texture2D's CPU pixels and kept by its uniqueId. A
// destroyed Texture2D's copy is freed at the start of the next frame (its id waits in this renderer's
// TextureReleaseQueue); whatever is left goes with the renderer.
#include "engine/render/BatchingRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/resources/TextureReleaseQueue.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// Pixel size of what `renderer` draws into: its target texture when one is set, else its window.
bool renderOutputSize(SDL_Renderer* renderer, int* width, int* height);

class SdlRenderer : public BatchingRenderer {
public:
    // `renderer` is not owned and must outlive this object. designSize: the design area in design
    // units (1280 x 720 by default).
    explicit SdlRenderer(SDL_Renderer* renderer, Size designSize = Size(1280, 720));
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void setDesignSize(Size size) { design_ = size; }
    // ShowAll keeps the design area's shape on any output: scaled to fit, centred, and nothing is
    // drawn in the bars beside it (they stay the clear colour). Default: stretched (ExactFit).
    void setResolutionPolicy(ResolutionPolicy policy) { policy_ = policy; }
    // The design area on the output in pixels, as of the last beginFrame.
    Rect viewport() const { return viewport_; }
    // Clear colour of every frame (default opaque black).
    void setClearColor(Color4B c) { clear_ = c; }

    // Frees the copies of textures destroyed since the last frame, clears the output and reads its
    // current pixel size.
    void beginFrame() override;
    // Sends what is still batched. Presenting is the caller's business (screenshots read first).
    void endFrame() override;
    void drawQuad(const QuadCommand& quad) override;
    void drawStrip(const StripCommand& strip) override;
    // The device lost its textures (GL context made again): drops every uploaded copy.
    void reloadDeviceObjects() override;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Figures of the last frame, for tests and benchmarks.
    int geometryCallsLastFrame() const { return batchesLastFrame(); }
    std::size_t cachedTextureCount() const { return textures_.size(); }
    bool holdsCopyOf(const Texture2D* texture) const { return textures_.count(texture->uniqueId()) != 0; }

private:
    // BatchingRenderer's device.
    bool deviceClip(bool clipped, const Rect& clip, int out[4]) const override;
    std::uintptr_t deviceTexture(const Texture2D* texture) override;
    std::uintptr_t solidTexture() override;
    std::size_t batchedVertices() const override { return vertices_.size(); }
    void sendBatch(const BatchKey& key) override;
    void clearBatch() override;

    SDL_Texture* textureFor(const Texture2D* texture);
    SDL_Texture* whiteTexture();
    SDL_BlendMode blendModeFor(BlendFunc blend);
    void applyBlend(SDL_Texture* texture, BlendFunc blend);
    SDL_Vertex toVertex(Vec2 design, Vec2 uv, Color4B color) const;
    // Whether a quad's texture is turned against the screen (see drawQuad).
    static bool turnedOnScreen(const SDL_Vertex corners[4]);
    // The software renderer's way to draw such a quad (the open batch's texture, blend and clip).
    void copyTurned(const QuadCommand& quad, const SDL_Vertex corners[4]);
    SDL_Rect clipToPixels(const Rect& clip) const;
    void forget(uint64_t textureId);

    SDL_Renderer* renderer_;
    bool software_ = false;  // SDL's software renderer, with its own ways (see drawQuad)
    Size design_;
    Color4B clear_{0, 0, 0, 255};
    int outW_ = 1, outH_ = 1;
    float sx_ = 1, sy_ = 1;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    Rect viewport_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::unordered_map<uint64_t, SDL_Texture*> textures_;
    TextureReleaseQueue released_;
    SDL_Texture* white_ = nullptr;
    std::unordered_map<uint64_t, SDL_BlendMode> blendModes_;
};

} // namespace engine
