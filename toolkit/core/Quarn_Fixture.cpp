#include "toolkit/core/Quarn_Fixture.h"

#include "engine/data/TypeRegistry.h"

void Quarn_Fixture::describe(engine::TypeBuilder<Quarn_Fixture>& t) {
    t.field("Offset", &Quarn_Fixture::Offset);
    t.field("Target", &Quarn_Fixture::Target);
    t.field("Threshold", &Quarn_Fixture::Threshold);
    t.field("Pinned", &Quarn_Fixture::Pinned);
}
