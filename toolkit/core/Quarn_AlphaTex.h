#pragma once
// Static workspace for whole-image operations on alpha data (one byte of opacity per pixel,
// row-major, row 0 at the bottom). Load a copy, resize, halve or blur it, read the result back.
// Every whole-image operation writes into a second buffer and swaps the two, so it always reads
// the unchanged source. Both buffers only grow; in the steady state nothing is allocated.
#include <cstddef>
#include <cstdint>
#include <vector>

class Quarn_AlphaTex {
public:
    Quarn_AlphaTex() = delete;

    /// The current image. Only the first Width() × Height() bytes are meaningful; copy them out
    /// before the next operation on the workspace, which may overwrite or swap them away.
    static const std::vector<std::uint8_t>& Data() { return data; }
    /// Width of the current image in pixels (0 at start).
    static int Width() { return width; }
    /// Height of the current image in pixels (0 at start).
    static int Height() { return height; }

    /// Alpha byte to a 0..1 alpha: a × (1/255 in single precision).
    static float ConvertAlpha(std::uint8_t a);
    /// 0..1 alpha to an alpha byte, truncated: trunc(a × 255). Values outside 0..1 saturate.
    static std::uint8_t ConvertAlpha(float a);

    /// Copies newWidth × newHeight bytes of newData into the workspace. Does nothing when newData is
    /// absent, a size is negative, or newLength is below newWidth × newHeight. Zero sizes are valid.
    static void Load(const std::uint8_t* newData, std::size_t newLength, int newWidth, int newHeight);
    /// Load from a whole array.
    static void Load(const std::vector<std::uint8_t>& newData, int newWidth, int newHeight);

    /// Pixel (x, y); the caller keeps 0 ≤ x < Width() and 0 ≤ y < Height().
    static std::uint8_t Get(int x, int y) { return data[x + y * width]; }
    /// Writes pixel (x, y); same precondition as Get.
    static void Set(int x, int y, std::uint8_t a) { data[x + y * width] = a; }
    /// Pixel at (x, y) clamped into the image; 0 when the image is empty.
    static std::uint8_t GetClamp(int x, int y);
    /// Pixel (x, y), or 0 outside the image.
    static std::uint8_t GetDefault(int x, int y);
    /// Bilinear sample at the normalised position (u, v), (0, 0) being pixel (0, 0) and (1, 1)
    /// pixel (Width − 1, Height − 1). Each row is truncated to an integer before the vertical step.
    static std::uint8_t GetBilinear(float u, float v);
    /// trunc(b × t + (1 − t) × a), saturated to 0..255.
    static std::uint8_t Lerp(std::uint8_t a, std::uint8_t b, float t);

    /// Bilinear rescale to newWidth × newHeight; the outer rows and columns sample the source's
    /// outer rows and columns exactly. An axis of size 1 samples the source's first row or column.
    /// Does nothing for a negative size or an empty image.
    static void Resize(int newWidth, int newHeight);
    /// Halves both sizes (an odd last row or column is dropped); each pixel becomes the mean, rounded
    /// down, of its 2 × 2 source block. Does nothing for an empty image.
    static void Halve();
    /// BlurHorizontally, then BlurVertically.
    static void Blur();
    /// 3-tap box blur along rows, pixels outside counting as 0. Does nothing for an empty image.
    static void BlurHorizontally();
    /// 3-tap box blur along columns, pixels outside counting as 0. Does nothing for an empty image.
    static void BlurVertically();

private:
    static void GrowTempData(std::size_t length);

    static const float ReciprocalOf255;
    static std::vector<std::uint8_t> data;
    static std::vector<std::uint8_t> tempData;
    static int width;
    static int height;
    static int total;
};
