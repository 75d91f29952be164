/*
 * Turns image files from the user's map folder into playable maps. Scan tests each file, decodes
 * it and lists the accepted ones with a small preview. Build takes an index into that list,
 * decodes the file again at full size, scales it to the field and fits terrain, anchors, walls and
 * sky into the objects of a template. Both rely on the same two tests, one on the raw bytes and
 * one on the decoded pixels. The list, the memory of earlier scans and the last built terrain live
 * in function-local statics, so Scan has to run before Build can find anything.
 */
#include "game/match/UserMaps.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/AssetStore.h"
#include "engine/data/StoredSettings.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/SpriteRenderer.h"

namespace fs = std::filesystem;

namespace {

/// What one scan learnt about one file, kept while the file is unchanged.
struct Known {
    // Size and write time together decide whether a file counts as unchanged; its content is not
    // compared.
    std::uintmax_t size = 0;
    fs::file_time_type time{};
    std::string reason;  // "" accepted
    // Filled only for an accepted file; the preview held here is what lets a later scan skip the
    // decoding.
    UserMaps::Entry entry;
};

// Keyed by the path text, so a renamed file is treated as a new one. Records stay until Reset,
// also for files that have since left the folder.
std::map<std::string, Known>& known() {
    static std::map<std::string, Known> k;
    return k;
}

// List and Scan hand out a reference to this very vector, so the next Scan or Reset changes what
// an earlier caller sees.
std::vector<UserMaps::Entry>& listed() {
    static std::vector<UserMaps::Entry> l;
    return l;
}

/// The terrain image of the last map built, freed when another is built.
engine::Ref<engine::Texture>& builtTexture() {
    static engine::Ref<engine::Texture> t;
    return t;
}
// Kept beside its texture because the two are destroyed together when the next map is built.
engine::Ref<engine::Sprite>& builtSprite() {
    static engine::Ref<engine::Sprite> s;
    return s;
}

// A file that opens but is empty still gives true, with no bytes; Refusal then answers "not a
// PNG".
bool readFile(const fs::path& file, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

/// Name order: letters without regard to case, then bytes, so "apple" < "Banana" < "cherry".
bool nameLess(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The cast matters: tolower is undefined for negative values, which bytes above 127 have
        // where char is signed.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    // A name that is the beginning of another goes first, so "map" comes before "Map2".
    if (a.size() != b.size()) return a.size() < b.size();
    // The names differ in case at most. Byte order settles it, "Map" before "map", so two
    // different names never count as equal in the sort.
    return a < b;
}

void refuse(const fs::path& file, const std::string& reason) {
    engine::Log::warning("User map '" + file.string() + "' refused: " + reason);
}

std::string sizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

/// Decodes a checked file into an RGBA image; reason set when it cannot be a map.
std::unique_ptr<engine::Texture> decodeChecked(const fs::path& file, std::string& reason, int& width, int& height) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(file, bytes)) {
        reason = "unreadable (the file cannot be read)";
        return nullptr;
    }
    // The header is tested before decoding, so an image with excessive sides is turned away
    // without unpacking its pixels.
    reason = UserMaps::Refusal(bytes, width, height);
    if (!reason.empty()) return nullptr;
    auto image = engine::ImageLoader::decode(bytes.data(), bytes.size(), false, 0, 0, engine::TextureFormat::RGBA8,
                                             file.string());
    if (!image) {
        reason = "unreadable (the PNG data cannot be decoded)";
        return nullptr;
    }
    // From here on the decoder's size counts rather than the one the header declared.
    width = image->width();
    height = image->height();
    reason = UserMaps::RefusalOfPixels(*image);
    if (!reason.empty()) return nullptr;
    return image;
}

