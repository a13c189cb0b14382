#pragma once
// The frame's input step: plays due script events, applies device events, lets the UI route
// pointers (on-screen controls write their virtual devices there), then updates every enabled
// action, raising their notifications.
#include <functional>

#include "engine/core/Engine.h"

namespace eng::input {

class InputAction;

class InputSystem {
public:
    static void Update();
    static void UpdateActions();
    // Runs after the devices are read and before the actions (the UI's pointer routing).
    static void AddBeforeActions(const void* key, std::function<void()> fn);
    static void RemoveBeforeActions(const void* key);
    // Devices, virtual devices and a loaded script back to nothing.
    static void Reset();
    static size_t EnabledActionCount();

private:
    friend class InputAction;
    static void Register(InputAction* a);
    static void Unregister(InputAction* a);
};

class InputModule : public EngineModule {
public:
    const char* ModuleName() const override { return "Input"; }
    void Install(Engine& engine) override;
};

}  // namespace eng::input
