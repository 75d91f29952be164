#pragma once
// Base of everything the engine hands out by handle: scene objects, components and assets.
// An object is alive until the engine destroys it at the end of a frame; Ref<T> handles read as
// empty from then on.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// Shared between an object and the handles that point at it; `alive` turns false on destruction.
struct Lifeline {
    bool alive = true;
};

/// Hide flags (bit set): 4 = do not save in the editor, 16 = do not save in builds,
/// 32 = never unloaded as an unused asset; 52 = all three.
namespace HideFlags {
constexpr std::uint32_t None = 0;
constexpr std::uint32_t DontSaveInEditor = 4;
constexpr std::uint32_t DontSaveInBuild = 16;
constexpr std::uint32_t DontUnloadUnusedAsset = 32;
constexpr std::uint32_t DontSave = 52;
}  // namespace HideFlags

class EngineObject {
public:
    /// Marks every type derived from the engine's base object type (pools check for it).
    using IsEngineObjectTag = void;

    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    std::uint32_t hideFlags() const { return hideFlags_; }
    void setHideFlags(std::uint32_t flags) { hideFlags_ = flags; }

    /// Unique for the life of the process; never reused.
    std::uint64_t instanceId() const { return id_; }

    /// False once the engine has destroyed the object (end of frame). Handles then read as empty.
    bool alive() const { return lifeline_->alive; }
    /// True from the moment destruction is requested until it happens.
    bool destroyPending() const { return destroyPending_; }

    const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }

protected:
    void setDestroyPending() { destroyPending_ = true; }
    /// Called by the owner at the moment of destruction, before the object is freed.
    void markDead() { lifeline_->alive = false; }

private:
    friend class Scene;
    friend class AssetStore;
    std::string name_;
    std::uint32_t hideFlags_ = HideFlags::None;
    std::uint64_t id_;
    bool destroyPending_ = false;
    std::shared_ptr<Lifeline> lifeline_;
};

/// Requests destruction of any engine object (scene object, component or run-time asset) at the
/// end of the frame. Absent → nothing.
void destroy(EngineObject* object);

}  // namespace engine
