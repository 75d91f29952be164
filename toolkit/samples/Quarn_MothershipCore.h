#pragma once
// Marks the part of a mothership whose loss stops its thrusters (see Quarn_MothershipThruster).
#include "engine/core/Component.h"

class Quarn_MothershipCore : public engine::Component {};
