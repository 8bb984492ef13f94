#include "engine/backends/GlesRenderer.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace engine {

namespace {

// Attribute locations shared by linkProgram(), which binds the names to them, and beginFrame(),
// which points them into the buffer.
enum Attribute : GLuint { kPosition = 0, kUv = 1, kColor = 2 };

// u_scale is 2 / design size: for a width of 800 it is 0.0025, so x = 0 lands on -1, 400 on 0 and
// 800 on 1.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_uv;
varying vec4 v_color;
void main()
{
    // Design units to clip space: (0, 0) is the bottom-left corner, the design size the top-right.
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// Texture coordinates need high precision where there is any: a 2048-texel sheet is beyond mediump.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main()
{
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// Returns 0 on failure, with the reason logged and the shader object deleted.
GLuint compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char info[1024] = "";
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    log("GlesRenderer: the %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
    glDeleteShader(shader);
    return 0;
}

GLuint linkProgram()
{
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    // Both shaders are compiled before this test, so one run logs the errors of both; the one that
    // did compile must still be deleted.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect only at a link, so these calls must come before glLinkProgram().
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kUv, "a_uv");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go when it goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    char info[1024] = "";
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    log("GlesRenderer: the shader program does not link: %s", info);
    glDeleteProgram(program);
    return 0;
}

// Leaves the new texture bound. That does not disturb an open batch, because flush() binds its own
// texture before drawing.
GLuint newTexture(GLsizei width, GLsizei height, const void* rgba)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Any size goes on OpenGL ES 2.0 with edge clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return t;
}
} // namespace

// Makes no GL calls; the device objects wait for the first beginFrame(). The reserve holds 1024
// quads of six vertices.
GlesRenderer::GlesRenderer(Size designSize) : design_(designSize) { vertices_.reserve(6 * 1024); }

GlesRenderer::~GlesRenderer() { deleteDeviceObjects(); }

void GlesRenderer::setOutputSize(int width, int height)
{
    // The last valid size stays in force.
    if (width <= 0 || height <= 0) {
        log("GlesRenderer: invalid output size %d x %d ignored", width, height);
        return;
    }
    outW_ = width;
    outH_ = height;
}

bool GlesRenderer::makeDeviceObjects()
{
    // Set even if the link fails, so the attempt is not repeated every frame; usable_ then makes
    // prepare() refuse all draws until forgetDeviceObjects() resets both flags.
    made_ = true;
    program_ = linkProgram();
    if (!program_) {
        usable_ = false;
        return false;
    }
    scaleUniform_ = glGetUniformLocation(program_, "u_scale");
    samplerUniform_ = glGetUniformLocation(program_, "u_texture");
    glGenBuffers(1, &buffer_);
    // Untextured shapes sample this white texel: white times the vertex colour is that colour, so
    // one shader serves both cases and they need no special state.
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = newTexture(1, 1, white);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    return true;
}

void GlesRenderer::deleteDeviceObjects()
{
    if (!made_) return;
    for (auto& entry : textures_)
        if (entry.second) glDeleteTextures(1, &entry.second);
    if (white_) glDeleteTextures(1, &white_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (program_) glDeleteProgram(program_);
    // Comes last, since it clears the names the deletions above need.
    forgetDeviceObjects();
}

void GlesRenderer::forgetDeviceObjects()
{
    textures_.clear();
    program_ = buffer_ = white_ = 0;
    scaleUniform_ = samplerUniform_ = -1;
    made_ = false;
    usable_ = true;
    closeBatch();
    vertices_.clear();
}

void GlesRenderer::beginFrame()
{
    if (!released_.empty())
        for (uint64_t id : released_.take()) forget(id);
    if (!made_) makeDeviceObjects();
    startFrame();
    glViewport(0, 0, outW_, outH_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(clear_.r / 255.0f, clear_.g / 255.0f, clear_.b / 255.0f, clear_.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!usable_) return;
    glUseProgram(program_);
    glUniform2f(scaleUniform_, 2.0f / design_.width, 2.0f / design_.height);
    glUniform1i(samplerUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(GlVertex);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, x)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GlVertex, r)));
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kColor);
    glEnable(GL_BLEND);
}

void GlesRenderer::endFrame()
{
    finishFrame();
    glDisable(GL_SCISSOR_TEST);
}

