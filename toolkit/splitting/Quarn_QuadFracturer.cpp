/*
 * Grows a static list of quads by repeated cutting, then turns each into a split group. The list
 * is cleared first because it outlives a fracture, and its order becomes the group order.
 */
#include "toolkit/splitting/Quarn_QuadFracturer.h"

#include <cstddef>

#include "engine/data/TypeRegistry.h"
#include "toolkit/splitting/Quarn_SplitBuilder.h"
#include "toolkit/splitting/Quarn_SplitGroup.h"

void Quarn_QuadFracturer::describe(engine::TypeBuilder<Quarn_QuadFracturer>& t) {
    t.field("Irregularity", &Quarn_QuadFracturer::Irregularity);
}

void Quarn_QuadFracturer::DoFracture() {
    Quarn_Quad whole;
    whole.BL = {0, 0};
    whole.BR = {width - 1, 0};
    whole.TL = {0, height - 1};
    whole.TR = {width - 1, height - 1};
    quads.clear();
    quads.push_back(whole);

    // Each cut removes one quad and adds two, so 6 cuts leave 7; a Count of 0 leaves the whole.
    for (std::int32_t i = 0; i < Count; ++i) SplitLargest();

    for (const Quarn_Quad& quad : quads) {
        Quarn_SplitGroup* group = Quarn_SplitBuilder::CreateGroup();
        if (group == nullptr) return;
        // The two triangles share the diagonal from BR to TL.
        group->AddTriangle(quad.BL, quad.BR, quad.TL);
        group->AddTriangle(quad.TR, quad.TL, quad.BR);
    }
}

void Quarn_QuadFracturer::SplitLargest() {
    if (quads.empty()) return;
    std::size_t largest = 0;
    std::int32_t largestSize = 0;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        // The strict test keeps the first of equals, and index 0 when all sizes are 0, as for the
        // uncut quad.
        if (quads[i].Size > largestSize) {
            largest = i;
            largestSize = quads[i].Size;
        }
    }
    Quarn_Quad first;
    Quarn_Quad second;
    quads[largest].Split(first, second, Irregularity);
    quads.erase(quads.begin() + static_cast<std::ptrdiff_t>(largest));
    quads.push_back(first);
    quads.push_back(second);
}
