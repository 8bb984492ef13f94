#include "engine/backends/SdlRenderer.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
SDL_BlendFactor toSdlFactor(uint32_t f)
{
    switch (f) {
    case BlendFunc::ZERO: return SDL_BLENDFACTOR_ZERO;
    case BlendFunc::ONE: return SDL_BLENDFACTOR_ONE;
    case BlendFunc::SRC_COLOR: return SDL_BLENDFACTOR_SRC_COLOR;
    case BlendFunc::ONE_MINUS_SRC_COLOR: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case BlendFunc::SRC_ALPHA: return SDL_BLENDFACTOR_SRC_ALPHA;
    case BlendFunc::ONE_MINUS_SRC_ALPHA: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case BlendFunc::DST_ALPHA: return SDL_BLENDFACTOR_DST_ALPHA;
    case BlendFunc::ONE_MINUS_DST_ALPHA: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case BlendFunc::DST_COLOR: return SDL_BLENDFACTOR_DST_COLOR;
    case BlendFunc::ONE_MINUS_DST_COLOR: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    default: return SDL_BLENDFACTOR_ONE;
    }
}

uint64_t blendKey(BlendFunc b) { return (uint64_t(b.src) << 32) | b.dst; }
} // namespace

bool renderOutputSize(SDL_Renderer* renderer, int* width, int* height)
{
    *width = *height = 0;
    if (!renderer) return false;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
        if (SDL_QueryTexture(target, nullptr, nullptr, width, height) != 0) return false;
    } else if (SDL_GetRendererOutputSize(renderer, width, height) != 0) {
        return false;
    }
    return *width > 0 && *height > 0;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Size designSize) : renderer_(renderer), design_(designSize)
{
    SDL_RendererInfo info;
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

SdlRenderer::~SdlRenderer()
{
    for (auto& entry : textures_)
        if (entry.second) SDL_DestroyTexture(entry.second);
    if (white_) SDL_DestroyTexture(white_);
}

void SdlRenderer::beginFrame()
{
    if (!released_.empty())
        for (uint64_t id : released_.take()) forget(id);
    if (!renderOutputSize(renderer_, &outW_, &outH_)) outW_ = outH_ = 1;
    viewport_ = designViewport(design_, Size(float(outW_), float(outH_)), policy_);
    sx_ = viewport_.size.width / design_.width;
    sy_ = viewport_.size.height / design_.height;
    startFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame()
{
    finishFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

SDL_Vertex SdlRenderer::toVertex(Vec2 p, Vec2 uv, Color4B c) const
{
    SDL_Vertex v;
    v.position.x = viewport_.minX() + p.x * sx_;
    v.position.y = viewport_.minY() + (design_.height - p.y) * sy_;
    v.color = SDL_Color{c.r, c.g, c.b, c.a};
    v.tex_coord.x = uv.x;
    v.tex_coord.y = uv.y;
    return v;
}

SDL_Rect SdlRenderer::clipToPixels(const Rect& clip) const
{
    // Round both edges, so neighbouring clip rectangles share their pixel edge.
    const float ox = viewport_.minX(), oy = viewport_.minY();
    int x0 = int(std::lround(ox + clip.minX() * sx_)), x1 = int(std::lround(ox + clip.maxX() * sx_));
    int y0 = int(std::lround(oy + (design_.height - clip.maxY()) * sy_));
    int y1 = int(std::lround(oy + (design_.height - clip.minY()) * sy_));
    // Nothing reaches the bars beside a kept-in-shape picture.
    const int left = int(std::lround(ox)), right = int(std::lround(viewport_.maxX()));
    const int top = int(std::lround(oy)), bottom = int(std::lround(viewport_.maxY()));
    x0 = std::clamp(x0, left, right);
    x1 = std::clamp(x1, left, right);
    y0 = std::clamp(y0, top, bottom);
    y1 = std::clamp(y1, top, bottom);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool SdlRenderer::deviceClip(bool clipped, const Rect& clip, int out[4]) const
{
    // With bars beside the picture, everything is clipped to the design area, so a shaken layer or
    // a ball rolling in from off screen never shows in them.
    const bool barred = viewport_.size.width < float(outW_) || viewport_.size.height < float(outH_);
    if (!clipped && !barred) return false;
    const SDL_Rect r = clipToPixels(clipped ? clip : Rect(0, 0, design_.width, design_.height));
    out[0] = r.x;
    out[1] = r.y;
    out[2] = r.w;
    out[3] = r.h;
    return true;
}

std::uintptr_t SdlRenderer::deviceTexture(const Texture2D* texture) { return reinterpret_cast<std::uintptr_t>(textureFor(texture)); }

std::uintptr_t SdlRenderer::solidTexture() { return reinterpret_cast<std::uintptr_t>(whiteTexture()); }

void SdlRenderer::drawQuad(const QuadCommand& q)
{
    if (changesNothing(q)) return;
    if (!prepare(q.texture, q.blend, q.clipped, q.clip)) return;
    Vec2 corners[4];
    q.corners(corners);
    const int base = int(vertices_.size());
    const Vec2* uv = quadUv(q);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = toVertex(corners[i], uv[i], q.color);
    // The shared diagonal runs from the top-left to the bottom-right corner on screen. SDL 2.26's
    // software renderer draws two triangles that make an upright rectangle as a rectangle copy
    // spanned by that diagonal, and mirrors or misplaces the copy when the diagonal runs upwards.
    const int quad[6] = {3, 0, 1, 3, 1, 2};
    if (software_ && q.texture && turnedOnScreen(v)) {
        // Nor can that copy turn the picture: a frame stored on its side, or a quarter-turned
        // sprite, would come out unturned (and its triangles crash 2.26's rasteriser at full
        // screen). SDL's turned copy draws it, in its place in the batch order.
        copyTurned(q, v);
        return;
    }
    for (const SDL_Vertex& corner : v) vertices_.push_back(corner);
    for (int i : quad) indices_.push_back(base + i);
}

void SdlRenderer::copyTurned(const QuadCommand& q, const SDL_Vertex v[4])
{
    flush();  // what came before goes first
    SDL_Texture* texture = textureFor(q.texture);  // uploaded already by prepare
    const Color4B color = q.color;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    float u0 = v[0].tex_coord.x, u1 = u0, t0 = v[0].tex_coord.y, t1 = t0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
        u0 = std::min(u0, v[i].tex_coord.x), u1 = std::max(u1, v[i].tex_coord.x);
        t0 = std::min(t0, v[i].tex_coord.y), t1 = std::max(t1, v[i].tex_coord.y);
    }
    // Where the picture's corners are on screen, in the texture region's own terms (0 or 1 across
    // and down): the corner shown top left and the one shown top right tell the turn and flip.
    auto at = [&](float x, float y) {
        for (int i = 0; i < 4; ++i)
            if (v[i].position.x == x && v[i].position.y == y)
                return std::make_pair(v[i].tex_coord.x == u1, v[i].tex_coord.y == t1);
        return std::make_pair(false, false);
    };
    const auto topLeft = at(x0, y0), topRight = at(x1, y0);
    double angle = 90;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    if (topLeft == std::make_pair(true, false) && topRight == std::make_pair(true, true)) angle = 270;
    else if (topLeft == std::make_pair(true, true)) flip = SDL_FLIP_HORIZONTAL;
    else if (topLeft == std::make_pair(false, false)) flip = SDL_FLIP_VERTICAL;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const SDL_Rect src{int(std::lround(u0 * float(tw))), int(std::lround(t0 * float(th))),
                       int(std::lround((u1 - u0) * float(tw))), int(std::lround((t1 - t0) * float(th)))};
    // The copy is turned about its centre: unturned, it is the screen rectangle on its side.
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, w = y1 - y0, h = x1 - x0;
    const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    int c[4];
    const bool clipped = deviceClip(q.clipped, q.clip, c);
    const SDL_Rect clip{c[0], c[1], c[2], c[3]};
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    applyBlend(texture, q.blend);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    if (SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr, flip) != 0)
        log("SdlRenderer: SDL_RenderCopyExF failed: %s", SDL_GetError());
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

bool SdlRenderer::turnedOnScreen(const SDL_Vertex corners[4])
{
    // An upright rectangle on screen whose texture runs across a screen edge: along an edge
    // straight up the screen the texture's u must stay, along one straight across its v.
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& a = corners[i];
        const SDL_Vertex& b = corners[(i + 1) % 4];
        if (a.position.x == b.position.x && a.tex_coord.x != b.tex_coord.x) return true;
        if (a.position.y == b.position.y && a.tex_coord.y != b.tex_coord.y) return true;
    }
    return false;
}

void SdlRenderer::drawStrip(const StripCommand& s)
{
    if (s.vertices.size() < 3) return;
    if (!prepare(s.texture, s.blend, s.clipped, s.clip)) return;
    const int base = int(vertices_.size());
    for (std::size_t i = 0; i < s.vertices.size(); ++i) {
        const Vertex& v = s.vertices[i];
        // No triangle of a solid strip may have coinciding texture coordinates (see drawQuad).
        Vec2 uv = s.texture ? v.uv : Vec2(float(i % 2), float((i / 2) % 2));
        vertices_.push_back(toVertex(v.position, uv, v.color));
    }
    for (int i = 0; i + 2 < int(s.vertices.size()); ++i) {
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
        indices_.push_back(base + i + 2);
    }
}

void SdlRenderer::sendBatch(const BatchKey& key)
{
    const SDL_Rect clip{key.clip[0], key.clip[1], key.clip[2], key.clip[3]};
    SDL_Texture* texture = reinterpret_cast<SDL_Texture*>(key.texture);
    SDL_RenderSetClipRect(renderer_, key.clipped ? &clip : nullptr);
    applyBlend(texture, key.blend);
    if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size())) != 0) {
        log("SdlRenderer: SDL_RenderGeometry failed: %s", SDL_GetError());
    }
}

