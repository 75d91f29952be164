/*
 * Turns draw commands into OpenGL calls against an off-screen colour texture, which is later
 * copied to the window. The constructor sets up one vertex array, two buffers and the blend state,
 * and every draw reuses them. A frame runs beginFrame, clear, the draws, then present, and
 * readPixels can fetch pixels from the target in between. Programs are built the first time a
 * shader is drawn and kept in a map, so prepare can move that cost ahead of the first frame.
 */
#include "engine/render/GlDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

// Returns 0 on failure, after logging the driver's message under the label. The caller owns the
// shader object it gets back.
GLuint compile(GLenum type, const std::string& source, const std::string& label) {
    const GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error("shader '" + label + "' does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLint glFilter(FilterMode f) { return f == FilterMode::Point ? GL_NEAREST : GL_LINEAR; }

}  // namespace

GlDevice::GlDevice(bool es) : es_(es) {
    const int version = epoxy_gl_version();
    // epoxy reports major * 10 + minor, so 3.3 arrives as 33. Returning here leaves ok_ false and
    // every handle at 0.
    if (version < 30) {
        Log::error("the GL context is version " + std::to_string(version) + "; 3.0 or newer is needed");
        return;
    }
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // Attribute slots 0, 1 and 2 are position, uv and colour, and the shaders must use the same
    // locations. The vertex array remembers vbo_ and these offsets, so a draw only has to bind it
    // and refill the buffer.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps the colour bytes 0..255 to 0.0..1.0 in the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glGenFramebuffers(1, &fbo_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that the target's coverage stays right. Alpha 0.5 over an
    // opaque pixel gives 0.5 + 1 * 0.5 = 1, whereas GL_SRC_ALPHA for both would give 0.25 + 0.5 =
    // 0.75 and leave a see-through spot.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte texture 5 pixels wide
    // would be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ok_ = glGetError() == GL_NO_ERROR;
    if (!ok_) Log::error("GL device set-up failed");
}

// Handles still at 0 are skipped, which covers a constructor that returned early and a device that
// never began a frame.
GlDevice::~GlDevice() {
    for (auto& [shader, p] : programs_) glDeleteProgram(p.id);
    if (frameTexture_) glDeleteTextures(1, &frameTexture_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

std::string GlDevice::description() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

DeviceTexture GlDevice::createTexture(int width, int height, TextureFormat format, FilterMode filter) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    if (format == TextureFormat::RGBA8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    } else {
        // One byte of opacity, read by shaders as white with that alpha.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    }
    // The default minifying filter expects mipmaps. Only level 0 exists here, so without this call
    // the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ++stats().texturesCreated;
    return t;
}

void GlDevice::setFilter(DeviceTexture texture, FilterMode filter) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(filter));
}

void GlDevice::destroyTexture(DeviceTexture texture) {
    const GLuint t = texture;
    glDeleteTextures(1, &t);
}

// Replaces whole rows only, starting at firstRow. The format has to be the one the texture was
// created with, because it decides how many bytes are read per pixel: 4 or 1.
void GlDevice::doUpload(DeviceTexture texture, int width, int firstRow, int rowCount, TextureFormat format,
                        const std::uint8_t* rows) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, rowCount,
                    format == TextureFormat::RGBA8 ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, rows);
}

