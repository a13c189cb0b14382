/*
 * Gives static access to a single outline: the static calls go through Target, which yields null
 * without an instance or outline, and they then do nothing.
 */
#include "game/arsenal/SetupOutline.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void SetupOutline::Describe(eng::Schema<SetupOutline>& s) {
    s.Field("_outline", &SetupOutline::_outline, "the outline whose targets are what is held");
}

void SetupOutline::OnCreate() {
    // A duplicate leaves before it touches Instance, so the first one stays in charge.
    if (Instance && Instance.Get() != this) {
        eng::World::Get().Destroy(&gameObject());
        return;
    }
    Instance = this;
    if (!_outline) _outline = GetComponent<eng::Outline>();
}

void SetupOutline::OnDestroy() {
    // A destroyed duplicate also gets here and must not clear the reference to the first instance.
    if (Instance.Get() == this) Instance = nullptr;
}

eng::Outline* SetupOutline::Target() {
    SetupOutline* s = Instance.Get();
    return s ? s->_outline.Get() : nullptr;
}

void SetupOutline::SetRenderer(eng::Renderer* r) {
    if (eng::Outline* o = Target(); o && r) o->AddRenderer(r);
}

void SetupOutline::SetRenderers(std::span<eng::Renderer* const> renderers) {
    if (eng::Outline* o = Target()) o->AddRenderers(renderers);
}

void SetupOutline::ClearRenderers() {
    if (eng::Outline* o = Target()) o->ClearRenderers();
}
