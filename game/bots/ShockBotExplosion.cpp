/*
 * Reads its position once and uses it for the damage and push, the effect and the scorch mark, so
 * all of them share one point. It neither destroys its object nor remembers having fired.
 */
#include "game/bots/ShockBotExplosion.h"

#include "engine/core/World.h"
#include "engine/render/DecalProjector.h"
#include "game/core/damage/StaticExploder.h"

void ShockBotExplosion::Describe(eng::Schema<ShockBotExplosion>& s) {
    s.Field("_explosionPrefab", &ShockBotExplosion::_explosionPrefab, "blast effect template, made at the blast (optional)")
        .Field("_radius", &ShockBotExplosion::_radius, "blast radius, metres")
        .Field("_damage", &ShockBotExplosion::_damage, "damage at the centre; half at the rim")
        .Field("_impulse", &ShockBotExplosion::_impulse, "push on bodies in range")
        .Field("_layerMask", &ShockBotExplosion::_layerMask, "layers the blast reaches")
        .Field("_decalPrefab", &ShockBotExplosion::_decalPrefab, "scorch decal template (optional)")
        .Op("Explode", &ShockBotExplosion::Explode);
}

void ShockBotExplosion::Explode() {
    const eng::Vector3 at = transform().Position();
    // The default mask of -5 has every bit set except bit 2, so the blast leaves out layer 2,
    // where RagdollPart::Disable puts limbs by default.
    StaticExploder::ExplodeInPostiton(at, _radius, _layerMask, _impulse, _damage);
    if (eng::GameObject* fx = _explosionPrefab.Get()) eng::World::Get().Instantiate(fx, at, eng::QuatIdentity());
    if (eng::GameObject* decal = _decalPrefab.Get()) eng::DecalProjector::Project(decal, at, eng::QuatIdentity());
}