void SdlRenderer::clearBatch()
{
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::applyBlend(SDL_Texture* texture, BlendFunc blend)
{
    auto set = [this, texture](SDL_BlendMode m) {
        SDL_BlendMode current;
        if (SDL_GetTextureBlendMode(texture, &current) == 0 && current == m) return 0;
        // The software renderer reads a texture's blend mode when the queued draws run, not when
        // they are queued: send what was drawn with the old mode before changing it.
        SDL_RenderFlush(renderer_);
        return SDL_SetTextureBlendMode(texture, m);
    };
    if (set(blendModeFor(blend)) == 0) return;
    // Renderers without custom blend modes (software) get the nearest built-in one from now on.
    log("SdlRenderer: blend function 0x%x/0x%x not supported here (%s), using the nearest built-in one",
        unsigned(blend.src), unsigned(blend.dst), SDL_GetError());
    SDL_BlendMode nearest = blend.isAdditive() ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    blendModes_[blendKey(blend)] = nearest;
    set(nearest);
}

SDL_BlendMode SdlRenderer::blendModeFor(BlendFunc b)
{
    auto it = blendModes_.find(blendKey(b));
    if (it != blendModes_.end()) return it->second;
    SDL_BlendMode mode;
    if (b == BlendFunc::alpha()) {
        mode = SDL_BLENDMODE_BLEND;
    } else if (b == BlendFunc::additive()) {
        mode = SDL_BLENDMODE_ADD;
    } else if (b == BlendFunc{BlendFunc::ONE, BlendFunc::ZERO}) {
        // A plain copy: with blending off the rasteriser never reads what lies beneath.
        mode = SDL_BLENDMODE_NONE;
    } else {
        // The window's alpha is never shown, so the alpha channel just follows the colour factors.
        mode = SDL_ComposeCustomBlendMode(toSdlFactor(b.src), toSdlFactor(b.dst), SDL_BLENDOPERATION_ADD,
                                          toSdlFactor(b.src), toSdlFactor(b.dst), SDL_BLENDOPERATION_ADD);
    }
    blendModes_[blendKey(b)] = mode;
    return mode;
}

SDL_Texture* SdlRenderer::whiteTexture()
{
    // Solid colour goes through a white texture: SDL 2.26's software renderer ignores the draw blend
    // mode for untextured geometry, textured geometry blends the same on every renderer.
    if (!white_) {
        // Not a single texel: the software renderer clips a stretched copy by clipping its source
        // rectangle in whole texels, and drops the copy when that leaves none.
        constexpr int kSide = 64;
        white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        const std::vector<uint8_t> texels(kSide * kSide * 4, 255);
        if (white_) SDL_UpdateTexture(white_, nullptr, texels.data(), kSide * 4);
        else log("SdlRenderer: cannot create the white texture: %s", SDL_GetError());
    }
    return white_;
}

SDL_Texture* SdlRenderer::textureFor(const Texture2D* texture)
{
    auto it = textures_.find(texture->uniqueId());
    if (it != textures_.end()) return it->second;
    // A file-backed texture that gave its pixels to an earlier device reads them again.
    SDL_Texture* t = nullptr;
    if (!texture->reloadPixels()) {
        log("SdlRenderer: no pixels to upload for \"%s\"", texture->key().c_str());
    } else if (!(t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture->pixelsWide(), texture->pixelsHigh()))) {
        log("SdlRenderer: cannot create a %d x %d texture for \"%s\": %s", texture->pixelsWide(),
            texture->pixelsHigh(), texture->key().c_str(), SDL_GetError());
    } else if (SDL_UpdateTexture(t, nullptr, texture->pixels().data(), texture->pixelsWide() * 4) != 0) {
        log("SdlRenderer: cannot upload \"%s\": %s", texture->key().c_str(), SDL_GetError());
        SDL_DestroyTexture(t);
        t = nullptr;
    } else {
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        // The device holds the picture now; a file-backed texture can read it again if needed.
        texture->releasePixels();
    }
    // A failed upload is remembered too, so it is reported once and not retried every frame.
    textures_[texture->uniqueId()] = t;
    return t;
}

void SdlRenderer::forget(uint64_t id)
{
    // Only between frames, when no batch refers to the texture.
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    if (it->second) SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

void SdlRenderer::reloadDeviceObjects()
{
    // Between frames: nothing is batched. Every texture is uploaded again from its CPU pixels when
    // next drawn; failed uploads get another chance on the new device.
    flush();
    closeBatch();
    for (auto& entry : textures_)
        if (entry.second) SDL_DestroyTexture(entry.second);
    textures_.clear();
    if (white_) SDL_DestroyTexture(white_);
    white_ = nullptr;
    blendModes_.clear();
}

} // namespace engine