void GlDevice::beginFrame(int width, int height) {
    // A zero-sized attachment would make the framebuffer incomplete, so a 0x600 request becomes
    // 1x600.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The texture is remade only when the size changes. Otherwise the previous frame's pixels are
    // still there until clear() is called.
    if (width != frameW_ || height != frameH_ || !frameTexture_) {
        if (frameTexture_) glDeleteTextures(1, &frameTexture_);
        glGenTextures(1, &frameTexture_);
        glBindTexture(GL_TEXTURE_2D, frameTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTexture_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::error("the frame target is incomplete");
        // The size is stored even when the target is incomplete, so the error is logged once per
        // size change and not on every frame.
        frameW_ = width;
        frameH_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, frameW_, frameH_);
}

void GlDevice::clear(const Color& c) {
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The rectangle is cut to the frame: with a 800 wide frame, x = 790 and width = 20 return 10
// columns. The result can therefore hold fewer pixels than asked for, or none. GL delivers the
// bottom row first.
std::vector<Pixel32> GlDevice::readPixels(int x, int y, int width, int height) {
    x = std::clamp(x, 0, frameW_);
    y = std::clamp(y, 0, frameH_);
    width = std::clamp(width, 0, frameW_ - x);
    height = std::clamp(height, 0, frameH_ - y);
    std::vector<Pixel32> out(static_cast<size_t>(width) * height);
    if (out.empty()) return out;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

void GlDevice::present(int windowWidth, int windowHeight) {
    if (!frameTexture_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes copy pixel for pixel. Otherwise the frame is stretched to fill the window
    // without keeping its shape, smoothed by linear filtering.
    const bool same = windowWidth == frameW_ && windowHeight == frameH_;
    glBlitFramebuffer(0, 0, frameW_, frameH_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    // Binds the frame target again, so that later draws and clears do not land in the window.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void GlDevice::prepare(int width, int height) {
    beginFrame(width, height);
    clear(Color{0.0f, 0.0f, 0.0f, 1.0f});
    // Software drivers compile a variant of each program for the state it is drawn with (the
    // texture formats and filters bound); one draw of each pair builds them.
    const std::uint8_t texel[4] = {255, 255, 255, 0};
    GLuint textures[4] = {};
    glGenTextures(4, textures);
    // Textures 0 and 1 are RGBA, 2 and 3 one-byte alpha. In each pair the even one is point
    // filtered and the odd one linear.
    for (int i = 0; i < 4; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        const bool alpha = i >= 2;
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, 1, 1, 0, alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                     texel);
        if (alpha) {
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        const GLint filter = i % 2 == 0 ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    const Vertex triangle[3] = {{{-1.0f, -1.0f, 0.0f}, {0.0f, 0.0f}, {255, 255, 255, 0}},
                                {{1.0f, -1.0f, 0.0f}, {1.0f, 0.0f}, {255, 255, 255, 0}},
                                {{-1.0f, 1.0f, 0.0f}, {0.0f, 1.0f}, {255, 255, 255, 0}}};
    static const std::string mainTex = "_MainTex", alphaTex = "_AlphaTex";
    for (const Shader* shader : {&Shader::spriteDefault(), &Shader::alphaMask()}) {
        for (int main = 0; main < 2; ++main) {
            for (int mask = 2; mask < 4; ++mask) {
                const ShaderValue values[2] = {{&mainTex, PropertyKind::Texture, Vec4(0.0f), textures[main]},
                                               {&alphaTex, PropertyKind::Texture, Vec4(0.0f), textures[mask]}};
                DrawCommand command;
                command.shader = shader;
                command.vertices = triangle;
                command.values = std::span<const ShaderValue>(values, shader->hasProperty(alphaTex) ? 2 : 1);
                doDraw(command);
                // A shader without the mask texture would only repeat the same draw, so it gets
                // two draws, while one with the mask gets all 2 x 2 pairs.
                if (!shader->hasProperty(alphaTex)) break;
            }
        }
    }
    // Only the textures are temporary. The programs stay in programs_ for the real frames.
    glDeleteTextures(4, textures);
}

// Finds or builds the program for a shader, keyed by its address. The returned pointer survives
// later insertions, since unordered_map does not move its elements.
GlDevice::Program* GlDevice::program(const Shader& shader) {
    if (auto it = programs_.find(&shader); it != programs_.end()) return &it->second;
    // A shader that failed once is not tried again, which avoids a compile and a log line on every
    // draw.
    if (failed_.count(&shader)) return nullptr;
    // GLSL requires the version line to come before everything else, so it is put in front of both
    // sources.
    const std::string version = es_ ? "#version 300 es\n" : "#version 330 core\n";
    const GLuint vs = compile(GL_VERTEX_SHADER, version + shader.vertexSource(), shader.name());
    const GLuint fs = compile(GL_FRAGMENT_SHADER, version + shader.fragmentSource(), shader.name());
    GLuint id = 0;
    if (vs && fs) {
        id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        GLint linked = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[2048] = {};
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            Log::error("shader '" + shader.name() + "' does not link: " + log);
            glDeleteProgram(id);
            id = 0;
        }
    }
    // Once linked, the program no longer needs the shader objects. GL keeps an attached one alive
    // until the program itself is deleted.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!id) {
        failed_[&shader] = true;
        return nullptr;
    }
    Program& p = programs_[&shader];
    p.id = id;
    p.viewProjection = glGetUniformLocation(id, "u_viewProjection");
    return &p;
}

int GlDevice::uniform(Program& p, const std::string& name) {
    if (auto it = p.uniforms.find(name); it != p.uniforms.end()) return it->second;
    const int loc = glGetUniformLocation(p.id, name.c_str());
    // A missing name is cached as -1 too, so the driver is asked only once per program and name.
    p.uniforms.emplace(name, loc);
    return loc;
}

void GlDevice::doDraw(const DrawCommand& cmd) {
    if (!cmd.shader) return;
    Program* p = program(*cmd.shader);
    if (!p) return;
    // The glUniform calls below act on the program in use, so this must come first. A program
    // keeps its uniforms between draws: one that cmd.values does not mention still has its earlier
    // value.
    glUseProgram(p->id);
    glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, &cmd.viewProjection[0][0]);
    int unit = 0;
    for (const ShaderValue& v : cmd.values) {
        const int loc = uniform(*p, *v.name);
        // The shader does not use this value. Skipping before the switch also means that an unused
        // texture takes no unit, so the next used one still gets unit 0.
        if (loc < 0) continue;
        switch (v.kind) {
            case PropertyKind::Texture:
                glActiveTexture(GL_TEXTURE0 + unit);
                glBindTexture(GL_TEXTURE_2D, v.texture);
                glUniform1i(loc, unit);
                ++unit;
                break;
            case PropertyKind::Float:
                glUniform1f(loc, v.value.x);
                break;
            case PropertyKind::Vector:
            case PropertyKind::Color:
                glUniform4f(loc, v.value.x, v.value.y, v.value.z, v.value.w);
                break;
        }
    }
    // Later texture calls such as doUpload bind to the active unit, so it is put back to 0 however
    // many textures were bound.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Allocating fresh storage for each draw lets the driver avoid waiting for earlier draws that
    // still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cmd.vertices.size_bytes()), cmd.vertices.data(), GL_STREAM_DRAW);
    const GLenum mode = cmd.primitive == Primitive::Lines ? GL_LINES : GL_TRIANGLES;
    // Without indices the vertices are taken in order, three to a triangle or two to a line.
    if (cmd.indices.empty()) {
        glDrawArrays(mode, 0, static_cast<GLsizei>(cmd.vertices.size()));
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cmd.indices.size_bytes()), cmd.indices.data(),
                     GL_STREAM_DRAW);
        glDrawElements(mode, static_cast<GLsizei>(cmd.indices.size()), GL_UNSIGNED_INT, nullptr);
    }
}

}  // namespace engine