/// Fits width x height inside maxW x maxH keeping the shape (never below 1 pixel a side).
void fit(int width, int height, float maxW, float maxH, int& outW, int& outH) {
    // The smaller ratio wins, which keeps the other side inside the box: 1000x1000 in 2048x1024
    // gives 2.048 and 1.024, so the result is 1024x1024. An image smaller than the box is
    // enlarged.
    const double s = std::min(static_cast<double>(maxW) / width, static_cast<double>(maxH) / height);
    // Rounding alone could give 0 for a long, thin image: 4000x1 in 512x512 has the factor 0.128,
    // and its height would vanish.
    outW = std::max(1, static_cast<int>(std::lround(width * s)));
    outH = std::max(1, static_cast<int>(std::lround(height * s)));
}

}  // namespace

// Nothing here creates the folder; Scan takes its absence as an empty list.
fs::path UserMaps::Folder() { return fs::path(engine::StoredSettings::path()).parent_path() / "maps"; }

const std::vector<UserMaps::Entry>& UserMaps::List() { return listed(); }

int UserMaps::Count() { return static_cast<int>(listed().size()); }

// Afterwards List is empty, and Build turns down every index until Scan has run again.
void UserMaps::Reset() {
    known().clear();
    listed().clear();
    builtTexture() = {};
    builtSprite() = {};
}

std::string UserMaps::Refusal(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first, since std::equal would read past the end of a vector shorter
    // than the signature.
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin())) return "not a PNG";
    // PNG states each side in 32 bits, which a double holds exactly, so the limit is checked
    // before anything is narrowed to int.
    double w = 0, h = 0;
    if (!engine::ImageLoader::declaredSize(bytes.data(), bytes.size(), false, w, h))
        return "unreadable (the PNG header is cut short)";
    const int limit = std::min(MaxSide, engine::ImageLoader::MaxSide);
    if (w > limit || h > limit) {
        // Capped because converting a double beyond the range of int is undefined. The message
        // prints the real numbers through long long.
        width = w > 1e9 ? 1000000000 : static_cast<int>(w);
        height = h > 1e9 ? 1000000000 : static_cast<int>(h);
        return "too large (" + std::to_string(static_cast<long long>(w)) + "x" + std::to_string(static_cast<long long>(h)) +
               " pixels, more than " + std::to_string(limit) + " a side)";
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    // One side below its minimum is enough: 2000x100 is refused for its height.
    if (width < MinWidth || height < MinHeight)
        return "too small (" + sizeText(width, height) + " pixels, less than " + sizeText(MinWidth, MinHeight) + ")";
    return {};
}

std::string UserMaps::RefusalOfPixels(const engine::Texture& image) {
    bool solid = false, clear = false;
    const auto bytes = image.bytes();
    const int bpp = image.bytesPerPixel();
    // Pixels of four bytes carry alpha in the last one; with any other pixel size the first byte
    // is read as alpha.
    const int alphaAt = bpp == 4 ? 3 : 0;
    // Steps from alpha byte to alpha byte and stops as soon as one pixel of each kind has been
    // seen.
    for (size_t i = static_cast<size_t>(alphaAt); i < bytes.size() && !(solid && clear); i += static_cast<size_t>(bpp))
        (bytes[i] >= SolidAlpha ? solid : clear) = true;
    // An image without pixels would also end here, as both flags stay false.
    if (!clear) return "no transparent pixel (the terrain needs open sky: alpha below 128)";
    if (!solid) return "no solid pixel (the terrain needs pixels of alpha 128 or more)";
    return {};
}

void UserMaps::FieldPixels(int width, int height, int& outWidth, int& outHeight) {
    // The box is 2048x1024 pixels. A 4096x1024 image gets the factor 0.5 and becomes 2048x512,
    // while 256x128 gets 8 and fills the box. Raising the inputs to 1 keeps fit from dividing by
    // zero.
    fit(std::max(1, width), std::max(1, height), FieldWidth * PixelsPerUnit, FieldHeight * PixelsPerUnit, outWidth,
        outHeight);
}

