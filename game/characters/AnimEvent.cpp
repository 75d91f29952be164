/*
 * Plays Animator states by fixed name through operations registered in describe. The idle
 * operations all go through Play, which uses the reference taken in OnStart, so a call before that
 * does nothing. OnTick asks for "Hotgun_Idle" each frame, whatever state another operation has
 * played in between.
 */
#include "game/characters/AnimEvent.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"

void AnimEvent::describe(engine::TypeBuilder<AnimEvent>& t) {
    t.operation("Pick_ShotGun_Off", &AnimEvent::Pick_ShotGun_Off);
    t.operation("Pick_Bazooka_Off", &AnimEvent::Pick_Bazooka_Off);
    t.operation("Player_Idle", &AnimEvent::Player_Idle);
    t.operation("Enemy_Idle", &AnimEvent::Enemy_Idle);
    t.operation("Pick_Punch", &AnimEvent::Pick_Punch);
}

void AnimEvent::OnStart() {
    anim = getComponent<engine::Animator>();
    if (!anim) engine::Log::warning("AnimEvent on '" + object().name() + "': no Animator on the object");
}

void AnimEvent::OnTick() { Pick_ShotGun_Off(); }

void AnimEvent::Play(const std::string& state) {
    engine::Animator* a = anim.get();
    if (!a) return;
    // Played every frame: a missing state is reported once, not on every tick.
    if (!a->hasState(state)) {
        // insert reports true only for a name not yet in the set, so later misses return quietly.
        if (missing_.insert(state).second)
            engine::Log::warning("AnimEvent on '" + object().name() + "': the Animator has no state \"" + state + "\"");
        return;
    }
    a->play(state);
}

void AnimEvent::Pick_ShotGun_Off() { Play("Hotgun_Idle"); }
void AnimEvent::Pick_Bazooka_Off() { Play("Bazooka_Idle"); }
void AnimEvent::Player_Idle() { Play("Player_Idle"); }
void AnimEvent::Enemy_Idle() { Play("Enemy_Idle"); }

void AnimEvent::Pick_Punch() {
    // Acts on the collider alone and plays no state; an object without one is left as it is.
    if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(true);
}
