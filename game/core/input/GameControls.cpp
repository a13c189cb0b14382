/*
 * Resolves the input actions once, at construction, into raw pointers that readers then use
 * without any lookup by name. Actions found in the description belong to asset, and those it lacks
 * are created in _fallback, so no action pointer is null once the constructor ends. Enabling and
 * listing therefore cover both owners. InputProvider builds its instance on the first read and
 * enables it before handing it out; any other instance must be enabled by its owner.
 */
#include "game/core/input/GameControls.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

using eng::input::InputAction;
using eng::input::InputActionType;

std::unique_ptr<GameControls> InputProvider::_gameControls;

GameControls::GameControls() {
    std::string path = eng::Paths::AssetPath(kDescriptionPath);
    try {
        asset = eng::input::InputActionAsset::FromFile(path);
    } catch (const std::exception& e) {
        eng::Log::Error("Input map description failed to load: {}", e.what());
        // An empty asset lets the map lookup below miss in the ordinary way, so a file that fails
        // to load ends up on the fallback map too.
        asset = std::make_unique<eng::input::InputActionAsset>();
    }
    m_Player = asset->FindActionMap("Player");
    if (!m_Player) {
        eng::Log::Error("Input map description {} has no map \"Player\"", path);
        // m_Player now is the fallback map, still empty, so each lookup in the loop misses and all
        // 15 actions are created there, without bindings.
        _fallback = std::make_unique<eng::input::InputActionMap>("Player");
        m_Player = _fallback.get();
    }
    struct Slot {
        const char* name;
        InputAction** field;
        InputActionType type;
    };
    const Slot slots[] = {
        {"Move", &m_Player_Move, InputActionType::Value},
        {"Jump", &m_Player_Jump, InputActionType::Button},
        {"Fly", &m_Player_Fly, InputActionType::Button},
        {"Hit", &m_Player_Hit, InputActionType::Button},
        {"Position", &m_Player_Position, InputActionType::Value},
        {"Click", &m_Player_Click, InputActionType::Button},
        {"SecondaryClick", &m_Player_SecondaryClick, InputActionType::Button},
        {"Scroll", &m_Player_Scroll, InputActionType::Value},
        {"Mouse", &m_Player_Mouse, InputActionType::Value},
        {"ViewToggle", &m_Player_ViewToggle, InputActionType::Button},
        {"AimMode", &m_Player_AimMode, InputActionType::Button},
        {"Build", &m_Player_Build, InputActionType::Button},
        {"TurretShoot", &m_Player_TurretShoot, InputActionType::Button},
        {"TurretCancel", &m_Player_TurretCancel, InputActionType::Button},
        {"Ultimate", &m_Player_Ultimate, InputActionType::Button},
    };
    for (const Slot& s : slots) {
        *s.field = m_Player->FindAction(s.name);
        if (*s.field) continue;
        // A missing map has already been logged once, so single actions are reported only when the
        // map itself was found.
        if (m_Player != _fallback.get())
            eng::Log::Error("Input map \"Player\" in {} has no action \"{}\"", path, s.name);
        if (!_fallback) _fallback = std::make_unique<eng::input::InputActionMap>("Player");
        *s.field = &_fallback->AddAction(s.name, s.type);
    }
}

GameControls::~GameControls() = default;

void GameControls::Enable() {
    if (asset) asset->Enable();
    if (_fallback) _fallback->Enable();
}

void GameControls::Dispose() {
    // The pointers are cleared before their owners are destroyed, so a later read through Player()
    // gives null, not a dangling address. Pointers that callers copied earlier do dangle.
    m_Player = nullptr;
    for (InputAction** a : {&m_Player_Move, &m_Player_Jump, &m_Player_Fly, &m_Player_Hit, &m_Player_Position,
                            &m_Player_Click, &m_Player_SecondaryClick, &m_Player_Scroll, &m_Player_Mouse,
                            &m_Player_ViewToggle, &m_Player_AimMode, &m_Player_Build, &m_Player_TurretShoot,
                            &m_Player_TurretCancel, &m_Player_Ultimate})
        *a = nullptr;
    asset.reset();
    _fallback.reset();
}

// Lists the asset's actions first, then the substitutes. The pointers are not owned by the caller
// and end with Dispose.
std::vector<InputAction*> GameControls::GetEnumerator() const {
    std::vector<InputAction*> out = asset ? asset->actions() : std::vector<InputAction*>{};
    if (_fallback)
        for (auto& a : _fallback->actions()) out.push_back(a.get());
    return out;
}

GameControls& InputProvider::GameControls() {
    if (!_gameControls) {
        _gameControls = std::make_unique<::GameControls>();
        _gameControls->Enable();
    }
    return *_gameControls;
}

void InputProvider::ResetForTests() { _gameControls.reset(); }
