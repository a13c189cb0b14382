#pragma once
// Plays a shot effect at the end of every ray of a hitscan gun.
#include "engine/feedback/FeedbackPlayer.h"
#include "game/arsenal/AbstractHitscan.h"

class LaserShootVFX : public eng::Component {
    ENG_COMPONENT(LaserShootVFX, eng::Component)
public:
    static void Describe(eng::Schema<LaserShootVFX>& s);

    // Settings
    eng::Ref<AbstractHitscan> _hitscanWeapon;
    eng::Ref<eng::FeedbackPlayer> _shootPlayer;

    void CastLaser(eng::Vector3 from, eng::Vector3 to);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