bool GlesRenderer::deviceClip(bool clipped, const Rect& clip, int out[4]) const
{
    if (!clipped) return false;
    const float sx = float(outW_) / design_.width, sy = float(outH_) / design_.height;
    // Both edges rounded, so neighbouring clip rectangles share their pixel edge.
    const int x0 = std::clamp(int(std::lround(clip.minX() * sx)), 0, outW_);
    const int x1 = std::clamp(int(std::lround(clip.maxX() * sx)), 0, outW_);
    const int y0 = std::clamp(int(std::lround(clip.minY() * sy)), 0, outH_);
    const int y1 = std::clamp(int(std::lround(clip.maxY() * sy)), 0, outH_);
    out[0] = x0;
    out[1] = y0;
    out[2] = x1 - x0;
    out[3] = y1 - y0;
    return true;
}

void GlesRenderer::push(Vec2 p, Vec2 uv, Color4B c)
{
    vertices_.push_back(GlVertex{p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

void GlesRenderer::drawQuad(const QuadCommand& q)
{
    // Fully transparent with a source-alpha factor: leaves every pixel as it is.
    if (changesNothing(q)) return;
    if (!prepare(q.texture, q.blend, q.clipped, q.clip)) return;
    Vec2 corners[4];
    q.corners(corners);
    const Vec2* uv = quadUv(q);
    for (int i : {0, 1, 2, 0, 2, 3}) push(corners[i], uv[i], q.color);
}

void GlesRenderer::drawStrip(const StripCommand& s)
{
    // Fewer than three vertices make no triangle, so the open batch is not disturbed for them.
    if (s.vertices.size() < 3) return;
    if (!prepare(s.texture, s.blend, s.clipped, s.clip)) return;
    // The strip is unrolled into separate triangles so it can share a batch with quads: 5 vertices
    // give 3 triangles, 9 pushed vertices. Every second triangle has the opposite winding, which
    // does not matter because beginFrame() turns culling off.
    for (std::size_t i = 0; i + 2 < s.vertices.size(); ++i) {
        for (std::size_t k = i; k < i + 3; ++k) {
            const Vertex& v = s.vertices[k];
            push(v.position, s.texture ? v.uv : Vec2(0.5f, 0.5f), v.color);
        }
    }
}

void GlesRenderer::sendBatch(const BatchKey& key)
{
    if (key.clipped) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(key.clip[0], key.clip[1], key.clip[2], key.clip[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBlendFunc(GLenum(key.blend.src), GLenum(key.blend.dst));
    glBindTexture(GL_TEXTURE_2D, GLuint(key.texture));
    // One buffer, its storage replaced per batch: the driver need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(GlVertex)), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
}

GLuint GlesRenderer::textureFor(const Texture2D* texture)
{
    auto it = textures_.find(texture->uniqueId());
    if (it != textures_.end()) return it->second;
    GLuint t = 0;
    const int w = texture->pixelsWide(), h = texture->pixelsHigh();
    if (w > maxTextureSize_ || h > maxTextureSize_) {
        log("GlesRenderer: \"%s\" is %d x %d, more than the %d texels this device takes", texture->key().c_str(), w, h,
            int(maxTextureSize_));
    } else if (!texture->reloadPixels()) {
        // A file-backed texture that gave its pixels to an earlier context (or renderer) reads them again.
        log("GlesRenderer: no pixels to upload for \"%s\"", texture->key().c_str());
    } else {
        // Older errors are not this upload's; a lost context may report one without end.
        for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
        }
        t = newTexture(w, h, texture->pixels().data());
        if (GLenum error = glGetError(); error != GL_NO_ERROR) {
            log("GlesRenderer: cannot upload the %d x %d texture \"%s\" (GL error 0x%x)", w, h, texture->key().c_str(),
                unsigned(error));
            glDeleteTextures(1, &t);
            t = 0;
        } else {
            // The context holds the picture now; a file-backed texture can read it again if needed.
            texture->releasePixels();
        }
    }
    // A failed upload is remembered too, so it is reported once and not retried every frame.
    textures_[texture->uniqueId()] = t;
    return t;
}

void GlesRenderer::forget(uint64_t id)
{
    // Only between frames, when no batch refers to the texture.
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    // An entry of 0 marks a failed upload and has no GL object to delete.
    if (it->second) glDeleteTextures(1, &it->second);
    textures_.erase(it);
}

void GlesRenderer::reloadDeviceObjects()
{
    // The old context is gone with every object in it: deleting its names now could hit objects of
    // the new context that happen to share them. Textures destroyed meanwhile have no copy left.
    released_.take();
    // With made_ false again, the next beginFrame() builds the program, buffer and white texture
    // anew, and the other textures are uploaded again when first drawn.
    forgetDeviceObjects();
}

} // namespace engine
