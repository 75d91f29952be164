#pragma once
// Registers the collider generation components with the type registry.

/// Registers Quarn_SpriteCollider and its three concrete components (bases first). Registering
/// twice is harmless.
void registerToolkitColliderTypes();
