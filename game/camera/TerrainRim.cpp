/*
 * Mirrors the parent object's sprite renderer into the one on this object before each drawing, so
 * a change of sprite, flip, material or mask is picked up without any notice from the parent.
 * Follow does the work on the renderer found by Source, and OnBeforeRender calls it and ignores
 * the result. The rim's own tint and hardening are laid over the values taken from the source.
 */
#include "game/camera/TerrainRim.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/SpriteRenderer.h"

void TerrainRim::describe(engine::TypeBuilder<TerrainRim>& t) {
    t.field("RimColor", &TerrainRim::RimColor);
    t.field("Sharpness", &TerrainRim::Sharpness);
    t.field("SortingOffset", &TerrainRim::SortingOffset);
}

engine::SpriteRenderer* TerrainRim::Source() const {
    engine::SceneObject* parent = object().parent();
    return parent ? parent->getComponent<engine::SpriteRenderer>() : nullptr;
}

bool TerrainRim::Follow() {
    auto* own = getComponent<engine::SpriteRenderer>();
    if (!own) {
        if (!warnedNoRenderer_) {
            warnedNoRenderer_ = true;
            engine::Log::warning("TerrainRim on '" + object().name() + "': needs a SpriteRenderer on its own object; no rim drawn");
        }
        return false;
    }
    const engine::SpriteRenderer* source = Source();
    // The mask is looked up in the source's property block, not in its material.
    const bool masked = source && source->sprite && source->propertyBlock().getTexture("_AlphaTex");
    if (!masked) {
        // Without the mask the copy would cover the whole picture, holes and all.
        own->sprite = {};
        own->clearPropertyBlock();
        return false;
    }
    own->sprite = source->sprite;
    own->flipX = source->flipX;
    own->flipY = source->flipY;
    own->color = source->color;
    own->setSharedMaterial(source->sharedMaterial());
    // With the default offset of -1, a terrain at order 5 puts the copy at 4.
    own->sortingOrder = source->sortingOrder + SortingOffset;
    // Starting from the source's whole block carries the mask over; the two values set next
    // replace entries of the same name.
    engine::PropertyBlock block = source->propertyBlock();
    block.setColor("_Color", RimColor);
    block.setFloat("_Sharpness", Sharpness);
    own->setPropertyBlock(block);
    return true;
}

void TerrainRim::OnBeforeRender() { Follow(); }
