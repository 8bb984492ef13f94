#pragma once
// The drawing surface the director renders into: its frame size in pixels. The host sets the size
// when the surface is created; the director converts touch points through it.
#include "engine/base/Geometry.h"

namespace engine {

class GLView {
public:
    static GLView* sharedOpenGLView();
    // Window or surface size in pixels; forwarded to the director.
    void setFrameSize(float width, float height);
    Size getFrameSize() const;

private:
    GLView() = default;
};

} // namespace engine