std::unique_ptr<engine::Texture> UserMaps::Resample(const engine::Texture& image, int outWidth, int outHeight) {
    auto out = std::make_unique<engine::Texture>(outWidth, outHeight, engine::TextureFormat::RGBA8);
    const int W = image.width(), H = image.height();
    // Only pixels of four bytes are handled; for others, or for an empty size, the new image is
    // returned without being drawn into.
    if (W <= 0 || H <= 0 || outWidth <= 0 || outHeight <= 0 || image.bytesPerPixel() != 4) return out;
    const auto src = image.bytes();
    auto dst = out->bytes();
    // Source pixels per output pixel: going from 4096 to 2048 gives 2, from 512 to 2048 gives
    // 0.25.
    const double sx = static_cast<double>(W) / outWidth, sy = static_cast<double>(H) / outHeight;
    // One growing side is enough to choose interpolation over averaging.
    const bool shrink = sx >= 1.0 && sy >= 1.0;
    auto put = [&](int x, int y, double r, double g, double b, double a, double weight) {
        std::uint8_t* p = &dst[(static_cast<size_t>(y) * outWidth + x) * 4];
        // Example: an opaque pixel of red 200 averaged with a fully clear one gives r = 200 * 255,
        // a = 255 and weight 2. Red comes back as 200, undimmed, and alpha is 127.5, stored as 128
        // after the added half, which just counts as solid.
        const double alpha = weight > 0 ? a / weight : 0.0;
        // Colours were weighted by alpha; undo it where something is seen.
        p[0] = static_cast<std::uint8_t>(a > 0 ? std::clamp(r / a, 0.0, 255.0) + 0.5 : 0);
        p[1] = static_cast<std::uint8_t>(a > 0 ? std::clamp(g / a, 0.0, 255.0) + 0.5 : 0);
        p[2] = static_cast<std::uint8_t>(a > 0 ? std::clamp(b / a, 0.0, 255.0) + 0.5 : 0);
        p[3] = static_cast<std::uint8_t>(std::clamp(alpha, 0.0, 255.0) + 0.5);
    };
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            double r = 0, g = 0, b = 0, a = 0, weight = 0;
            auto add = [&](int px, int py, double w) {
                const std::uint8_t* s = &src[(static_cast<size_t>(py) * W + px) * 4];
                const double al = s[3] * w;
                r += s[0] * al;
                g += s[1] * al;
                b += s[2] * al;
                a += al;
                weight += w;
            };
            if (shrink) {
                // Takes each source column the output pixel touches, in full. With sx 1.5, x 0
                // covers columns 0 and 1 and x 1 covers columns 1 and 2, so column 1 counts in
                // both. The bound x0 + 1 guarantees at least one column.
                const int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, std::min(W, static_cast<int>(std::ceil((x + 1) * sx))));
                const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, std::min(H, static_cast<int>(std::ceil((y + 1) * sy))));
                for (int py = y0; py < y1; ++py)
                    for (int px = x0; px < x1; ++px) add(px, py, 1.0);
            } else {
                // The halves line up pixel centres. Enlarging fourfold, x 0 maps to -0.375 and is
                // clamped to 0; x 2 maps to 0.125, which takes 7/8 of column 0 and 1/8 of column
                // 1.
                const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, W - 1.0);
                const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, H - 1.0);
                const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
                // On the last column or row both neighbours are the same pixel, and the four
                // weights still add up to 1.
                const int x1 = std::min(x0 + 1, W - 1), y1 = std::min(y0 + 1, H - 1);
                const double tx = fx - x0, ty = fy - y0;
                add(x0, y0, (1 - tx) * (1 - ty));
                add(x1, y0, tx * (1 - ty));
                add(x0, y1, (1 - tx) * ty);
                add(x1, y1, tx * ty);
            }
            put(x, y, r, g, b, a, weight);
        }
    }
    // The pixels were written through the raw byte view, so the texture is told about the change
    // explicitly.
    out->markAllChanged();
    return out;
}

