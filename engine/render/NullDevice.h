#pragma once
// The headless device: hands out texture handles and counts uploads and draws, but keeps no
// pixels and draws nothing, so every component runs without a window or GL.
#include "engine/render/RenderDevice.h"

namespace engine {

class NullDevice final : public RenderDevice {
public:
    bool isNull() const override { return true; }
    DeviceTexture createTexture(int width, int height, TextureFormat format, FilterMode filter) override;
    void setFilter(DeviceTexture, FilterMode) override {}
    void destroyTexture(DeviceTexture) override {}
    void beginFrame(int width, int height) override;
    void clear(const Color&) override {}
    /// Always empty: there are no pixels.
    std::vector<Pixel32> readPixels(int, int, int, int) override { return {}; }
    int frameWidth() const override { return width_; }
    int frameHeight() const override { return height_; }

protected:
    void doUpload(DeviceTexture, int, int, int, TextureFormat, const std::uint8_t*) override {}
    void doDraw(const DrawCommand&) override {}

private:
    DeviceTexture next_ = 1;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
