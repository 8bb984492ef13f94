/*
 * Holds back a frame's draw commands while folding them into a digest, and replays them to target_
 * at endFrame only when the digest differs from the last one sent or the device objects were
 * reloaded. On an unchanged frame the target gets no call, not even beginFrame.
 */
#include "engine/render/UnchangedFrameFilter.h"

namespace engine {

namespace {
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
} // namespace

void UnchangedFrameFilter::mix(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) digest_ = (digest_ ^ bytes[i]) * kFnvPrime;
}

void UnchangedFrameFilter::mixRect(const Rect& r)
{
    mix(r.origin.x);
    mix(r.origin.y);
    mix(r.size.width);
    mix(r.size.height);
}

void UnchangedFrameFilter::mixColor(Color4B c)
{
    const unsigned char rgba[4] = {c.r, c.g, c.b, c.a};
    mix(rgba, sizeof rgba);
}

void UnchangedFrameFilter::mixCommon(const Texture2D* texture, BlendFunc blend, bool clipped, const Rect& clip)
{
    // A texture by its id, never its address: a new texture may reuse a freed one's memory.
    mix(texture ? texture->uniqueId() : uint64_t(0));
    mix(blend.src);
    mix(blend.dst);
    mix(uint8_t(clipped));
    // An unclipped command's clip has no meaning; mixed in, it could make equal frames differ.
    if (clipped) mixRect(clip);
}

void UnchangedFrameFilter::beginFrame()
{
    quads_.clear();
    strips_.clear();
    isQuad_.clear();
    digest_ = kFnvOffset;
}

void UnchangedFrameFilter::drawQuad(const QuadCommand& q)
{
    mix(uint8_t('q'));
    mixCommon(q.texture, q.blend, q.clipped, q.clip);
    mixRect(q.local);
    const float t[6] = {q.transform.a, q.transform.b, q.transform.c, q.transform.d, q.transform.tx, q.transform.ty};
    mix(t, sizeof t);
    for (const Vec2& uv : q.uv) {
        mix(uv.x);
        mix(uv.y);
    }
    mixColor(q.color);
    // The copy keeps a bare texture pointer, so the texture must live until endFrame.
    quads_.push_back(q);
    isQuad_.push_back(true);
}

void UnchangedFrameFilter::drawStrip(const StripCommand& s)
{
    mix(uint8_t('s'));
    mixCommon(s.texture, s.blend, s.clipped, s.clip);
    // The count marks where this strip's vertices end and the next command starts.
    mix(s.vertices.size());
    for (const Vertex& v : s.vertices) {
        const float f[4] = {v.position.x, v.position.y, v.uv.x, v.uv.y};
        mix(f, sizeof f);
        mixColor(v.color);
    }
    strips_.push_back(s);
    isQuad_.push_back(false);
}

void UnchangedFrameFilter::endFrame()
{
    sent_ = stale_ || digest_ != lastSent_;
    if (!sent_) return;
    target_->beginFrame();
    std::size_t quad = 0, strip = 0;
    // isQuad_ restores the submission order across both lists: quad, strip, quad replays
    // quads_[0], strips_[0], quads_[1].
    for (bool isQuad : isQuad_) {
        if (isQuad) target_->drawQuad(quads_[quad++]);
        else target_->drawStrip(strips_[strip++]);
    }
    target_->endFrame();
    lastSent_ = digest_;
    stale_ = false;
}

void UnchangedFrameFilter::reloadDeviceObjects()
{
    target_->reloadDeviceObjects();
    // The next frame must go out even if its digest matches, since the device lost what it held.
    stale_ = true;
}

} // namespace engine
