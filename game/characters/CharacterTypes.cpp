/*
 * Adds the character components to the shared type registry, each under a string equal to its
 * class name; changing such a string changes the name the component is registered by.
 */
#include "game/characters/CharacterTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/characters/Controller2D.h"
#include "game/characters/Player.h"
#include "game/characters/MovePlayer.h"
#include "game/characters/AnimEvent.h"
#include "game/characters/CharacterPose.h"
#include "game/characters/LabelKeeper.h"

void registerCharacterTypes() {
    auto& r = engine::TypeRegistry::instance();
    r.add<Controller2D>("Controller2D");
    r.add<Player>("Player");
    r.add<MovePlayer>("MovePlayer");
    r.add<AnimEvent>("AnimEvent");
    r.add<CharacterPose>("CharacterPose");
    r.add<LabelKeeper>("LabelKeeper");
}
