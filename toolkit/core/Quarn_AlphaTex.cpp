#include "toolkit/core/Quarn_AlphaTex.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "toolkit/core/Quarn_Helper.h"

// 1/255 rounded to single precision (bit pattern 0x3B808081).
const float Quarn_AlphaTex::ReciprocalOf255 = 1.0f / 255.0f;
std::vector<std::uint8_t> Quarn_AlphaTex::data;
std::vector<std::uint8_t> Quarn_AlphaTex::tempData;
int Quarn_AlphaTex::width = 0;
int Quarn_AlphaTex::height = 0;
int Quarn_AlphaTex::total = 0;

namespace {

// Truncates towards zero and saturates to a byte (NaN gives 0).
std::uint8_t TruncateToByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<std::uint8_t>(v);
}

// A floored sample position limited to [-1, size]: beyond either end both taps read the border.
float ClampPosition(float floored, int size) {
    if (!(floored > -1.0f)) return -1.0f;
    const float last = static_cast<float>(size);
    return floored < last ? floored : last;
}

}  // namespace

float Quarn_AlphaTex::ConvertAlpha(std::uint8_t a) { return ReciprocalOf255 * static_cast<float>(a); }

std::uint8_t Quarn_AlphaTex::ConvertAlpha(float a) { return TruncateToByte(a * 255.0f); }

void Quarn_AlphaTex::Load(const std::uint8_t* newData, std::size_t newLength, int newWidth, int newHeight) {
    if (newWidth < 0 || newHeight < 0 || newData == nullptr) return;
    const long long length = static_cast<long long>(newWidth) * newHeight;
    if (static_cast<unsigned long long>(length) > newLength) return;
    // Replaced rather than resized: a grown buffer has exactly the length asked for.
    if (data.size() < static_cast<std::size_t>(length)) data = std::vector<std::uint8_t>(length);
    width = newWidth;
    height = newHeight;
    total = static_cast<int>(length);
    if (total > 0) std::memcpy(data.data(), newData, total);
}

void Quarn_AlphaTex::Load(const std::vector<std::uint8_t>& newData, int newWidth, int newHeight) {
    // An empty array is present all the same; it may still hold a 0-sized image.
    static const std::uint8_t none = 0;
    Load(newData.empty() ? &none : newData.data(), newData.size(), newWidth, newHeight);
}

std::uint8_t Quarn_AlphaTex::GetClamp(int x, int y) {
    if (total <= 0) return 0;
    if (x < 0) x = 0;
    else if (x >= width) x = width - 1;
    if (y < 0) y = 0;
    else if (y >= height) y = height - 1;
    return data[x + y * width];
}

std::uint8_t Quarn_AlphaTex::GetDefault(int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return data[x + y * width];
}

std::uint8_t Quarn_AlphaTex::GetBilinear(float u, float v) {
    const float fx = u * static_cast<float>(width - 1);
    const float fy = v * static_cast<float>(height - 1);
    const float floorX = std::floor(fx);
    const float floorY = std::floor(fy);
    // Beyond either end of an axis both taps read the border pixel, so limiting the position to
    // [-1, size] changes no sample and keeps far-away (or NaN) positions out of the int conversion.
    const int x0 = static_cast<int>(ClampPosition(floorX, width));
    const int y0 = static_cast<int>(ClampPosition(floorY, height));
    const float tx = fx - floorX;
    const float ty = fy - floorY;
    const float c00 = GetClamp(x0, y0);
    const float c10 = GetClamp(x0 + 1, y0);
    const float c01 = GetClamp(x0, y0 + 1);
    const float c11 = GetClamp(x0 + 1, y0 + 1);
    const float bottom = std::trunc((1.0f - tx) * c00 + tx * c10);
    const float top = std::trunc((1.0f - tx) * c01 + tx * c11);
    return TruncateToByte((1.0f - ty) * bottom + ty * top);
}

std::uint8_t Quarn_AlphaTex::Lerp(std::uint8_t a, std::uint8_t b, float t) {
    return TruncateToByte(static_cast<float>(b) * t + (1.0f - t) * static_cast<float>(a));
}

void Quarn_AlphaTex::GrowTempData(std::size_t length) {
    if (tempData.size() < length) tempData = std::vector<std::uint8_t>(length);
}

void Quarn_AlphaTex::Resize(int newWidth, int newHeight) {
    if (newWidth < 0 || newHeight < 0 || width <= 0 || height <= 0) return;
    const std::size_t length = static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight);
    GrowTempData(length);
    // A single row or column has no span to spread over: the guarded division samples the
    // source's first row or column for it.
    for (int y = 0; y < newHeight; ++y) {
        const float v = Quarn_Helper::Divide(static_cast<float>(y), static_cast<float>(newHeight - 1));
        for (int x = 0; x < newWidth; ++x) {
            const float u = Quarn_Helper::Divide(static_cast<float>(x), static_cast<float>(newWidth - 1));
            tempData[x + static_cast<std::size_t>(y) * newWidth] = GetBilinear(u, v);
        }
    }
    width = newWidth;
    height = newHeight;
    total = static_cast<int>(length);
    std::swap(data, tempData);
}

void Quarn_AlphaTex::Halve() {
    if (width <= 0 || height <= 0) return;
    const int hw = width / 2;
    const int hh = height / 2;
    GrowTempData(static_cast<std::size_t>(hw) * hh);
    for (int y = 0; y < hh; ++y) {
        for (int x = 0; x < hw; ++x) {
            const int sum = GetClamp(2 * x, 2 * y) + GetClamp(2 * x + 1, 2 * y) + GetClamp(2 * x, 2 * y + 1) +
                            GetClamp(2 * x + 1, 2 * y + 1);
            tempData[x + y * hw] = static_cast<std::uint8_t>(sum >> 2);
        }
    }
    width = hw;
    height = hh;
    total = hw * hh;
    std::swap(data, tempData);
}

void Quarn_AlphaTex::Blur() {
    BlurHorizontally();
    BlurVertically();
}

void Quarn_AlphaTex::BlurHorizontally() {
    if (width <= 0 || height <= 0) return;
    GrowTempData(total);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sum = GetDefault(x - 1, y) + GetDefault(x, y) + GetDefault(x + 1, y);
            tempData[x + y * width] = static_cast<std::uint8_t>(sum / 3);
        }
    }
    std::swap(data, tempData);
}

void Quarn_AlphaTex::BlurVertically() {
    if (width <= 0 || height <= 0) return;
    GrowTempData(total);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sum = GetDefault(x, y - 1) + GetDefault(x, y) + GetDefault(x, y + 1);
            tempData[x + y * width] = static_cast<std::uint8_t>(sum / 3);
        }
    }
    std::swap(data, tempData);
}
