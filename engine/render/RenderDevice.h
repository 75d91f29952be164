#pragma once
// The device interface every drawing goes through. Two backends: GlDevice (OpenGL 3.3 core or
// GLES 3.0) and NullDevice (headless: keeps counters, draws nothing). Exactly one device is
// current; until a display makes a GL device current, the null device is.
//
// Device textures are tied to the device that made them: each device has a generation number,
// and a texture whose handle came from another generation uploads itself again.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace engine {

class RenderDevice {
public:
    RenderDevice();
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// True for the headless device: nothing is drawn, nothing is read back.
    virtual bool isNull() const = 0;

    // ---- textures ----
    /// A device texture of the given size; its contents are undefined until uploaded.
    virtual DeviceTexture createTexture(int width, int height, TextureFormat format, FilterMode filter) = 0;
    /// Sends rows [firstRow, firstRow + rowCount) of a texture, tightly packed, row 0 at the bottom.
    /// Counted in stats() as one upload.
    void uploadRows(DeviceTexture texture, int width, int firstRow, int rowCount, TextureFormat format,
                    const std::uint8_t* rows);
    virtual void setFilter(DeviceTexture texture, FilterMode filter) = 0;
    virtual void destroyTexture(DeviceTexture texture) = 0;

    // ---- frames ----
    /// Starts drawing a frame of this many pixels into the device's frame target.
    virtual void beginFrame(int width, int height) = 0;
    /// Fills the frame target with a colour.
    virtual void clear(const Color& color) = 0;
    /// Draws geometry; counted in stats().
    void draw(const DrawCommand& command);
    /// Pixels of the last frame target, rows bottom-up, RGBA8; empty when nothing can be read.
    virtual std::vector<Pixel32> readPixels(int x, int y, int width, int height) = 0;
    /// Width and height of the frame target (0 before the first frame).
    virtual int frameWidth() const = 0;
    virtual int frameHeight() const = 0;

    DeviceStats& stats() { return stats_; }
    /// Changes for every device made in the process.
    std::uint64_t generation() const { return generation_; }

    /// The current device (the null device when no display has made another current).
    static RenderDevice& current();
    /// Makes a device current (nullptr: the null device again). The previous one is freed.
    static void setCurrent(std::unique_ptr<RenderDevice> device);

protected:
    virtual void doUpload(DeviceTexture texture, int width, int firstRow, int rowCount, TextureFormat format,
                          const std::uint8_t* rows) = 0;
    virtual void doDraw(const DrawCommand& command) = 0;

private:
    DeviceStats stats_;
    std::uint64_t generation_;
};

}  // namespace engine
