/*
 * Wraps the backend's doUpload and doDraw so that empty work is skipped and the rest is counted in
 * the same way for any backend. The current device lives in a single slot, made with a null device
 * on first use.
 */
#include "engine/render/RenderDevice.h"

#include "engine/render/NullDevice.h"

namespace engine {

namespace {
std::uint64_t nextGeneration = 1;

struct DeviceSlot {
    std::unique_ptr<RenderDevice> device;
};

// Never freed: textures released during static destruction still ask for the current device.
DeviceSlot& slot() {
    static DeviceSlot* s = new DeviceSlot{std::make_unique<NullDevice>()};
    return *s;
}
}  // namespace

RenderDevice::RenderDevice() : generation_(nextGeneration++) {}

RenderDevice::~RenderDevice() = default;

void RenderDevice::uploadRows(DeviceTexture texture, int width, int firstRow, int rowCount, TextureFormat format,
                              const std::uint8_t* rows) {
    if (rowCount <= 0 || width <= 0) return;
    ++stats_.uploadCalls;
    stats_.uploadedRows += rowCount;
    // Two rows of 64 RGBA8 pixels count 512 bytes; widening first keeps large uploads from
    // overflowing int.
    stats_.uploadedBytes += static_cast<long long>(rowCount) * width * (format == TextureFormat::RGBA8 ? 4 : 1);
    doUpload(texture, width, firstRow, rowCount, format, rows);
}

void RenderDevice::draw(const DrawCommand& command) {
    if (command.vertices.empty()) return;
    ++stats_.drawCalls;
    stats_.vertices += static_cast<long long>(command.vertices.size());
    doDraw(command);
}

RenderDevice& RenderDevice::current() { return *slot().device; }

void RenderDevice::setCurrent(std::unique_ptr<RenderDevice> device) {
    // The slot is empty while the old device is destroyed, so a device's destructor must not call
    // current().
    slot().device.reset();
    slot().device = device ? std::move(device) : std::make_unique<NullDevice>();
}

}  // namespace engine
