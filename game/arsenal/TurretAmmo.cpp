/*
 * Keeps one static count for all live stocks: the first to start loads it, firing lowers it in
 * memory, and adding or an explicit save writes it out. s_loaded counts the started stocks, so the
 * save is read again only once all of them are gone.
 */
#include "game/arsenal/TurretAmmo.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "game/ads/AdsInit.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/core/ui/Notification.h"

void TurretAmmo::Describe(eng::Schema<TurretAmmo>& s) {
    s.Field("_imageT", &TurretAmmo::_imageT, "icon template shown in the reward notification")
        .Op("AddAmmoADSPressed", &TurretAmmo::AddAmmoADSPressed)
        .Op("SaveBullets", &TurretAmmo::SaveBullets);
}

void TurretAmmo::OnStart() {
    // The first stock of a scene reads the save; later ones join the running count, which may
    // hold bullets spent since the last save.
    if (s_loaded == 0) SetBullets(eng::Prefs::GetInt(kSaveKey, 0));
    ++s_loaded;
    _loaded = true;
}

void TurretAmmo::OnDestroy() {
    // A stock destroyed before its start was never counted, so it must not lower s_loaded.
    if (_loaded) --s_loaded;
    _loaded = false;
}

void TurretAmmo::DecreaseBullets() {
    if (s_bullets > 0) --s_bullets;
}

void TurretAmmo::SaveBullets() { eng::Prefs::SetInt(kSaveKey, s_bullets); }

void TurretAmmo::AddBullets(int count) {
    if (count > 0) {
        // The room is worked out before adding because signed overflow is undefined; the count is
        // never negative, so this subtraction cannot overflow.
        const int room = std::numeric_limits<int>::max() - s_bullets;
        s_bullets += count > room ? room : count;
    }
    SaveBullets();
}

void TurretAmmo::AddAmmoADSPressed() {
    AdsInit::ShowRewardedS([this] { RewardGet(); }, this);
}

void TurretAmmo::RewardGet() {
    AddBullets(kAdReward);
    AnalyticsSender::SendEvent("reward_skipBossTimer");
    eng::Transform* icon = _imageT.Get();
    Notification::ShowNotificationS(icon ? &icon->gameObject() : nullptr, "+500 Bullets added", nullptr, nullptr,
                                    false);
}