// Works in three passes. A flood fill gives each solid pixel the number of its island and gathers
// the island's size and width; a sweep from row 0 upwards finds the lowest pixel in each third of
// that width; the points are then handed out by island size.
std::vector<UserMaps::Pixel> UserMaps::Anchors(const engine::Texture& terrain, int minPixels, int maxAnchors) {
    const int W = terrain.width(), H = terrain.height();
    const int bpp = terrain.bytesPerPixel();
    const auto bytes = terrain.bytes();
    const int alphaAt = bpp == 4 ? 3 : 0;
    auto solid = [&](int x, int y) {
        return bytes[(static_cast<size_t>(y) * W + x) * static_cast<size_t>(bpp) + static_cast<size_t>(alphaAt)] >= SolidAlpha;
    };
    struct Island {
        int count = 0;
        int minX = 0, maxX = 0;
        Pixel band[3];
        bool has[3] = {false, false, false};
    };
    // -1 means not solid or not reached yet; any other value is an index into islands.
    std::vector<std::int32_t> label(static_cast<size_t>(W) * H, -1);
    std::vector<Island> islands;
    // An explicit stack instead of recursion: an island may hold about two million pixels at field
    // size, too deep for nested calls.
    std::vector<std::int32_t> stack;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t at = static_cast<size_t>(y) * W + x;
            if (label[at] >= 0 || !solid(x, y)) continue;
            const auto id = static_cast<std::int32_t>(islands.size());
            Island island;
            island.minX = island.maxX = x;
            label[at] = id;
            stack.push_back(static_cast<std::int32_t>(at));
            while (!stack.empty()) {
                const std::int32_t p = stack.back();
                stack.pop_back();
                const int px = p % W, py = p / W;
                ++island.count;
                island.minX = std::min(island.minX, px);
                island.maxX = std::max(island.maxX, px);
                const int nx[4] = {px - 1, px + 1, px, px};
                const int ny[4] = {py, py, py - 1, py + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= W || ny[k] >= H) continue;
                    const size_t n = static_cast<size_t>(ny[k]) * W + nx[k];
                    if (label[n] >= 0 || !solid(nx[k], ny[k])) continue;
                    // Labelled when pushed, not when popped, so no pixel enters the stack twice
                    // and count stays exact.
                    label[n] = id;
                    stack.push_back(static_cast<std::int32_t>(n));
                }
            }
            // Lands at index id, because nothing else is pushed to islands during the fill.
            islands.push_back(island);
        }
    // Rows from the bottom: the first pixel of an island met in a band is its lowest there.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::int32_t id = label[static_cast<size_t>(y) * W + x];
            if (id < 0) continue;
            Island& is = islands[static_cast<size_t>(id)];
            // Thirds of the island's own width. For columns 10 to 18, x 12 gives 6 / 9 = 0, x 13
            // gives 9 / 9 = 1 and x 18 gives 24 / 9 = 2. An island one column wide has band 0
            // only.
            const int band = std::min(2, (x - is.minX) * 3 / (is.maxX - is.minX + 1));
            if (is.has[band]) continue;
            is.has[band] = true;
            // A few pixels up into the solid, so that a nick at the very edge does not unpin it.
            int top = y;
            while (top + 1 < H && top - y < 12 && label[static_cast<size_t>(top + 1) * W + x] == id) ++top;
            // A column solid from row 0 to 40 is pinned at row 12, one solid only up to row 5 at
            // row 5.
            is.band[band] = {x, top};
        }
    std::vector<size_t> order(islands.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stable, so islands of equal size keep the order in which the fill met them and the same
    // image gives the same anchors.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return islands[a].count > islands[b].count; });
    std::vector<Pixel> out;
    // Sizes fall along this loop, so the first island below minPixels ends it. An image without
    // solid pixels gives no anchors.
    for (size_t k = 0; k < order.size(); ++k) {
        const Island& is = islands[order[k]];
        // The largest island is always pinned, however small, so the terrain never falls at once.
        if (k > 0 && is.count < minPixels) break;
        for (int b = 0; b < 3; ++b)
            if (is.has[b] && static_cast<int>(out.size()) < maxAnchors) out.push_back(is.band[b]);
    }
    return out;
}

