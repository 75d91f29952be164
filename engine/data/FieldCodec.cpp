/*
 * Converts rotations, colours and byte buffers to JSON and back. Each reader parses into local
 * values and assigns the target last, so on bad input it reports a problem to the context, returns
 * false and leaves the target unchanged.
 */
#include "engine/data/FieldCodec.h"

#include <cstdio>

namespace engine {

namespace detail {
// Accepts 2 to n numbers. Entries not given keep what the caller put in out, so callers fill in
// defaults first; [10, 20] read as a rotation leaves z at 0. On failure out may be partly written.
bool readFloats(const Json& j, float* out, int n, ReadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) < 2 || static_cast<int>(j.size()) > n) {
        ctx.problem("expected a list of " + std::to_string(n) + " numbers");
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.problem("expected numbers");
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace detail

Json FieldCodec<Quat>::write(const Quat& q, const WriteContext&) {
    const Vec3 e = eulerDegrees(q);
    return Json::array({e.x, e.y, e.z});
}

bool FieldCodec<Quat>::read(Quat& q, const Json& j, ReadContext& ctx) {
    // A bare number is a turn about Z in degrees, a short form for flat scenes; write always gives
    // three angles.
    if (j.is_number()) {
        q = rotationZ(j.get<float>());
        return true;
    }
    float f[3] = {0, 0, 0};
    if (!detail::readFloats(j, f, 3, ctx)) return false;
    q = rotationEuler({f[0], f[1], f[2]});
    return true;
}

Json FieldCodec<Color>::write(const Color& c, const WriteContext&) { return Json::array({c.r, c.g, c.b, c.a}); }

bool FieldCodec<Color>::read(Color& c, const Json& j, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length decides which form is tried. "#FF8000" gives 255, 128, 0 and leaves alpha at
        // 255, so the colour is opaque.
        const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
                        (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
        if (!ok) {
            ctx.problem("expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
            return false;
        }
        c = Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
        return true;
    }
    // With two or three numbers, blue falls back to 0 and alpha to 1.
    float f[4] = {0, 0, 0, 1};
    if (!detail::readFloats(j, f, 4, ctx)) return false;
    c = Color(f[0], f[1], f[2], j.size() >= 4 ? f[3] : 1.0f);
    return true;
}

namespace {
const char* kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
int b64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

Json FieldCodec<std::vector<std::uint8_t>>::write(const std::vector<std::uint8_t>& v, const WriteContext&) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((v.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < v.size(); i += 3) {
        // Three bytes form 24 bits, cut into four 6-bit indexes: 1, 2, 3 gives 0, 16, 8, 3, or
        // "AQID".
        const unsigned n = (v[i] << 16) | (v[i + 1] << 8) | v[i + 2];
        out += kB64[(n >> 18) & 63];
        out += kB64[(n >> 12) & 63];
        out += kB64[(n >> 6) & 63];
        out += kB64[n & 63];
    }
    // One byte left fills two characters, and padding completes the group: a single 1 becomes
    // "AQ==".
    if (i + 1 == v.size()) {
        const unsigned n = v[i] << 16;
        out += kB64[(n >> 18) & 63];
        out += kB64[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == v.size()) {
        const unsigned n = (v[i] << 16) | (v[i + 1] << 8);
        out += kB64[(n >> 18) & 63];
        out += kB64[(n >> 12) & 63];
        out += kB64[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

bool FieldCodec<std::vector<std::uint8_t>>::read(std::vector<std::uint8_t>& v, const Json& j, ReadContext& ctx) {
    // Null stands for an empty buffer and is not an error.
    if (j.is_null()) {
        v.clear();
        return true;
    }
    if (!j.is_string()) {
        ctx.problem("expected base64 text");
        return false;
    }
    const std::string& s = j.get_ref<const std::string&>();
    std::vector<std::uint8_t> out;
    out.reserve(s.size() / 4 * 3);
    unsigned acc = 0;
    int bits = 0;
    for (char c : s) {
        if (c == '=') break;
        const int val = b64Value(c);
        if (val < 0) {
            ctx.problem("invalid base64 text");
            return false;
        }
        // Old bits shift out at the top of acc, which is harmless as at most 12 are pending. For
        // "AQ==", Q brings bits to 12, acc >> 4 yields the byte 1, and the 4 bits left over are
        // dropped.
        acc = (acc << 6) | static_cast<unsigned>(val);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    v = std::move(out);
    return true;
}

}  // namespace engine
