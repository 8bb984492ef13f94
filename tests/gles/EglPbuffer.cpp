/*
 * Sets up a windowless OpenGL ES 2 context for tests and turns what was drawn into a picture. The
 * constructor finds a display and a config, then createContext adds the context and its pbuffer; a
 * failure is kept as text in error_ instead of being thrown, so callers look at error() before
 * drawing. recreate repeats only the last part on the same display and config. read and
 * keepPicture then take the pixels from the current framebuffer to a PNG file.
 */
#include "gles/EglPbuffer.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <stb/stb_image_write.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace glestest {

namespace {
// eglGetError reports the latest EGL call and resets the error, so this has to run before another
// EGL call is made.
std::string eglError(const char* what)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%x)", what, unsigned(eglGetError()));
    return text;
}
} // namespace

EglPbuffer::EglPbuffer(int width, int height) : width_(width), height_(height)
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error_ = "no eglGetPlatformDisplayEXT";
        return;
    }
    display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
        error_ = eglError("eglInitialize on the surfaceless platform");
        // Clearing the handle makes destroyContext and recreate return early instead of using a
        // display that was never initialised.
        display_ = EGL_NO_DISPLAY;
        return;
    }
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display_, attributes, &config_, 1, &count) || count < 1) {
        error_ = eglError("eglChooseConfig for an ES 2 pbuffer");
        return;
    }
    // eglCreateContext makes a context for the API bound to the thread, so the binding comes
    // before createContext.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error_ = eglError("eglBindAPI");
        return;
    }
    createContext();
}

// The display stays initialised: it is one per process anyway, and terminating it unloads the GL
// driver, whose few never-freed bytes the leak checker could then no longer tell by library name.
EglPbuffer::~EglPbuffer() { destroyContext(); }

bool EglPbuffer::createContext()
{
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttributes);
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
    // Skipping the surface when there is no context lets one check below cover both failures, and
    // keeps the context's error code from being overwritten.
    surface_ = context_ == EGL_NO_CONTEXT ? EGL_NO_SURFACE : eglCreatePbufferSurface(display_, config_, surfaceAttributes);
    if (surface_ == EGL_NO_SURFACE || !eglMakeCurrent(display_, surface_, surface_, context_)) {
        error_ = eglError("an ES 2 context with its pbuffer");
        return false;
    }
    // A success after an earlier failure must leave error() empty again.
    error_.clear();
    return true;
}

void EglPbuffer::destroyContext()
{
    if (display_ == EGL_NO_DISPLAY) return;
    // EGL puts off destroying a context or surface that is still current, so both are released
    // first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    // With the handles reset, a second call, such as the destructor's after a failed recreate,
    // destroys nothing twice.
    surface_ = EGL_NO_SURFACE;
    context_ = EGL_NO_CONTEXT;
}

bool EglPbuffer::recreate()
{
    if (display_ == EGL_NO_DISPLAY) return false;
    destroyContext();
    return createContext();
}

Picture EglPbuffer::read() const
{
    Picture p;
    p.width = width_;
    p.height = height_;
    std::vector<uint8_t> bottomUp(std::size_t(width_) * height_ * 4);
    // An alignment of 1 means no padding between rows, which the row size used below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    p.rgba.resize(bottomUp.size());
    const std::size_t row = std::size_t(width_) * 4;
    // glReadPixels delivers the bottom row first, so rows are copied in reverse: with a height of
    // 3, row 0 comes from row 2.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&p.rgba[y * row], &bottomUp[(height_ - 1 - y) * row], row);
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

void keepPicture(const std::string& name, const Picture& p)
{
    const std::string dir = std::string(MARBLE_BINARY_DIR) + "/screens/gles";
    std::filesystem::create_directories(dir);
    // Slashes and dots are replaced too, so a name like "a/b.c" becomes "a-b-c" and stays in this
    // folder. Names that differ only in such characters write the same file.
    std::string file = name;
    for (char& c : file)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    if (!p.rgba.empty()) stbi_write_png((dir + "/" + file + ".png").c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4);
}

} // namespace glestest
