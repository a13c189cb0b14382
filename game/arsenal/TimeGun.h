#pragma once
// Each press plays its effect and freezes the world, or unfreezes it when frozen.
#include "engine/feedback/FeedbackPlayer.h"
#include "game/arsenal/AbstractWeapon.h"

class TimeGun : public AbstractWeapon {
    ENG_COMPONENT(TimeGun, AbstractWeapon)
public:
    static void Describe(eng::Schema<TimeGun>& s);

    // Settings
    eng::Ref<eng::FeedbackPlayer> _onHitPlayer;

    void HitStart() override;
};
