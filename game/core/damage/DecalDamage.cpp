/*
 * Listens to a Health's ordinary and critical hit events and turns each into feedback and decals.
 * Both handlers end in Show and differ only in the feedback player they pass. The subscriptions
 * made at creation are removed on destruction, if the Health still exists.
 */
#include "game/core/damage/DecalDamage.h"

#include "engine/core/Random.h"
#include "engine/render/Decal.h"
#include "engine/render/DecalProjector.h"

void DecalDamage::Describe(eng::Schema<DecalDamage>& s) {
    s.Field("_health", &DecalDamage::_health, "the health whose hits are marked")
        .Field("_bodyDecalPrefab", &DecalDamage::_bodyDecalPrefab, "decal stuck to the limb hit (optional)")
        .Field("_decalPrefab", &DecalDamage::_decalPrefab, "loose decal cast now and then (optional)")
        .Field("_decalCastChance", &DecalDamage::_decalCastChance, "chance of the loose decal per hit")
        .Field("_rendererGO", &DecalDamage::_rendererGO, "the body's renderer object: body decals show only with it")
        .Field("_hitPlayer", &DecalDamage::_hitPlayer, "played at an ordinary hit (optional)")
        .Field("_critHitPlayer", &DecalDamage::_critHitPlayer, "played at a critical hit (optional)");
}

void DecalDamage::OnCreate() {
    if (Health* h = _health.Get()) {
        h->OnDamagedPoint.Add(this, &DecalDamage::ShowDamageInPoint);
        h->OnCritDamagedPoint.Add(this, &DecalDamage::ShowCritDamageInPoint);
    }
}

void DecalDamage::OnDestroy() {
    if (Health* h = _health.Get()) {
        h->OnDamagedPoint.Remove(this, &DecalDamage::ShowDamageInPoint);
        h->OnCritDamagedPoint.Remove(this, &DecalDamage::ShowCritDamageInPoint);
    }
}

// The hit normal is unused, as decals are projected with the identity rotation.
void DecalDamage::ShowDamageInPoint(eng::Vector3 point, eng::Vector3, eng::Transform* hit) { Show(_hitPlayer.Get(), point, hit); }

void DecalDamage::ShowCritDamageInPoint(eng::Vector3 point, eng::Vector3, eng::Transform* hit) {
    Show(_critHitPlayer.Get(), point, hit);
}

// The feedback, the body decal and the loose decal are independent, so a missing one doesn't hold
// back the others.
void DecalDamage::Show(eng::FeedbackPlayer* player, eng::Vector3 point, eng::Transform* hit) {
    if (player) player->Play(point, 1);
    if (eng::GameObject* body = _bodyDecalPrefab.Get()) {
        // Project may return null, so the result is checked before the renderer object is set on
        // it.
        if (eng::Decal* d = eng::DecalProjector::Project(body, point, eng::QuatIdentity(), hit)) d->projectionTarget = _rendererGO;
    }
    // The chance is rolled anew for each hit, and only when a loose prefab is set. This decal
    // isn't given the limb that was hit.
    if (eng::GameObject* loose = _decalPrefab.Get())
        if (eng::Random::Value() < _decalCastChance) eng::DecalProjector::Project(loose, point, eng::QuatIdentity());
}
