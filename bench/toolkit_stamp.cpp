// needs: none
// Stamping cost: StampAll of a 128 x 128 soft round stamp into a 2048 x 1024 destructible, with the
// live alpha-texture edit and the one upload of the changed rows (headless device), beside a plain
// loop that only subtracts the same bytes over the same rectangle. Solid pixel counting after a
// change beside a plain byte-threshold count. Heap allocations per stamp are reported as counters,
// with the change message received (the destructible's type registered) and without receivers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/core/ToolkitCoreTypes.h"

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1024;
constexpr int kStamp = 128;
constexpr float kHardness = 0.05f;

// World units are alpha pixels, so a stamp of size 128 covers 128 x 128 pixels.
class PixelDestructible : public Quarn_Destructible {
public:
    engine::Mat4 WorldToPixelMatrix() override { return engine::Mat4(1.0f); }
};

// A registered twin: the change messages then reach a component with receivers to look up.
class ReceivingDestructible : public PixelDestructible {};

// A soft-edged round stamp: solid to 70 % of the radius, fading to clear at the rim.
engine::Texture* RoundStamp() {
    engine::Texture* t = engine::Texture::create(kStamp, kStamp, engine::TextureFormat::RGBA8);
    auto bytes = t->bytes();
    const float c = (kStamp - 1) * 0.5f;
    for (int y = 0; y < kStamp; ++y)
        for (int x = 0; x < kStamp; ++x) {
            const float r = std::hypot(x - c, y - c) / (kStamp * 0.5f);
            const float a = std::clamp((1.0f - r) / 0.3f, 0.0f, 1.0f);
            std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * kStamp + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(a * 255.0f);
        }
    return t;
}

template <class D>
D* MakeTerrain() {
    engine::Scene::resetAll();
    Quarn_Destructible::Destructibles.clear();
    engine::SceneObject* o = engine::Scene::active().createObject("Terrain");
    D* d = o->addComponent<D>();
    d->ReplaceAlphaWith(std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight, 255), kWidth, kHeight);
    (void)d->AlphaTex();
    return d;
}

// Stamp centres walk over the terrain so that successive stamps touch different rows.
engine::Vec2 Centre(long i) {
    const int x = 64 + static_cast<int>((i * 389) % (kWidth - 128));
    const int y = 64 + static_cast<int>((i * 157) % (kHeight - 128));
    return {static_cast<float>(x), static_cast<float>(y)};
}

template <class D>
void RunStampAll(benchmark::State& state) {
    D* d = MakeTerrain<D>();
    engine::Texture* stamp = RoundStamp();
    engine::DeviceStats& stats = engine::RenderDevice::current().stats();
    long i = 0;
    // Warm-up: the registry copy and the workspaces reach their steady size.
    for (int w = 0; w < 4; ++w)
        Quarn_Destructible::StampAll(Centre(i++), {kStamp, kStamp}, 0.0f, stamp, kHardness);
    stats.reset();
    const long before = AllocationCount();
    long stamps = 0;
    for (auto _ : state) {
        Quarn_Destructible::StampAll(Centre(i++), {kStamp, kStamp}, 0.0f, stamp, kHardness);
        ++stamps;
    }
    const double n = static_cast<double>(std::max<long>(stamps, 1));
    state.counters["allocs_per_stamp"] = static_cast<double>(AllocationCount() - before) / n;
    state.counters["uploads_per_stamp"] = static_cast<double>(stats.uploadCalls) / n;
    state.counters["rows_per_upload"] =
        stats.uploadCalls ? static_cast<double>(stats.uploadedRows) / static_cast<double>(stats.uploadCalls) : 0.0;
    state.SetItemsProcessed(stamps * kStamp * kStamp);
    benchmark::DoNotOptimize(d->AlphaData().data());
    engine::Scene::resetAll();
}

// Ours: the destructible's change message reaches a registered component.
void BM_StampAll_128_Into_2048x1024(benchmark::State& state) { RunStampAll<ReceivingDestructible>(state); }

