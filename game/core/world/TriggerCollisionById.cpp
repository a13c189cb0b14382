/*
 * A collision first passes the id filter, then goes out as an analytics event, then to the
 * _onTriggered subscribers, and last starts the routine that keeps the chosen collider off for the
 * cooldown.
 */
#include "game/core/world/TriggerCollisionById.h"

#include <algorithm>

#include "engine/physics/Collision.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/core/world/TriggerId.h"

void TriggerCollisionById::Describe(eng::Schema<TriggerCollisionById>& s) {
    s.Field("_keys", &TriggerCollisionById::_keys, "the accepted ids")
        .Field("_triggerCooldown", &TriggerCollisionById::_triggerCooldown, "seconds the collider stays off after a report; 0 for none")
        .Field("_collider", &TriggerCollisionById::_collider, "the collider switched off during the cooldown");
}

void TriggerCollisionById::OnCollisionEnter(const eng::Collision& collision) {
    if (!collision.gameObject) return;
    // The tag may sit on a parent of the striking object; it is the tag's object that is named and
    // reported.
    TriggerId* tag = collision.gameObject->GetComponentInParent<TriggerId>();
    if (!tag || std::find(_keys.begin(), _keys.end(), tag->Id) == _keys.end()) return;
    AnalyticsSender::SendEvent(AnalyticsSender::RemoveSpaces("TriggerWithCollision_" + tag->gameObject().Name()));
    _onTriggered.Raise(&tag->gameObject());
    if (_triggerCooldown > 0) StartRoutine(Cooldown());
}

eng::Routine TriggerCollisionById::Cooldown() {
    if (eng::Collider* c = _collider.Get()) c->SetEnabled(false);
    co_await eng::WaitSeconds{_triggerCooldown};
    // Resolved again after the wait, since the collider may have been destroyed meanwhile.
    if (eng::Collider* c = _collider.Get()) c->SetEnabled(true);
}
