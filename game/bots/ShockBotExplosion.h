#pragma once
// The kamikaze's area blast (the spider follower's too): damage falling off toward the rim, a
// push, the blast effect and an optional scorch mark, all at its own position.
#include "engine/core/Component.h"

class ShockBotExplosion : public eng::Component {
    ENG_COMPONENT(ShockBotExplosion, eng::Component)
public:
    static void Describe(eng::Schema<ShockBotExplosion>& s);

    void Explode();

    float Radius() const { return _radius; }
    int Damage() const { return _damage; }

private:
    // Settings
    eng::Ref<eng::GameObject> _explosionPrefab;
    float _radius = 5;
    int _damage = 60;
    float _impulse = 80;
    int _layerMask = -5;
    eng::Ref<eng::GameObject> _decalPrefab;
};
