#pragma once
// Sits between the director and the real renderer and keeps a frame whose commands are those of the
// last frame it passed on from reaching the device: a paused level or a menu at rest then costs no
// drawing at all, and the output keeps showing the picture already there. A frame's commands are
// held until its end, compared by a digest of every field that shapes the picture (texture ids,
// corners, texture coordinates, colours, blending, clipping), and sent on in order when they differ.
//
// The output may lose its picture without the commands changing (a resized window, a new device):
// invalidate() has the next frame sent whatever it holds.
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

class UnchangedFrameFilter : public Renderer {
public:
    // `target` is not owned and must outlive this object.
    explicit UnchangedFrameFilter(Renderer* target) : target_(target) {}

    void beginFrame() override;
    void endFrame() override;
    void drawQuad(const QuadCommand& quad) override;
    void drawStrip(const StripCommand& strip) override;
    void reloadDeviceObjects() override;

    void invalidate() { stale_ = true; }
    // Whether the last frame went to the target (false: it was the same as the one before).
    bool sentLastFrame() const { return sent_; }

private:
    void mix(const void* data, std::size_t size);
    template <class T>
    void mix(const T& value) { mix(&value, sizeof value); }
    void mixRect(const Rect& r);
    void mixColor(Color4B c);
    void mixCommon(const Texture2D* texture, BlendFunc blend, bool clipped, const Rect& clip);

    Renderer* target_;
    std::vector<QuadCommand> quads_;
    std::vector<StripCommand> strips_;
    std::vector<bool> isQuad_;  // submission order
    uint64_t digest_ = 0;
    uint64_t lastSent_ = 0;
    bool stale_ = true;
    bool sent_ = false;
};

} // namespace engine
