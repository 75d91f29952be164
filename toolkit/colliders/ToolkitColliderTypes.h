#pragma once
// Registers the collider generation components with the type registry.

/// Registers Quarn_SpriteCollider and its three concrete components (bases first). Registering
/// twice is harmless.
void registerToolkitColliderTypes();

/// Forgets the registered destructibles and the collider builder's workspace: for tests, fuzz runs
/// and benchmarks that build many scenes of colliders in one process, after the scene is emptied.
/// resetToolkitState() (toolkit/ToolkitTypes.h) forgets the rest of the toolkit's state too.
void resetToolkitColliderState();
