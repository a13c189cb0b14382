/*
 * Runs a frame of input in a fixed order: script events, devices, virtual frame start, hooks,
 * actions. Old virtual press and release flags must be cleared before the hooks write new ones,
 * and the hooks must write before the actions read. Enabled actions are held as raw pointers in
 * one shared registry, so an action has to be unregistered before it is destroyed.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/input/Devices.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputScript.h"
#include "engine/input/VirtualDevices.h"

namespace eng::input {

namespace {
struct Registry {
    std::vector<InputAction*> actions;
    // Depth of running UpdateActions calls, since a callback may start another one.
    int iterating = 0;
    bool holes = false;
    struct Hook {
        const void* key;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks;
};
// Never destroyed: static map instances of the game outlive every function-local static.
Registry& R() {
    static Registry* r = new Registry();
    return *r;
}
}  // namespace

// Appends, so update order is the order of enabling; registering twice changes nothing.
void InputSystem::Register(InputAction* a) {
    auto& v = R().actions;
    if (std::find(v.begin(), v.end(), a) == v.end()) v.push_back(a);
}

void InputSystem::Unregister(InputAction* a) {
    Registry& r = R();
    auto it = std::find(r.actions.begin(), r.actions.end(), a);
    if (it == r.actions.end()) return;
    if (r.iterating > 0) {
        // An action disabled or destroyed by a callback: leave a hole so the walk stays valid.
        *it = nullptr;
        r.holes = true;
    } else {
        r.actions.erase(it);
    }
}

size_t InputSystem::EnabledActionCount() {
    size_t n = 0;
    // Entries can be null while a walk is running.
    for (InputAction* a : R().actions)
        if (a) ++n;
    return n;
}

void InputSystem::UpdateActions() {
    Registry& r = R();
    ++r.iterating;
    // Index walk: actions enabled by a callback are appended and updated this frame too.
    for (size_t i = 0; i < r.actions.size(); ++i)
        if (InputAction* a = r.actions[i]) a->Update();
    // Only the outermost walk compacts, as erasing earlier would shift the indices of an outer
    // one: [A, null, B] becomes [A, B] here.
    if (--r.iterating == 0 && r.holes) {
        r.actions.erase(std::remove(r.actions.begin(), r.actions.end(), nullptr), r.actions.end());
        r.holes = false;
    }
}

void InputSystem::AddBeforeActions(const void* key, std::function<void()> fn) {
    R().hooks.push_back({key, std::move(fn)});
}

void InputSystem::RemoveBeforeActions(const void* key) {
    auto& h = R().hooks;
    h.erase(std::remove_if(h.begin(), h.end(), [&](const Registry::Hook& x) { return x.key == key; }), h.end());
}

void InputSystem::Update() {
    InputScript::Tick(Time::GameTime());
    UpdateDevices();
    BeginVirtualFrame();
    for (size_t i = 0; i < R().hooks.size(); ++i) R().hooks[i].fn();
    UpdateActions();
}

// Registered actions and hooks stay in place.
void InputSystem::Reset() {
    ResetDevices();
    ResetVirtualDevices();
    InputScript::Clear();
}

void InputModule::Install(Engine&) {
    InputSystem::Reset();
    FrameLoop::SetStep(phase::Input, "InputUpdate", [] { InputSystem::Update(); });
}

}  // namespace eng::input
