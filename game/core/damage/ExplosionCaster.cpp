/*
 * Fires a blast with no owner through StaticExploder, using this component's settings and the
 * object's position at the moment of the call. No state is kept between calls, so each Activate
 * makes another blast.
 */
#include "game/core/damage/ExplosionCaster.h"

#include "game/core/damage/StaticExploder.h"

void ExplosionCaster::Describe(eng::Schema<ExplosionCaster>& s) {
    s.Field("_radius", &ExplosionCaster::_radius, "blast radius, m")
        .Field("_layerMask", &ExplosionCaster::_layerMask, "layers the blast reaches")
        .Field("_impulse", &ExplosionCaster::_impulse, "push given to each body")
        .Field("_damage", &ExplosionCaster::_damage, "damage at the centre (half at the rim)")
        .Op("Activate", &ExplosionCaster::Activate);
}

void ExplosionCaster::OnCreate() { _t = &transform(); }

void ExplosionCaster::Activate() {
    // Falls back to the object's own transform when the cached one is not set.
    const eng::Transform* t = _t.Get();
    StaticExploder::ExplodeInPostiton((t ? *t : transform()).Position(), _radius, _layerMask, _impulse, _damage);
}
