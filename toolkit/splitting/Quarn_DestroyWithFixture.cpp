/*
 * Polls the fixture reference in each frame tick instead of waiting for a notice from the fixture,
 * and destroys the whole scene object, not just this component.
 */
#include "toolkit/splitting/Quarn_DestroyWithFixture.h"

#include "engine/data/TypeRegistry.h"
#include "toolkit/core/Quarn_Fixture.h"
#include "toolkit/core/Quarn_Helper.h"

void Quarn_DestroyWithFixture::describe(engine::TypeBuilder<Quarn_DestroyWithFixture>& t) {
    t.field("RequiredFixture", &Quarn_DestroyWithFixture::RequiredFixture);
}

void Quarn_DestroyWithFixture::OnTick() {
    if (Quarn_Fixture::IsGone(RequiredFixture.get())) Quarn_Helper::Destroy(&object());
}
