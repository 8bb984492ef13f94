#pragma once
// Nodes never draw directly: a visit emits draw commands into a Renderer. The headless
// RecordingRenderer keeps them for tests; the desktop backend batches them onto the GPU.
#include "engine/base/Geometry.h"
#include "engine/resources/Texture2D.h"

#include <vector>

namespace engine {

struct Vertex {
    Vec2 position;  // design units
    Vec2 uv;        // texture coordinates 0..1, origin top-left of the texture
    Color4B color;  // tint, alpha = opacity
};

// One textured (or, with a null texture, solid) quad: the local rectangle `local` placed by
// `transform` (node space to design space).
struct QuadCommand {
    const Texture2D* texture = nullptr;
    Rect local;
    AffineTransform transform;
    // Texture coordinates of the corners bottom-left, bottom-right, top-right, top-left.
    Vec2 uv[4];
    Color4B color;
    BlendFunc blend;
    bool clipped = false;
    Rect clip;  // design units, valid when clipped

    // Corners in design units, in the order of uv.
    void corners(Vec2 out[4]) const;
};

// A triangle strip (trails, ribbons), vertices already in design units.
struct StripCommand {
    const Texture2D* texture = nullptr;
    std::vector<Vertex> vertices;
    BlendFunc blend;
    bool clipped = false;
    Rect clip;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() {}
    virtual void endFrame() {}
    virtual void drawQuad(const QuadCommand& quad) = 0;
    virtual void drawStrip(const StripCommand& strip) = 0;
    // The device lost its objects: forget GPU copies so they are made again on next use.
    virtual void reloadDeviceObjects() {}

    // Nested clip rectangles (design units) intersect; commands pick up the current one.
    void pushClip(const Rect& rect);
    void popClip();
    bool hasClip() const { return !clips_.empty(); }
    const Rect& currentClip() const { return clips_.back(); }
    // Fills the command's clip fields from the clip stack.
    template <class Command>
    void applyClip(Command& c) const
    {
        c.clipped = hasClip();
        if (c.clipped) c.clip = currentClip();
    }

private:
    std::vector<Rect> clips_;
};

// Keeps every command of the last frame, in submission order.
class RecordingRenderer : public Renderer {
public:
    struct Entry {
        enum Kind { Quad, Strip } kind;
        std::size_t index;  // into quads or strips
    };
    void beginFrame() override;
    void drawQuad(const QuadCommand& quad) override;
    void drawStrip(const StripCommand& strip) override;

    std::vector<QuadCommand> quads;
    std::vector<StripCommand> strips;
    std::vector<Entry> order;
    int frames = 0;
};

} // namespace engine