// Ours without message receivers: separates the stamp's own allocations from message dispatch.
void BM_StampAll_128_Into_2048x1024_NoReceivers(benchmark::State& state) { RunStampAll<PixelDestructible>(state); }

// Peer: the bandwidth floor, a saturating subtraction of the stamp's removal bytes over the same
// 129 x 129 rectangle, with no mapping, no texture edit, no upload and no message.
void BM_Reference_SubtractSameRectangle(benchmark::State& state) {
    std::vector<std::uint8_t> data(static_cast<std::size_t>(kWidth) * kHeight, 255);
    engine::Texture* stamp = RoundStamp();
    std::vector<std::uint8_t> removal(static_cast<std::size_t>(kStamp) * kStamp);
    for (std::size_t p = 0; p < removal.size(); ++p)
        removal[p] = static_cast<std::uint8_t>(std::trunc(stamp->bytes()[p * 4 + 3] / 255.0f * kHardness * 255.0f));
    long i = 0;
    for (auto _ : state) {
        const engine::Vec2 c = Centre(i++);
        const int x0 = static_cast<int>(c.x) - kStamp / 2;
        const int y0 = static_cast<int>(c.y) - kStamp / 2;
        for (int y = 0; y <= kStamp; ++y) {
            std::uint8_t* row = &data[static_cast<std::size_t>(y0 + y) * kWidth + x0];
            const std::uint8_t* src = &removal[static_cast<std::size_t>(std::min(y, kStamp - 1)) * kStamp];
            for (int x = 0; x <= kStamp; ++x) {
                const int s = src[std::min(x, kStamp - 1)];
                row[x] = static_cast<std::uint8_t>(row[x] > s ? row[x] - s : 0);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kStamp * kStamp);
    benchmark::DoNotOptimize(data.data());
    engine::Scene::resetAll();
}

// Ours: the solid count after a change (the cache is cleared by every change).
void BM_SolidPixelCount_2048x1024_AfterChange(benchmark::State& state) {
    PixelDestructible* d = MakeTerrain<PixelDestructible>();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) d->FastSetAlpha(x, y, static_cast<std::uint8_t>((x * 7 + y * 13) & 255));
    long i = 0;
    for (auto _ : state) {
        d->FastSetAlpha(static_cast<int>(i % kWidth), static_cast<int>(i % kHeight), static_cast<std::uint8_t>(i));
        ++i;
        d->MarkAsDirty();
        benchmark::DoNotOptimize(d->SolidPixelCount());
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
    engine::Scene::resetAll();
}

// Peer: a plain count of bytes at or above 128.
void BM_Reference_ThresholdCount_2048x1024(benchmark::State& state) {
    std::vector<std::uint8_t> data(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            data[static_cast<std::size_t>(y) * kWidth + x] = static_cast<std::uint8_t>((x * 7 + y * 13) & 255);
    long i = 0;
    for (auto _ : state) {
        data[static_cast<std::size_t>(i % kHeight) * kWidth + i % kWidth] = static_cast<std::uint8_t>(i);
        ++i;
        benchmark::ClobberMemory();
        const auto n = std::count_if(data.begin(), data.end(), [](std::uint8_t a) { return a >= 128; });
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}

}  // namespace

BENCHMARK(BM_StampAll_128_Into_2048x1024);
BENCHMARK(BM_StampAll_128_Into_2048x1024_NoReceivers);
BENCHMARK(BM_Reference_SubtractSameRectangle);
BENCHMARK(BM_SolidPixelCount_2048x1024_AfterChange);
BENCHMARK(BM_Reference_ThresholdCount_2048x1024);

int main(int argc, char** argv) {
    // The receiver-less variant uses an unregistered type on purpose; its warning is expected.
    engine::Log::setStderrLevel(engine::LogLevel::Error);
    registerToolkitCoreTypes();
    engine::TypeRegistry::instance().add<ReceivingDestructible, Quarn_Destructible>("BenchReceivingDestructible");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
