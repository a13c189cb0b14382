#pragma once
// The game's one input map, "Player": 15 actions for keyboard, mouse, gamepad and touch, read
// from the description file assets/input/GameControls.json. Every instance is independent (its
// own asset, enabled on its own) and all instances read the same devices.
#include <memory>
#include <vector>

#include "engine/input/InputAction.h"

class GameControls {
public:
    static constexpr const char* kDescriptionPath = "input/GameControls.json";

    // Builds the asset; nothing is enabled. A missing or broken description logs an error naming
    // the file and leaves the actions unbound, so the game runs without that input.
    GameControls();
    ~GameControls();
    GameControls(const GameControls&) = delete;
    GameControls& operator=(const GameControls&) = delete;

    struct IPlayerActions {
        virtual ~IPlayerActions() = default;
        virtual void OnMove(const eng::input::CallbackContext& context) = 0;
        virtual void OnJump(const eng::input::CallbackContext& context) = 0;
        virtual void OnFly(const eng::input::CallbackContext& context) = 0;
        virtual void OnHit(const eng::input::CallbackContext& context) = 0;
        virtual void OnPosition(const eng::input::CallbackContext& context) = 0;
        virtual void OnClick(const eng::input::CallbackContext& context) = 0;
        virtual void OnSecondaryClick(const eng::input::CallbackContext& context) = 0;
        virtual void OnScroll(const eng::input::CallbackContext& context) = 0;
        virtual void OnMouse(const eng::input::CallbackContext& context) = 0;
        virtual void OnViewToggle(const eng::input::CallbackContext& context) = 0;
        virtual void OnAimMode(const eng::input::CallbackContext& context) = 0;
        virtual void OnBuild(const eng::input::CallbackContext& context) = 0;
        virtual void OnTurretShoot(const eng::input::CallbackContext& context) = 0;
        virtual void OnTurretCancel(const eng::input::CallbackContext& context) = 0;
        virtual void OnUltimate(const eng::input::CallbackContext& context) = 0;
    };

    struct PlayerActions {
        GameControls* m_Wrapper = nullptr;
        eng::input::InputAction* Move() const { return m_Wrapper->m_Player_Move; }
        eng::input::InputAction* Jump() const { return m_Wrapper->m_Player_Jump; }
        eng::input::InputAction* Hit() const { return m_Wrapper->m_Player_Hit; }
        eng::input::InputAction* Position() const { return m_Wrapper->m_Player_Position; }
        eng::input::InputAction* Click() const { return m_Wrapper->m_Player_Click; }
        eng::input::InputAction* Scroll() const { return m_Wrapper->m_Player_Scroll; }
        eng::input::InputAction* Mouse() const { return m_Wrapper->m_Player_Mouse; }
        eng::input::InputAction* AimMode() const { return m_Wrapper->m_Player_AimMode; }
        eng::input::InputAction* Build() const { return m_Wrapper->m_Player_Build; }
        eng::input::InputAction* TurretShoot() const { return m_Wrapper->m_Player_TurretShoot; }
        eng::input::InputAction* TurretCancel() const { return m_Wrapper->m_Player_TurretCancel; }
        eng::input::InputAction* Ultimate() const { return m_Wrapper->m_Player_Ultimate; }
        eng::input::InputActionMap* Get() const { return m_Wrapper->m_Player; }
        bool enabled() const { return Get() && Get()->enabled(); }
    };

    PlayerActions Player() { return PlayerActions{this}; }
    void Enable();
    // Destroys the asset; the actions are gone afterwards.
    void Dispose();
    std::vector<eng::input::InputAction*> GetEnumerator() const;

    std::unique_ptr<eng::input::InputActionAsset> asset;
    eng::input::InputActionMap* m_Player = nullptr;
    std::vector<IPlayerActions*> m_PlayerActionsCallbackInterfaces;
    eng::input::InputAction* m_Player_Move = nullptr;
    eng::input::InputAction* m_Player_Jump = nullptr;
    eng::input::InputAction* m_Player_Fly = nullptr;
    eng::input::InputAction* m_Player_Hit = nullptr;
    eng::input::InputAction* m_Player_Position = nullptr;
    eng::input::InputAction* m_Player_Click = nullptr;
    eng::input::InputAction* m_Player_SecondaryClick = nullptr;
    eng::input::InputAction* m_Player_Scroll = nullptr;
    eng::input::InputAction* m_Player_Mouse = nullptr;
    eng::input::InputAction* m_Player_ViewToggle = nullptr;
    eng::input::InputAction* m_Player_AimMode = nullptr;
    eng::input::InputAction* m_Player_Build = nullptr;
    eng::input::InputAction* m_Player_TurretShoot = nullptr;
    eng::input::InputAction* m_Player_TurretCancel = nullptr;
    eng::input::InputAction* m_Player_Ultimate = nullptr;

private:
    // Unbound stand-ins for actions a broken description lacks.
    std::unique_ptr<eng::input::InputActionMap> _fallback;
};

// The one shared, enabled instance of the map that the player, weapons, turrets and build mode read.
class InputProvider {
public:
    // Built and enabled on the first read; the same instance afterwards.
    static ::GameControls& GameControls();
    // The shared instance if one exists, without making one (for listeners letting go of it).
    static ::GameControls* Current() { return _gameControls.get(); }
    // Drops the shared instance (a fresh engine in tests).
    static void ResetForTests();

private:
    static std::unique_ptr<::GameControls> _gameControls;
};
