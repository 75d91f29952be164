// needs: none
// What drawing costs on the GL device (offscreen): a frame of 2,000 sprites sharing one texture,
// the same with a property block of its own per sprite (as masked destructible sprites have), and
// the upload of one changed row of a 128 x 128 alpha texture against re-uploading a whole
// 2048 x 1024 one. Prints the ratio of the two uploads at the end.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Materials.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

// An open display that is not headless is reused, so the benchmarks of one run share it. A
// headless result counts as failure, since there would be no GL device to time.
bool openDisplay() {
    if (Display::isOpen() && !Display::headless()) return true;
    registerRenderTypes();
    DisplayOptions o;
    o.width = 1280;
    o.height = 720;
    o.hidden = true;
    o.vsync = false;
    return Display::create(o) && !Display::headless();
}

// Waits until the device has done everything asked of it.
void finish() { glFinish(); }

// Starts from an empty scene and asset cache. The random sequence restarts at every call, so equal
// arguments give the same layout on each run.
void buildSprites(int count, bool ownBlocks) {
    Scene::resetAll();
    AssetStore::clearCache();
    SceneObject* cam = Scene::active().createObject("Camera");
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<Camera>()->orthographicSize = 5;
    Texture* tex = Texture::create(64, 64);
    tex->fill(Color(0.9f, 0.6f, 0.2f, 1));
    Sprite* sprite = Sprite::create(tex, {0, 0, 64, 64}, {0.5f, 0.5f}, 100);
    Texture* mask = Texture::create(64, 64, TextureFormat::Alpha8);
    mask->fill(Color::white());
    std::uint32_t seed = 12345;
    // The product wraps modulo 2^32, and the top 24 bits over 2^24 give a value from 0 to just
    // below 1, which a float holds exactly. The first call turns 12345 into 87628868, which gives
    // 342300 / 16777216, about 0.0204, and so a first x of about -8.15.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    PropertyBlock block;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = Scene::active().createObject("S");
        o->transform().setPosition({next() * 17 - 8.5f, next() * 9.6f - 4.8f, next() * 4});
        o->transform().setRotation(rotationZ(next() * 360));
        auto* r = o->addComponent<SpriteRenderer>();
        r->sprite = Ref<Sprite>(sprite);
        // The cast truncates, so the orders are 0, 1 and 2.
        r->sortingOrder = static_cast<int>(next() * 3);
        if (ownBlocks) {
            r->setSharedMaterial(Materials::alphaMask());
            // One block object is refilled for each sprite. The mask texture is the same for them
            // all; the offset, from 0 to below 0.01, is what varies.
            block.clear();
            block.setTexture("_AlphaTex", mask);
            block.setVector("_AlphaOffset", {next() * 0.01f, 0, 0, 0});
            r->setPropertyBlock(block);
        }
    }
}

// Shared body of both frame benchmarks. One frame is drawn and finished before the loop, which
// keeps first-use work out of the timing.
void frameOf(benchmark::State& state, bool ownBlocks) {
    if (!openDisplay()) {
        // SkipWithError only marks the run as failed, so the return is needed to leave.
        state.SkipWithError("no GL display");
        return;
    }
    buildSprites(2000, ownBlocks);
    FrameLoop::runFrame(1.0f / 60.0f);
    finish();
    for (auto _ : state) {
        FrameLoop::runFrame(1.0f / 60.0f);
        // Without this wait the loop would time only the issuing of GL commands, not their
        // execution.
        finish();
    }
    state.counters["draws"] = Renderer::lastFrame().draws;
    state.counters["sprites"] = Renderer::lastFrame().drawables;
    Scene::resetAll();
}

void Frame2000SpritesSharedTexture(benchmark::State& state) { frameOf(state, false); }
void Frame2000SpritesOwnPropertyBlocks(benchmark::State& state) { frameOf(state, true); }

void upload(benchmark::State& state, int w, int h, bool oneRow) {
    if (!openDisplay()) {
        state.SkipWithError("no GL display");
        return;
    }
    Texture t(w, h, TextureFormat::Alpha8);
    t.fill(Color::white());
    // The first upload of the whole texture is done here, untimed.
    t.apply();
    finish();
    int row = 0;
    for (auto _ : state) {
        if (oneRow) {
            // Walks rows 1, 2, up to h - 1, then 0, changing one pixel in each.
            row = (row + 1) % h;
            t.setPixel(row % w, row, Color(1, 1, 1, 0.5f));
        } else {
            // The pixels keep their values; marking them is enough to have them uploaded again.
            t.markAllChanged();
        }
        t.apply();
        finish();
    }
    // Alpha8 takes one byte per pixel, so an iteration counts 128 bytes for the row and 2,097,152
    // for the full texture.
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(oneRow ? w : w * h));
}

void AlphaRowUpload128(benchmark::State& state) { upload(state, 128, 128, true); }
void AlphaFullUpload2048x1024(benchmark::State& state) { upload(state, 2048, 1024, false); }

// Keeps each run's time per iteration so the upload ratio can be printed after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Failed runs are left out, and a later run of the same name replaces the earlier time. The
    // base class still prints the table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0) perIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perIteration;
};

}  // namespace

BENCHMARK(Frame2000SpritesSharedTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(Frame2000SpritesOwnPropertyBlocks)->Unit(benchmark::kMillisecond);
// GetAdjustedRealTime reports in the benchmark's own unit, so both uploads must keep the same one
// for their ratio to hold.
BENCHMARK(AlphaRowUpload128)->Unit(benchmark::kMicrosecond);
BENCHMARK(AlphaFullUpload2048x1024)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The keys must match the registered names. A filter can leave either run out, and then no
    // ratio is printed.
    const auto row = reporter.perIteration.find("AlphaRowUpload128");
    const auto full = reporter.perIteration.find("AlphaFullUpload2048x1024");
    if (row != reporter.perIteration.end() && full != reporter.perIteration.end() && row->second > 0)
        std::printf("full 2048x1024 re-upload / one 128-wide row upload: %.1fx\n", full->second / row->second);
    // The display goes last, because GL objects can only be deleted while their context exists.
    Scene::resetAll();
    AssetStore::clearCache();
    Display::destroy();
    benchmark::Shutdown();
    return 0;
}
