#include "engine/render/BatchingRenderer.h"

#include <algorithm>

namespace engine {

bool BatchingRenderer::BatchKey::operator==(const BatchKey& o) const
{
    if (textureId != o.textureId || blend != o.blend || clipped != o.clipped) return false;
    return !clipped || std::equal(clip, clip + 4, o.clip);
}

const Vec2* BatchingRenderer::quadUv(const QuadCommand& q)
{
    // Not one texel for a solid quad: the software renderer takes geometry whose texture
    // coordinates all coincide for a plain fill and then ignores the blend mode.
    static const Vec2 kSolidUv[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)};
    return q.texture ? q.uv : kSolidUv;
}

bool BatchingRenderer::prepare(const Texture2D* texture, BlendFunc blend, bool clipped, const Rect& clip)
{
    if (!deviceReady()) return false;
    BatchKey key;
    key.blend = blend;
    key.clipped = deviceClip(clipped, clip, key.clip);
    // An empty clip rectangle hides everything (to SDL it would mean no clipping at all).
    if (key.clipped && (key.clip[2] <= 0 || key.clip[3] <= 0)) return false;
    if (texture) {
        key.textureId = texture->uniqueId();
        // The open batch's texture is uploaded already: no look-up for a run of quads of one sheet.
        key.texture = open_ && key_.textureId == key.textureId ? key_.texture : deviceTexture(texture);
    } else {
        key.texture = solidTexture();
    }
    if (!key.texture) return false;
    if (open_ && key == key_ && batchedVertices() < kMaxBatchVertices) return true;
    flush();
    key_ = key;
    open_ = true;
    return true;
}

void BatchingRenderer::flush()
{
    if (open_ && batchedVertices() > 0) {
        sendBatch(key_);
        ++calls_;
    }
    clearBatch();
}

void BatchingRenderer::startFrame()
{
    calls_ = 0;
    open_ = false;
    clearBatch();
}

void BatchingRenderer::finishFrame()
{
    flush();
    open_ = false;
    callsLastFrame_ = calls_;
}

} // namespace engine
