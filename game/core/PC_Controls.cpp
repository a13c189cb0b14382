/*
 * Polls the devices each frame and turns key presses into calls on the objects set in the fields.
 * Keys act on the frame they go down, so holding one does not repeat it, while the look speed
 * follows whether the right button is held. A target that is not set is skipped, so a scene may
 * fill in just some of them.
 */
#include "game/core/PC_Controls.h"

#include "engine/input/Devices.h"
#include "game/core/render/LocalizationManager.h"
#include "game/bosses/BossActivator.h"

namespace {
constexpr int kGodModeHP = 9999999;
constexpr float kLookSpeedVertical = 2.0f;
constexpr float kLookSpeedHorizontal = 5.0f;
}  // namespace

void PC_Controls::Describe(eng::Schema<PC_Controls>& s) {
    s.Field("_gameplayUI", &PC_Controls::_gameplayUI, "the game's UI, hidden by F1")
        .Field("_helpUI", &PC_Controls::_helpUI, "the help overlay, hidden by F1")
        .Field("_characterHealth", &PC_Controls::_characterHealth, "the player's health, raised by F2, killed by F3")
        .Field("_virtualCamera", &PC_Controls::_virtualCamera, "the player's virtual camera, turned with the right button")
        .Field("_arenaMinigame", &PC_Controls::_arenaMinigame, "the arena minigame, started and stopped by F7")
        .Op("HideUI", &PC_Controls::HideUI)
        .Op("NextLanguage", &PC_Controls::NextLanguage);
}

void PC_Controls::OnStart() {
    // Fetched once from the camera's object; without it OnFrame leaves the camera alone.
    if (eng::VirtualCamera* cam = _virtualCamera.Get()) _pov = cam->GetComponent<eng::PanTiltLook>();
}

void PC_Controls::OnFrame() {
    const eng::input::KeyboardState& keys = eng::input::Keyboard();
    if (keys[eng::input::Key::F1].pressedThisFrame) HideUI();
    if (keys[eng::input::Key::F2].pressedThisFrame) {
        if (Health* h = _characterHealth.Get()) {
            // The total is raised before the heal, because the amount healed is read from the new
            // total.
            h->SetTotalHP(kGodModeHP);
            h->Heal(h->TotalHP);
        }
    }
    // Through damage, like any other death: invulnerability still holds.
    if (keys[eng::input::Key::F3].pressedThisFrame)
        if (Health* h = _characterHealth.Get()) h->Kill();
    if (keys[eng::input::Key::F6].pressedThisFrame) NextLanguage();
    if (keys[eng::input::Key::F4].pressedThisFrame)
        if (BossActivator* a = BossActivator::CurrentInstance.Get()) a->EndTimer();
    // Chooses by the arena's own flag, so a game started by other means is stopped by this key
    // too.
    if (keys[eng::input::Key::F7].pressedThisFrame)
        if (ArenaMinigame* arena = _arenaMinigame.Get()) arena->_isStarted ? arena->StopGameAuto() : arena->StartGameAuto();
    if (eng::PanTiltLook* pov = _pov.Get()) {
        bool turning = eng::input::Mouse()[eng::input::MouseButton::Right].down;
        // A speed of 0 holds the axes still without disabling the component. Both speeds are
        // written each frame, so a MaxSpeed set elsewhere does not last.
        pov->VerticalAxis.MaxSpeed = turning ? kLookSpeedVertical : 0.0f;
        pov->HorizontalAxis.MaxSpeed = turning ? kLookSpeedHorizontal : 0.0f;
    }
}

void PC_Controls::HideUI() {
    _isUIHidden = !_isUIHidden;
    // Writes the one new state to each object instead of flipping each by itself, so they end up
    // alike even if something else had switched one in between.
    for (auto* list : {&_gameplayUI, &_helpUI})
        for (const eng::Ref<eng::GameObject>& o : *list)
            if (o) o->SetActive(!_isUIHidden);
    eng::input::SetCursorLocked(_isUIHidden);
}

void PC_Controls::NextLanguage() {
    // The sheets are read on demand, in case the key comes before anything else has loaded them.
    if (LocalizationManager::LocDictionary.empty()) LocalizationManager::Read();
    const std::vector<std::string> languages = LocalizationManager::Languages();
    if (languages.empty()) return;
    // Stays 0, the first language, when the current one is not in the list. With three languages,
    // index 1 leads to 2, and index 2 to (2 + 1) % 3 = 0.
    size_t next = 0;
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == LocalizationManager::Language()) next = (i + 1) % languages.size();
    LocalizationManager::SetLanguage(languages[next]);
}
