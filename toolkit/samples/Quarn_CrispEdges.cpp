/*
 * Applies a lower bound to the sharpness of the registered sprites: with 4, a sprite at 1 goes to
 * 4 and one at 8 stays.
 */
#include "toolkit/samples/Quarn_CrispEdges.h"

#include "engine/data/TypeRegistry.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"

void Quarn_CrispEdges::describe(engine::TypeBuilder<Quarn_CrispEdges>& t) {
    t.field("Sharpness", &Quarn_CrispEdges::Sharpness);
}

void Quarn_CrispEdges::OnLateTick() {
    for (Quarn_DestructibleSprite* sprite : Quarn_DestructibleSprite::DestructibleSprites)
        if (sprite && sprite->Sharpness < Sharpness) sprite->Sharpness = Sharpness;
}
