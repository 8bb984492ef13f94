#pragma once
// An OpenGL ES 2.0 context on Mesa through EGL, without a display (the surfaceless platform), drawing
// into a pbuffer: framebuffer 0 is the pbuffer, as it is the window surface on the phone.
#include <EGL/egl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace glestest {

// RGBA8 pixels, rows top to bottom, alpha forced to 255 (the output is opaque).
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

// Writes `picture` to <build>/screens/gles/<name>.png (characters other than letters and digits
// become '-') to be looked at.
void keepPicture(const std::string& name, const Picture& picture);

class EglPbuffer {
public:
    EglPbuffer(int width, int height);
    ~EglPbuffer();
    EglPbuffer(const EglPbuffer&) = delete;
    EglPbuffer& operator=(const EglPbuffer&) = delete;

    // Empty when the context is up and current; else why not.
    const std::string& error() const { return error_; }
    // Destroys the context and its surface and makes new ones, current: every GL object is gone, as
    // when the phone's surface is created again after the app was in the background.
    bool recreate();
    // What framebuffer 0 holds now.
    Picture read() const;

private:
    bool createContext();
    void destroyContext();

    int width_, height_;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    std::string error_;
};

} // namespace glestest