const std::vector<UserMaps::Entry>& UserMaps::Scan() {
    std::vector<Entry>& list = listed();
    list.clear();
    const fs::path folder = Folder();
    std::error_code ec;
    // A missing folder is no error: the list stays empty and nothing is logged.
    if (!fs::is_directory(folder, ec)) return list;

    struct Candidate {
        std::string name;
        fs::path file;
    };
    std::vector<Candidate> files;
    // increment(ec) is used because ++ may throw. An error ends the loop, and the files gathered
    // so far are still processed.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string leaf = p.filename().string();
        if (leaf.empty() || leaf[0] == '.') continue;
        std::error_code fec;
        if (!it->is_regular_file(fec)) continue;
        // The extension is not looked at; the first bytes decide in Refusal, so a text file in the
        // folder is logged as refused.
        files.push_back({p.stem().string(), p});
    }
    if (ec) engine::Log::warning("User maps: the folder '" + folder.string() + "' cannot be listed: " + ec.message());
    std::sort(files.begin(), files.end(), [](const Candidate& a, const Candidate& b) {
        // Files such as hill.png and hill.jpg share a stem; the full path then fixes their order.
        return a.name == b.name ? a.file < b.file : nameLess(a.name, b.name);
    });

    for (const Candidate& c : files) {
        const std::string key = c.file.string();
        std::error_code fec;
        // If a query fails, it returns a fixed error value instead of throwing, so a file that
        // keeps failing still compares as unchanged.
        const std::uintmax_t size = fs::file_size(c.file, fec);
        const fs::file_time_type time = fs::last_write_time(c.file, fec);
        auto found = known().find(key);
        const bool unchanged = found != known().end() && found->second.size == size && found->second.time == time;
        // Only accepted maps count towards the limit; refused files take up no place.
        if (static_cast<int>(list.size()) >= MaxMaps) {
            if (!unchanged || found->second.reason.empty()) {
                refuse(c.file, "more than " + std::to_string(MaxMaps) + " user maps; this one comes after them by name");
                // Replaces any earlier record, so the preview of a file that was accepted before
                // is given up.
                Known k;
                k.size = size;
                k.time = time;
                k.reason = "over the limit";
                known()[key] = std::move(k);
            }
            continue;
        }
        // An accepted file whose preview reference has become empty falls through and is decoded
        // again.
        if (unchanged && found->second.reason.empty() && found->second.entry.preview) {
            list.push_back(found->second.entry);
            continue;
        }
        // A remembered refusal is not logged twice. "over the limit" is the exception: reaching
        // this line means a place is free, so that file is tested now.
        if (unchanged && !found->second.reason.empty() && found->second.reason != "over the limit") continue;

        Known k;
        k.size = size;
        k.time = time;
        int width = 0, height = 0;
        std::unique_ptr<engine::Texture> image = decodeChecked(c.file, k.reason, width, height);
        if (image) {
            int pw = width, ph = height;
            // Previews are only shrunk: 2048x1024 becomes 512x256, while 400x300 stays as it is.
            if (width > PreviewSide || height > PreviewSide)
                fit(width, height, static_cast<float>(PreviewSide), static_cast<float>(PreviewSide), pw, ph);
            std::unique_ptr<engine::Texture> small = pw == width && ph == height ? std::move(image) : Resample(*image, pw, ph);
            small->setName("usermaps/" + c.name + "_preview");
            engine::Texture* texture = engine::AssetStore::adopt(std::move(small));
            engine::Sprite* sprite = engine::Sprite::create(
                texture, engine::RectF{0, 0, static_cast<float>(pw), static_cast<float>(ph)}, {0.5f, 0.5f}, 100.0f);
            sprite->setName("usermaps/" + c.name + "_preview");
            // The entry records the size of the full image; pw and ph belong to the preview alone.
            k.entry = Entry{c.name, key, width, height, engine::Ref<engine::Sprite>(sprite)};
            list.push_back(k.entry);
        } else {
            refuse(c.file, k.reason);
        }
        // Stored for refused files too, which spares the next scan their decoding and a repeated
        // log line.
        known()[key] = std::move(k);
    }
    return list;
}

