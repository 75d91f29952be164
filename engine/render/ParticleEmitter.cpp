/*
 * Moves living particles, drops the expired ones and then emits new ones on each simulation step,
 * all in one vector that draw reads without changing. Emission by rate and by direct call both go
 * through emit, which applies the cap and takes one random number per particle. A particle stores
 * only position, velocity and age. Size and colour are worked out from its age when drawn, so
 * changing those fields also affects particles already in flight.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& t) {
    t.field("emitting", &ParticleEmitter::emitting);
    t.field("rate", &ParticleEmitter::rate);
    t.field("lifetime", &ParticleEmitter::lifetime);
    t.field("speed", &ParticleEmitter::speed);
    t.field("spread", &ParticleEmitter::spread);
    t.field("startSize", &ParticleEmitter::startSize);
    t.field("endSize", &ParticleEmitter::endSize);
    t.field("startColor", &ParticleEmitter::startColor);
    t.field("endColor", &ParticleEmitter::endColor);
    t.field("acceleration", &ParticleEmitter::acceleration);
    t.field("maxParticles", &ParticleEmitter::maxParticles);
    t.field("sprite", &ParticleEmitter::sprite);
    t.field("seed", &ParticleEmitter::seed);
}

float ParticleEmitter::random01() {
    // Seeding waits for the first number asked for, so a seed loaded before then counts and a
    // later change has no effect.
    if (!seeded_) {
        // Xorshift can never leave state 0, so a seed of 0 becomes 1.
        state_ = seed ? seed : 1u;
        seeded_ = true;
    }
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::emit(int count) {
    const Vec3 origin = transform().position();
    const Vec3 up = transform().up();
    const float base = std::atan2(up.y, up.x);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(maxParticles, 0); ++i) {
        // With a spread of 30 the offset runs from -15 to just under +15 degrees.
        const float angle = base + glm::radians((random01() - 0.5f) * spread);
        particles_.push_back({origin, Vec2(std::cos(angle), std::sin(angle)) * speed, 0.0f});
    }
}

void ParticleEmitter::simulate(float seconds) {
    if (seconds <= 0.0f) return;
    for (Particle& p : particles_) {
        p.velocity += acceleration * seconds;
        p.position += Vec3(p.velocity * seconds, 0.0f);
        p.age += seconds;
    }
    const float life = std::max(lifetime, 0.0f);
    // Removal comes before emission, so new particles get drawn at age 0 even when lifetime is 0.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [life](const Particle& p) { return p.age >= life; }),
                     particles_.end());
    if (!emitting || rate <= 0.0f) {
        pending_ = 0.0f;
        return;
    }
    // The fraction carries over: rate 20 with steps of 0.016 s adds 0.32 a step, so the fourth
    // step reaches 1.28, emits one and keeps 0.28. Particles refused by the cap are not owed
    // later.
    pending_ += rate * seconds;
    const int n = static_cast<int>(pending_);
    pending_ -= static_cast<float>(n);
    emit(n);
}

void ParticleEmitter::OnTick() { simulate(Time::deltaTime()); }

void ParticleEmitter::draw(DrawContext& ctx) {
    if (particles_.empty()) return;
    Sprite* s = sprite.get();
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (s && s->texture()) {
        Vec2 corners[4];
        s->quad(corners, uv);
    }
    Texture* tex = s ? s->texture() : nullptr;
    const DrawState state = drawState(tex);
    // Avoids dividing by zero for particles emitted with no lifetime.
    const float life = lifetime > 0.0f ? lifetime : 1.0f;
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / life, 0.0f, 1.0f);
        const float half = 0.5f * (startSize + (endSize - startSize) * t);
        if (!ctx.visible(Vec2(p.position) - half, Vec2(p.position) + half)) continue;
        const Color c{startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
                      startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
        const Pixel32 px = toPixel32(c);
        Vertex v[4];
        const Vec2 off[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (int i = 0; i < 4; ++i) v[i] = {p.position + Vec3(off[i], 0.0f), uv[i], px};
        ctx.batcher.addQuad(state, v);
    }
}

}  // namespace engine
