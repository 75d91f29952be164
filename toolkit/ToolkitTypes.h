#pragma once
// Registers every component type of the destructible-sprite toolkit (for programs and games that
// load scenes or templates carrying toolkit components). Calling it again is harmless.
void registerToolkitTypes();

/// Forgets the toolkit's process-wide state: the registered destructibles, the alpha-texture and
/// builder workspaces with their pools, fixture identities and the stealth-set target. For tests,
/// fuzz runs and tools that build many scenes in one process, after the scene is emptied.
void resetToolkitState();
