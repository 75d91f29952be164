/*
 * Keeps one entry per name in a vector that is searched from the front. The setters go through
 * slot, which reuses or appends the entry, and the typed getters go through find and check the
 * kind before reading. Entries stay in the order their names were first set, and comparison
 * follows that order, so two blocks with the same values set in a different order are unequal.
 */
#include "engine/render/PropertyBlock.h"

namespace engine {

// The reference holds only until the next append, which may move the entries; the setters use it
// at once.
PropertyBlock::Entry& PropertyBlock::slot(std::string_view name, PropertyKind kind) {
    for (Entry& e : entries_)
        if (e.name == name) {
            e.kind = kind;
            // A name that stops being a texture must not keep the old reference.
            e.texture.reset();
            return e;
        }
    entries_.push_back(Entry{std::string(name), kind, Vec4(0.0f), {}});
    return entries_.back();
}

void PropertyBlock::setFloat(std::string_view name, float value) { slot(name, PropertyKind::Float).value = Vec4(value, 0, 0, 0); }

void PropertyBlock::setVector(std::string_view name, const Vec4& value) { slot(name, PropertyKind::Vector).value = value; }

void PropertyBlock::setColor(std::string_view name, const Color& c) {
    slot(name, PropertyKind::Color).value = Vec4(c.r, c.g, c.b, c.a);
}

void PropertyBlock::setTexture(std::string_view name, Texture* texture) {
    slot(name, PropertyKind::Texture).texture = Ref<Texture>(texture);
}

const PropertyBlock::Entry* PropertyBlock::find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

float PropertyBlock::getFloat(std::string_view name) const {
    const Entry* e = find(name);
    return e && e->kind == PropertyKind::Float ? e->value.x : 0.0f;
}

Vec4 PropertyBlock::getVector(std::string_view name) const {
    const Entry* e = find(name);
    // Colours and vectors share the same storage, so either kind can be read through getVector or
    // getColor.
    return e && (e->kind == PropertyKind::Vector || e->kind == PropertyKind::Color) ? e->value : Vec4(0.0f);
}

Color PropertyBlock::getColor(std::string_view name) const {
    const Vec4 v = getVector(name);
    return {v.x, v.y, v.z, v.w};
}

Texture* PropertyBlock::getTexture(std::string_view name) const {
    const Entry* e = find(name);
    return e && e->kind == PropertyKind::Texture ? e->texture.get() : nullptr;
}

}  // namespace engine
