#pragma once
// Integer 2D point or pixel position. Sums, differences and squared distances wrap around on 32-bit
// overflow instead of being undefined, so extreme coordinates stay harmless.
#include <cstdint>

struct Quarn_Point {
    std::int32_t X = 0;  ///< Column, growing to the right.
    std::int32_t Y = 0;  ///< Row, growing upward.

    /// The origin (0, 0).
    constexpr Quarn_Point() = default;
    /// The point (newX, newY).
    constexpr Quarn_Point(std::int32_t newX, std::int32_t newY) : X(newX), Y(newY) {}

    /// (b.X − a.X)² + (b.Y − a.Y)² in 32-bit integer arithmetic.
    static constexpr std::int32_t DistanceSq(const Quarn_Point& a, const Quarn_Point& b) {
        const std::uint32_t dx = static_cast<std::uint32_t>(b.X) - static_cast<std::uint32_t>(a.X);
        const std::uint32_t dy = static_cast<std::uint32_t>(b.Y) - static_cast<std::uint32_t>(a.Y);
        return static_cast<std::int32_t>(dx * dx + dy * dy);
    }

    /// Component-wise sum.
    friend constexpr Quarn_Point operator+(const Quarn_Point& a, const Quarn_Point& b) {
        return {Wrap(static_cast<std::uint32_t>(a.X) + static_cast<std::uint32_t>(b.X)),
                Wrap(static_cast<std::uint32_t>(a.Y) + static_cast<std::uint32_t>(b.Y))};
    }
    /// Component-wise difference.
    friend constexpr Quarn_Point operator-(const Quarn_Point& a, const Quarn_Point& b) {
        return {Wrap(static_cast<std::uint32_t>(a.X) - static_cast<std::uint32_t>(b.X)),
                Wrap(static_cast<std::uint32_t>(a.Y) - static_cast<std::uint32_t>(b.Y))};
    }
    /// (trunc(X × f), trunc(Y × f)), the products in single precision, truncated towards zero.
    friend Quarn_Point operator*(const Quarn_Point& a, float f) {
        return {Truncate(static_cast<float>(a.X) * f), Truncate(static_cast<float>(a.Y) * f)};
    }

    /// Same X and same Y.
    friend constexpr bool operator==(const Quarn_Point&, const Quarn_Point&) = default;

private:
    static constexpr std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }
    // A product outside the int32 range (or NaN) has no integer value; it saturates instead of
    // being undefined.
    static std::int32_t Truncate(float v) {
        if (!(v > -2147483648.0f)) return v != v ? 0 : INT32_MIN;
        if (v >= 2147483648.0f) return INT32_MAX;
        return static_cast<std::int32_t>(v);
    }
};
