#pragma once
// An instant-ray gun: each ray damages the Health it hits (more on a DamageScale weak point),
// kicks a hit-reaction solver and pushes the body it hits along the aim. The muzzle effect lives
// outside the weapon's hierarchy so it stays where the shot was fired while the gun moves on.
#include <string>

#include "engine/feedback/FeedbackPlayer.h"
#include "game/arsenal/AbstractWeapon.h"
#include "game/core/damage/DamageSource.h"

class AbstractHitscan : public AbstractWeapon {
    ENG_COMPONENT(AbstractHitscan, AbstractWeapon)
public:
    static void Describe(eng::Schema<AbstractHitscan>& s);
    static constexpr float kRange = 200.0f;
    static constexpr float kMissLength = 100.0f;
    static constexpr float kHitReactionShare = 0.2f;

    // Settings
    int _damage = 10;
    float _impulse = 10.0f;
    eng::Ref<eng::FeedbackPlayer> _onShootFeedback;
    eng::Ref<eng::Transform> _onShootFeedbackT;
    DamageSource _source = DamageSource::Player;

    // Raises OnShoot with the muzzle pose and plays the muzzle effect there; casts no ray.
    void PlayFeedbacks();
    void Shoot(float spread);
    void ShootFragments(float spread, int fragments);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    // Damage, hit reaction and push of one ray that hit; `multiplier` is the player's boost.
    void ApplyHit(const eng::RaycastHit& hit, eng::Vector3 origin, eng::Vector3 aimForward, float multiplier);
    std::string _logLine;  // reused, so a shot's log line allocates once
};
