#pragma once
// The turret's ammo display: the bullet count, an out-of-bullets hint that flares while the
// player fires with none and fades after, and the watch-an-ad button shown while the stock is empty.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

class TurretAmmo;

class TurretUI : public eng::Component {
    ENG_COMPONENT(TurretUI, eng::Component)
public:
    static void Describe(eng::Schema<TurretUI>& s);
    static constexpr float kHintRise = 15.0f;  // alpha per second
    static constexpr float kHintFall = 5.0f;

    // Settings
    eng::Ref<TurretAmmo> _ammo;
    eng::Ref<eng::ui::Text> _ammoTMP;
    eng::Ref<eng::ui::CanvasGroup> _noBullets;
    eng::Ref<eng::GameObject> _addAmmoButton;

    // Called each frame while the player fires with no bullets.
    void ShowNoBullets();

protected:
    void OnFrame() override;

private:
    int _shown = -1;  // the count in the text, so it is rewritten only when it changes
};
