/*
 * Forwards the end point of each ray the gun reports to one shared effect player, from creation
 * until destruction; the ray's start is ignored.
 */
#include "game/arsenal/LaserShootVFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void LaserShootVFX::Describe(eng::Schema<LaserShootVFX>& s) {
    s.Field("_hitscanWeapon", &LaserShootVFX::_hitscanWeapon, "the gun whose rays are followed")
        .Field("_shootPlayer", &LaserShootVFX::_shootPlayer, "effect played at a ray's end");
}

void LaserShootVFX::OnCreate() {
    if (AbstractHitscan* w = _hitscanWeapon.Get()) w->OnTracerCasted.Add(this, &LaserShootVFX::CastLaser);
    // Taken out of the hierarchy so that the effect does not move with its former parent.
    if (eng::FeedbackPlayer* f = _shootPlayer.Get()) f->transform().SetParent(nullptr);
}

void LaserShootVFX::OnDestroy() {
    if (AbstractHitscan* w = _hitscanWeapon.Get()) w->OnTracerCasted.Remove(this, &LaserShootVFX::CastLaser);
    // Once detached, the effect no longer goes away with this object, so it is destroyed here.
    if (eng::FeedbackPlayer* f = _shootPlayer.Get()) eng::World::Get().Destroy(&f->gameObject());
}

void LaserShootVFX::CastLaser(eng::Vector3, eng::Vector3 to) {
    if (eng::FeedbackPlayer* f = _shootPlayer.Get()) f->Play(to, 1);
}
