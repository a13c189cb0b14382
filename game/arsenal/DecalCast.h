#pragma once
// Bullet holes: every hit of its weapon on a static object gets a decal, and impact particles
// from the object pool when set. Moving things keep no marks.
#include "engine/physics/Physics.h"
#include "game/arsenal/AbstractWeapon.h"

class DecalCast : public eng::Component {
    ENG_COMPONENT(DecalCast, eng::Component)
public:
    static void Describe(eng::Schema<DecalCast>& s);

    // Settings
    eng::Ref<eng::GameObject> DecalPrefab;     // a decal template
    eng::Ref<eng::GameObject> ImpactParticles;  // template, optional
    eng::Ref<AbstractWeapon> _weapon;

    void SpawnDecal(const eng::RaycastHit& hit);

protected:
    void OnStart() override;
    void OnDestroy() override;
};
