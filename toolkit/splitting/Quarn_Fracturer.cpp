/*
 * Turns accumulated damage into a split run. A damage message leads to the threshold test and on
 * to Fracture, which publishes the texture and its size in static fields, lets DoFracture fill the
 * groups and closes the run. A later valid-split message weakens the piece that receives it.
 */
#include "toolkit/splitting/Quarn_Fracturer.h"

#include "engine/core/Scene.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "toolkit/core/Quarn_Damageable.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/core/Quarn_SplitData.h"
#include "toolkit/splitting/Quarn_SplitBuilder.h"

void Quarn_Fracturer::describe(engine::TypeBuilder<Quarn_Fracturer>& t) {
    t.field("DamageLimit", &Quarn_Fracturer::DamageLimit);
    t.field("Count", &Quarn_Fracturer::Count);
    t.field("Blur", &Quarn_Fracturer::Blur);
    t.receiver("OnDamageInflicted", &Quarn_Fracturer::OnDamageInflicted);
    t.receiver("OnDestructibleValidSplit", &Quarn_Fracturer::OnDestructibleValidSplit);
    t.operation("Fracture", &Quarn_Fracturer::Fracture);
}

// The amount is ignored: the decision rests on the damageable's running Damage.
void Quarn_Fracturer::OnDamageInflicted(float) { UpdateFracture(); }

void Quarn_Fracturer::UpdateFracture() {
    if (!damageable) damageable = getComponent<Quarn_Damageable>();
    Quarn_Damageable* d = damageable.get();
    if (d != nullptr && d->Damage >= DamageLimit) Fracture();
}

void Quarn_Fracturer::Fracture() {
    if (!destructible) destructible = getComponent<Quarn_Destructible>();
    Quarn_Destructible* d = destructible.get();
    if (d == nullptr) return;
    engine::Texture* tex = d->AlphaTex();
    // Without alpha data there is nothing to break.
    if (tex == nullptr || tex->width() <= 0 || tex->height() <= 0) return;
    alphaTex = tex;
    width = tex->width();
    height = tex->height();
    total = width * height;

    // The run must be open before DoFracture, because CreateGroup returns nullptr without one.
    Quarn_SplitBuilder::BeginSplitting(d);
    DoFracture();
    Quarn_SplitBuilder::EndSplitting(Quarn_SplitOrder::Default, Blur);
    alphaTex.reset();
}

void Quarn_Fracturer::OnDestructibleValidSplit(const Quarn_SplitData&) {
    // The test uses the count from before halving: 6 becomes 3, then 1, and the next split removes
    // the component.
    const std::int32_t before = Count;
    DamageLimit *= 0.5f;
    Count = Count / 2;
    if (before <= 1) Quarn_Helper::Destroy(this);
}
