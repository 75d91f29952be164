#pragma once
// The OpenGL backend: OpenGL 3.3 core (or OpenGL ES 3.0) through libepoxy. Draws into its own
// frame target (a framebuffer object the size of the window's drawable area), so that a frame
// can be read back and saved whatever the window system does; present() copies it to the window.
// Needs its GL context current for its whole life.
#include <string>
#include <unordered_map>

#include "engine/render/RenderDevice.h"

namespace engine {

class GlDevice final : public RenderDevice {
public:
    /// es: the context is OpenGL ES 3.0 (shaders get the ES version line).
    explicit GlDevice(bool es);
    ~GlDevice() override;

    /// False when the context lacks what the device needs (logged); do not use the device then.
    bool ok() const { return ok_; }
    /// "OpenGL 4.5 (Core Profile) Mesa ... / llvmpipe ..." for logs.
    std::string description() const;

    bool isNull() const override { return false; }
    DeviceTexture createTexture(int width, int height, TextureFormat format, FilterMode filter) override;
    void setFilter(DeviceTexture texture, FilterMode filter) override;
    void destroyTexture(DeviceTexture texture) override;
    void beginFrame(int width, int height) override;
    void clear(const Color& color) override;
    std::vector<Pixel32> readPixels(int x, int y, int width, int height) override;
    int frameWidth() const override { return frameW_; }
    int frameHeight() const override { return frameH_; }

    /// Copies the frame target to the window's framebuffer of this size (scaled when it differs).
    void present(int windowWidth, int windowHeight);
    /// Does the driver's one-time work before the first frame, so that it does not stall it: makes
    /// the frame target at this size, builds the built-in shaders and draws once with each, in the
    /// texture formats and filters sprites use (transparent, onto a cleared target, uncounted).
    /// The caller presents the target once afterwards.
    void prepare(int width, int height);

protected:
    void doUpload(DeviceTexture texture, int width, int firstRow, int rowCount, TextureFormat format,
                  const std::uint8_t* rows) override;
    void doDraw(const DrawCommand& command) override;

private:
    struct Program {
        unsigned id = 0;
        int viewProjection = -1;
        std::unordered_map<std::string, int> uniforms;
    };
    Program* program(const Shader& shader);
    int uniform(Program& p, const std::string& name);

    bool es_;
    bool ok_ = false;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    unsigned fbo_ = 0, frameTexture_ = 0;
    int frameW_ = 0, frameH_ = 0;
    std::unordered_map<const Shader*, Program> programs_;
    std::unordered_map<const Shader*, bool> failed_;
};

}  // namespace engine
