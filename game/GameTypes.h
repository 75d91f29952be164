#pragma once
// Registers every component type of the game with the type registry.
void registerGameTypes();
