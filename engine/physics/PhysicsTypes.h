#pragma once
// Registration of the physics component types and the physics material asset loader.

namespace engine {

/// Registers RigidBody, Collider and its four kinds with their saved fields, and the loader of
/// physics material files (JSON {"Friction": f, "Bounciness": b}). Calling it again is harmless.
void registerPhysicsTypes();

}  // namespace engine
