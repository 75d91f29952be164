#pragma once
// A small particle emitter: emits particles from its object's position at a rate, in a cone
// around the object's up direction, and moves them in world space under a constant acceleration;
// each particle's size and colour go from start to end values over its life. Drawn as quads of
// its sprite (a plain square without one). Runs on scaled time; its random numbers come from its
// own generator (seeded by `seed`), so it never disturbs the engine's random sequence.
#include <cstdint>
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleEmitter : public Drawable {
public:
    bool emitting = true;                         ///< new particles are made (saved)
    float rate = 20.0f;                           ///< particles per second (saved)
    float lifetime = 1.0f;                        ///< seconds each particle lives (saved)
    float speed = 2.0f;                           ///< start speed in units per second (saved)
    float spread = 30.0f;                         ///< cone angle in degrees around the up direction (saved)
    float startSize = 0.2f;                       ///< world units (saved)
    float endSize = 0.0f;                         ///< (saved)
    Color startColor = Color::white();            ///< (saved)
    Color endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);  ///< (saved)
    Vec2 acceleration{0.0f, -2.0f};               ///< world units per second squared (saved)
    int maxParticles = 200;                       ///< emission pauses at this count (saved)
    Ref<Sprite> sprite;                           ///< (saved)
    std::uint32_t seed = 1;                       ///< random seed (saved)

    static void describe(TypeBuilder<ParticleEmitter>& t);

    /// Switches emission on or off; living particles carry on.
    void setEmitting(bool on) { emitting = on; }
    /// Emits this many particles now (up to maxParticles).
    void emit(int count);
    /// Advances every particle by `seconds` and emits what the rate asks for (the frame tick
    /// calls it with the frame's scaled duration).
    void simulate(float seconds);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Removes every particle.
    void clearParticles() { particles_.clear(); }

    void draw(DrawContext& context) override;

protected:
    void OnTick() override;

private:
    struct Particle {
        Vec3 position;
        Vec2 velocity;
        float age = 0.0f;
    };
    float random01();

    std::vector<Particle> particles_;
    float pending_ = 0.0f;
    std::uint32_t state_ = 0;
    bool seeded_ = false;
};

}  // namespace engine
