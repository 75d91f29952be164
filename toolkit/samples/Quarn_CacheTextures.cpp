/*
 * Reads one pixel from each texture in a registered list field when the component is created.
 */
#include "toolkit/samples/Quarn_CacheTextures.h"

#include "engine/data/TypeRegistry.h"

void Quarn_CacheTextures::describe(engine::TypeBuilder<Quarn_CacheTextures>& t) {
    t.field("ReadableTextures", &Quarn_CacheTextures::ReadableTextures);
}

void Quarn_CacheTextures::OnCreated() {
    // The size test keeps pixel (0, 0) inside the texture; the colour is discarded because only
    // the read matters.
    for (const engine::Ref<engine::Texture>& texture : ReadableTextures)
        if (texture && texture->width() > 0 && texture->height() > 0) (void)texture->getPixel(0, 0);
}
