// Fuzz target: any bytes as a scene file and the template files it may include. The input is cut
// at each line "@@" into scenes/Fuzz.json, then templates/A.json, B.json and C.json, in an asset
// folder of the run's own; every engine and toolkit component type is registered. Loading the
// scene and running two frames never crash, and closing the scene leaves no object behind.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/audio/MediaTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetStore.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWorld.h"
#include "toolkit/ToolkitTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path root = [] {
        fuzzsupport::quietLog();
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        engine::registerMediaTypes();
        registerToolkitTypes();
        const auto dir = fuzzsupport::scratchDir() / "assets";
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        engine::AssetStore::setRoots({dir.string()});
        return dir;
    }();
    const char* files[] = {"scenes/Fuzz.json", "templates/A.json", "templates/B.json", "templates/C.json"};
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (const char* f : files) {
        const size_t cut = rest.find("\n@@\n");
        const std::string_view piece = rest.substr(0, cut);
        std::ofstream(root / f, std::ios::binary | std::ios::trunc).write(piece.data(), static_cast<std::streamsize>(piece.size()));
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 4);
    }

    fuzzsupport::resetWorld();
    engine::Physics::install();
    engine::Scene::active().loadNow("Fuzz");
    engine::FrameLoop::runFrame(0.02f);
    engine::FrameLoop::runFrame(0.02f);
    fuzzsupport::resetWorld();
    fuzzsupport::expect(engine::Scene::active().roots().empty() && engine::Scene::templates().roots().empty(),
                        "a closed scene and template store hold no object");
    return 0;
}
