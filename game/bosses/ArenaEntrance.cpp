/*
 * Polls the player's body each frame and raises an event only when it crosses the box.
 */
#include "game/bosses/ArenaEntrance.h"

#include <cmath>

#include "game/bosses/BigBossBehaviour.h"

void ArenaEntrance::Describe(eng::Schema<ArenaEntrance>& s) {
    s.Field("_halfSize", &ArenaEntrance::_halfSize, "half extents of the box, local")
        .Field("_onEnter", &ArenaEntrance::_onEnter, "raised when the player's body comes in")
        .Field("_onExit", &ArenaEntrance::_onExit, "raised when it leaves (or is gone)");
}

bool ArenaEntrance::Contains(eng::Vector3 worldPoint) const {
    const eng::Vector3 p = transform().InverseTransformPoint(worldPoint);
    return std::abs(p.x) <= _halfSize.x && std::abs(p.y) <= _halfSize.y && std::abs(p.z) <= _halfSize.z;
}

void ArenaEntrance::OnFrame() {
    eng::Transform* body = BigBossBehaviour::PlayerBody();
    // No body counts as outside, so losing the player inside raises the exit event; a body already
    // inside on the first frame raises the entry event.
    const bool inside = body && Contains(body->Position());
    if (inside == _inside) return;
    _inside = inside;
    if (inside) _onEnter.Invoke();
    else _onExit.Invoke();
}
