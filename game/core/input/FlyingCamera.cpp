#include "game/core/input/FlyingCamera.h"

#include "engine/core/World.h"

::GameControls* FlyingCamera::_gameControls = nullptr;

void FlyingCamera::OnCreate() {
    _t = &transform();
    _gameControls = &InputProvider::GameControls();
}

void FlyingCamera::OnStart() {
    // The main camera is the one tagged so; found by tag to stay clear of the renderer.
    eng::World::Get().ForEachObject([&](eng::GameObject& o) {
        if (!cam && o.ActiveInHierarchy() && o.CompareTag("MainCamera")) cam = &o.transform();
    });
}

void FlyingCamera::OnFrame() {
    eng::Transform* t = _t.Get();
    eng::Transform* c = cam.Get();
    if (!t || !c || !_gameControls) return;
    eng::Vector2 move = _gameControls->Player().Move()->ReadValue<eng::Vector2>();
    t->Translate(c->Rotation() * eng::Vector3{move.x, 0, move.y}, false);
}
