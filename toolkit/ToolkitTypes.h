#pragma once
// Registers every component type of the destructible-sprite toolkit (for programs and games that
// load scenes or templates carrying toolkit components). Calling it again is harmless.
void registerToolkitTypes();
