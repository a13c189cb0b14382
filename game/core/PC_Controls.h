#pragma once
// Desktop debug keys, read straight from the devices: F1 hides the game's UI and the help
// overlay (locking the cursor for mouse look), F2 makes the player all but unkillable, F3 kills
// the player (who comes back at a spawn point), F4 ends the boss countdown, F6 switches the texts
// to the next language of the localization sheets, F7 starts the arena minigame's rounds (or lets
// them stop after the current one), and the camera turns only while the right mouse button is held.
#include <vector>

#include "engine/camera/PanTiltLook.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "game/core/damage/Health.h"
#include "game/core/world/ArenaMinigame.h"

class PC_Controls : public eng::Component {
    ENG_COMPONENT(PC_Controls, eng::Component)
public:
    static void Describe(eng::Schema<PC_Controls>& s);

    void HideUI();
    // The texts in the next language of the sheets, round to the first (F6).
    void NextLanguage();
    bool IsUIHidden() const { return _isUIHidden; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    // Settings
    std::vector<eng::Ref<eng::GameObject>> _gameplayUI;
    std::vector<eng::Ref<eng::GameObject>> _helpUI;
    eng::Ref<Health> _characterHealth;
    eng::Ref<eng::VirtualCamera> _virtualCamera;
    eng::Ref<ArenaMinigame> _arenaMinigame;

    // State
    eng::Ref<eng::PanTiltLook> _pov;
    bool _isUIHidden = false;
};
