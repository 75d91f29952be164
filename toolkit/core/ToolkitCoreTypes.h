#pragma once
// Registration of the toolkit's core component types.

/// Registers Quarn_Destructible (abstract), Quarn_DestructibleSprite, the three explosion
/// components, Quarn_Damageable and Quarn_Fixture with their saved fields, receivers and
/// operations. Calling it again is harmless.
void registerToolkitCoreTypes();
