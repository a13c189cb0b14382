/*
 * Keeps the last pointer position and, on a click, turns it into a ray that may activate one
 * component in the world. Position events only store the point, and the click handler reads it
 * back, so a click uses whatever position came last. OnStart binds both handlers to the player
 * controls and OnDestroy unbinds them with the same member pointers.
 */
#include "game/core/input/RaycastPanel.h"

#include "engine/core/SceneEvent.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

using Context = eng::input::CallbackContext;

namespace {
// The spelled-out pointer type picks the Context overload, since SetPoint and OnClick each have a
// second one taking a Vector2.
constexpr void (RaycastPanel::*kSetPoint)(const Context&) = &RaycastPanel::SetPoint;
constexpr void (RaycastPanel::*kOnClick)(const Context&) = &RaycastPanel::OnClick;
}  // namespace

void RaycastPanel::Describe(eng::Schema<RaycastPanel>& s) {
    s.Field("_raycastDistance", &RaycastPanel::_raycastDistance, "length of the world ray")
        .Field("_layerMask", &RaycastPanel::_layerMask, "layers the ray hits (-1: all)")
        .Field("_graphicRaycaster", &RaycastPanel::_graphicRaycaster, "unused")
        .Field("_clickPosition", &RaycastPanel::_clickPosition, "unused")
        .Field("touchFramesInterval", &RaycastPanel::touchFramesInterval, "unused");
}

void RaycastPanel::OnStart() {
    if (eng::ui::EventSystem::current()) _clickData = std::make_unique<eng::ui::PointerEventData>();
    _camera = eng::Camera::main();
    if (::GameControls* c = GameControls()) {
        c->Player().Position()->performed.Add(this, kSetPoint);
        c->Player().Click()->performed.Add(this, kOnClick);
        // Set only once both handlers are added, so OnDestroy skips the removal when there were no
        // controls at start.
        _subscribed = true;
    }
}

void RaycastPanel::OnDestroy() {
    if (!_subscribed) return;
    if (::GameControls* c = GameControls()) {
        c->Player().Position()->performed.Remove(this, kSetPoint);
        c->Player().Click()->performed.Remove(this, kOnClick);
    }
}

void RaycastPanel::SetPoint(const Context& context) { SetPoint(context.ReadValue<eng::Vector2>()); }
void RaycastPanel::SetPoint(eng::Vector2 position) { _clickPos = position; }

// The click's own context is ignored; before the first position event the point is still (0, 0).
void RaycastPanel::OnClick(const Context&) { OnClick(_clickPos); }

void RaycastPanel::OnClick(eng::Vector2 position) {
    if (_clickData) _clickData->position = position;
    _raycastResults.clear();
    eng::Camera* cam = _camera.Get();
    if (!cam) return;
    eng::Ray ray = cam->ScreenPointToRay(eng::Vector3{position.x, position.y, 0});
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(ray.origin, ray.direction, hit, _raycastDistance, _layerMask)) return;
    if (!hit.collider) return;
    // The target type lives with the world's triggers; it is reached by its registered name,
    // derived targets included.
    auto isTarget = [](const eng::TypeInfo& type) {
        // Climbs from the component's own type through its bases, so a subclass of the target
        // matches too.
        for (const eng::TypeInfo* t = &type; t; t = t->base)
            if (t->name == "RaycastInteractionTarget") return true;
        return false;
    };
    // Only the object holding the hit collider is searched, not its parents. The first live target
    // ends the search, even when its type has no Activate operation.
    for (auto& c : hit.collider->gameObject().Components()) {
        if (!c->Alive() || !isTarget(c->Type())) continue;
        if (const eng::OpInfo* op = eng::FindOperation(c->Type(), "Activate")) op->call(c.get(), {});
        return;
    }
}
