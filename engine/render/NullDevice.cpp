/*
 * Counts created textures and numbers their handles upwards from 1, storing only the frame size.
 */
#include "engine/render/NullDevice.h"

namespace engine {

DeviceTexture NullDevice::createTexture(int, int, TextureFormat, FilterMode) {
    ++stats().texturesCreated;
    return next_++;
}

void NullDevice::beginFrame(int width, int height) {
    width_ = width;
    height_ = height;
}

}  // namespace engine
