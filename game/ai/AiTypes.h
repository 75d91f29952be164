#pragma once
// Registers the component types of this subsystem with the type registry.
void registerAiTypes();