// Whatever can return nullptr comes before the old terrain is destroyed, so a failed build leaves
// the previous images alone.
engine::SceneObject* UserMaps::Build(engine::Scene& scene, int index) {
    const std::vector<Entry>& list = listed();
    // index counts from 0 within the last scan; the caller has already taken FirstIndex off.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::Log::warning("User maps: there is no user map " + std::to_string(index) + " (" +
                             std::to_string(list.size()) + " found in '" + Folder().string() + "')");
        return nullptr;
    }
    const Entry entry = list[static_cast<size_t>(index)];
    engine::Ref<engine::Template> tmpl = engine::AssetStore::load<engine::Template>(TemplatePath);
    if (!tmpl || !tmpl->root()) {
        engine::Log::warning(std::string("User maps: the template '") + TemplatePath + "' is missing; user map '" +
                             entry.name + "' is not built");
        return nullptr;
    }
    std::string reason;
    int width = 0, height = 0;
    // The list keeps only the preview, so the file is read again. It may have changed or vanished
    // since the scan, hence the full set of tests.
    std::unique_ptr<engine::Texture> image = decodeChecked(entry.file, reason, width, height);
    if (!image) {
        refuse(entry.file, reason);
        return nullptr;
    }
    int w = 0, h = 0;
    FieldPixels(width, height, w, h);
    std::unique_ptr<engine::Texture> terrain = w == width && h == height ? std::move(image) : Resample(*image, w, h);
    // Frees the full-size pixels early, up to 64 MiB for 4096x4096. If they were moved into
    // terrain, image is null already.
    image.reset();
    // Scaling blends neighbours, so passing the test before does not carry over: one opaque pixel
    // averaged with three clear ones drops to alpha 64.
    if (!RefusalOfPixels(*terrain).empty()) {
        refuse(entry.file, "no solid pixel is left once the image is scaled to the field (" + sizeText(w, h) + ")");
        return nullptr;
    }
    const std::vector<Pixel> anchors = Anchors(*terrain);

    // Solid pixels: the highest row with one, and their mean colour for the sky's tint.
    int topRow = 0;
    double sum[3] = {0, 0, 0};
    std::size_t solidCount = 0;
    {
        const auto px = terrain->bytes();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                if (p[3] < SolidAlpha) continue;
                // Rows run upwards, so the last assignment leaves the highest solid row.
                topRow = y;
                for (int c = 0; c < 3; ++c) sum[c] += p[c];
                ++solidCount;
            }
    }

    if (engine::Texture* old = builtTexture().get()) engine::AssetStore::destroy(old);
    if (engine::Sprite* old = builtSprite().get()) engine::AssetStore::destroy(old);
    terrain->setName("usermaps/" + entry.name);
    engine::Texture* texture = engine::AssetStore::adopt(std::move(terrain));
    engine::Sprite* sprite = engine::Sprite::create(
        texture, engine::RectF{0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, PixelsPerUnit);
    sprite->setName("usermaps/" + entry.name);
    builtTexture() = engine::Ref<engine::Texture>(texture);
    builtSprite() = engine::Ref<engine::Sprite>(sprite);

    engine::SceneObject* root = scene.instantiate(*tmpl, engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
    root->setName(entry.name);
    const float unitsW = w / PixelsPerUnit, unitsH = h / PixelsPerUnit;
    // The terrain stands on the field's bottom, centred across it.
    const float mapY = -0.5f * FieldHeight + 0.5f * unitsH;
    // The + 1 takes the upper edge of the row. For a terrain 512 pixels high, mapY is -5.12 and
    // the lower edge -10.24; topRow 299 puts the ground's top at -10.24 + 6 = -4.24.
    const float groundTop = mapY - 0.5f * unitsH + (topRow + 1) / PixelsPerUnit;
    const float bottom = -0.5f * FieldHeight - 0.5f;
    // Room above the ground for the spawn rays and a view's height where the terrain allows.
    const float top = std::clamp(std::max(groundTop + 4.0f, bottom + 12.5f), groundTop + 2.0f, groundTop + 8.0f);
    // With groundTop at -4.24 and bottom at -10.74 the candidates are -0.24 and 1.76; the larger
    // lies within -2.24 to 3.76, so top is 1.76 and midY -4.49.
    const float midY = 0.5f * (top + bottom);

    engine::SceneObject* map = root->findChild("Map");
    if (auto* renderer = map ? map->getComponent<engine::SpriteRenderer>() : nullptr) {
        renderer->sprite = engine::Ref<engine::Sprite>(sprite);
        map->transform().setLocalPosition({0.0f, mapY, 0.0f});
        if (engine::SceneObject* anchor = map->findChild("Anchor")) {
            for (size_t i = 0; i < anchors.size(); ++i) {
                // The template's own anchor serves the first point; further points get clones of
                // it under the same parent.
                engine::SceneObject* a = i == 0 ? anchor : scene.clone(*anchor, map);
                a->setName("Anchor " + std::to_string(i + 1));
                // Measured from the sprite's centre, with the half aiming at the middle of the
                // pixel: in a terrain 2048 wide, x 0 lands at -1023.5 / 50 = -20.47.
                a->transform().setLocalPosition({(anchors[i].x + 0.5f - 0.5f * w) / PixelsPerUnit,
                                                 (anchors[i].y + 0.5f - 0.5f * h) / PixelsPerUnit, 0.0f});
            }
        } else {
            engine::Log::warning(std::string("User maps: '") + TemplatePath +
                                 "' has no \"Map/Anchor\"; the terrain is not pinned");
        }
    } else {
        engine::Log::warning(std::string("User maps: '") + TemplatePath +
                             "' has no \"Map\" child with a SpriteRenderer; user map '" + entry.name + "' has no terrain");
    }
    if (engine::SceneObject* front = root->findChild("Map_Front")) {
        front->transform().setLocalPosition({0.0f, midY, 0.0f});
        // Scale 1 makes the box size below equal to the field's size in units.
        front->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        if (auto* box = front->getComponent<engine::BoxCollider>()) box->setSize({unitsW, top - bottom});
    }
    for (const char* name : {"Wall_Left", "Wall_Right"}) {
        engine::SceneObject* wall = root->findChild(name);
        if (!wall) continue;
        const float side = name[5] == 'L' ? -1.0f : 1.0f;
        // The wall is 1 unit thick and centred 1.5 outside the edge, so its inner face stands 1
        // unit beyond the terrain.
        wall->transform().setLocalPosition({side * (0.5f * unitsW + 1.5f), midY, 0.0f});
        // The extra 20 units reach 10 above and 10 below the field.
        if (auto* box = wall->getComponent<engine::BoxCollider>()) box->setSize({1.0f, top - bottom + 20.0f});
    }
    if (engine::SceneObject* sky = root->findChild("Background"))
        if (auto* renderer = sky->getComponent<engine::SpriteRenderer>(); renderer && solidCount > 0) {
            // A touch of the terrain's own colour in the sky.
            auto tint = [&](int c) { return 0.8f + 0.2f * static_cast<float>(sum[c] / solidCount / 255.0); };
            // Each channel stays between 0.8 and 1: a mean of 102 gives 0.8 + 0.2 * 0.4 = 0.88.
            renderer->color = engine::Color(tint(0), tint(1), tint(2), 1.0f);
        }
    engine::Log::info("User map '" + entry.name + "' built from " + entry.file + ": " + sizeText(width, height) +
                      " pixels as " + sizeText(w, h) + " of terrain, " + std::to_string(anchors.size()) + " anchors");
    return root;
}
