/*
 * Subscribes to one weapon's hit event at start and turns a hit on static geometry into a
 * projected decal, plus pooled particles when a template is set.
 */
#include "game/arsenal/DecalCast.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/DecalProjector.h"

void DecalCast::Describe(eng::Schema<DecalCast>& s) {
    s.Field("DecalPrefab", &DecalCast::DecalPrefab, "decal template placed at each hit")
        .Field("ImpactParticles", &DecalCast::ImpactParticles, "particles template taken from the pool at each hit")
        .Field("_weapon", &DecalCast::_weapon, "the weapon whose hits are marked");
}

// Decals here are drawn as projected quads, with no mesh to hide, so the projector needs no
// global setting switched off.
void DecalCast::OnStart() {
    if (AbstractWeapon* w = _weapon.Get()) w->OnHit.Add(this, &DecalCast::SpawnDecal);
}

void DecalCast::OnDestroy() {
    if (AbstractWeapon* w = _weapon.Get()) w->OnHit.Remove(this, &DecalCast::SpawnDecal);
}

void DecalCast::SpawnDecal(const eng::RaycastHit& hit) {
    // The collider is tested first because the static check reads its object.
    if (!hit.collider || !hit.collider->gameObject().IsStatic()) return;
    if (eng::GameObject* decal = DecalPrefab.Get()) eng::DecalProjector::ProjectOnSurface(decal, hit);
    // The rotation carries the template's up axis onto the surface normal, so on a floor with
    // normal (0, 1, 0) the particles keep their upright pose, and on a wall they point out of it.
    if (eng::GameObject* particles = ImpactParticles.Get())
        eng::ObjectPool::Take(particles, hit.point, eng::FromToRotation(eng::Vec3Up, hit.normal));
}
