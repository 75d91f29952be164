#pragma once
// Registers the splitting, fracturing and damage components with the type registry.

/// Registers every component type of toolkit/splitting. Registering twice is harmless.
void registerToolkitSplittingTypes();
