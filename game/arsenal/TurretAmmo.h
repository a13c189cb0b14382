#pragma once
// The turrets' bullet stock, saved as "TurretBullets" when bullets are added and when the player
// leaves a turret (not at each shot). Every turret in a scene shares the one stock: with a count
// per turret, leaving one turret would save over what was spent in another.
#include "engine/core/Component.h"

class TurretAmmo : public eng::Component {
    ENG_COMPONENT(TurretAmmo, eng::Component)
public:
    static void Describe(eng::Schema<TurretAmmo>& s);
    static constexpr const char* kSaveKey = "TurretBullets";
    static constexpr int kAdReward = 500;

    // Settings
    eng::Ref<eng::Transform> _imageT;  // icon template of the reward notification

    int Bullets() const { return s_bullets; }
    void SetBullets(int count) { s_bullets = count < 0 ? 0 : count; }

    void DecreaseBullets();
    void SaveBullets();
    // Adds (saturating; a negative count adds nothing), then saves.
    void AddBullets(int count);
    // Asks for a rewarded ad whose grant is RewardGet.
    void AddAmmoADSPressed();
    void RewardGet();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    static inline int s_bullets = 0;
    static inline int s_loaded = 0;  // live stocks that have loaded the saved count
    bool _loaded = false;
};
