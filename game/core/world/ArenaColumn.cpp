/*
 * Takes a column through three phases held in two flags: both clear while it rises, _isOpened set
 * while it slides, _isDone set while it sinks. MoveTo drives the first two and raises OnDone on
 * arrival, while OnFrame does the sinking. A finished column ignores MoveTo until Reset clears the
 * flags.
 */
#include "game/core/world/ArenaColumn.h"

#include <algorithm>

#include "engine/core/Time.h"

void ArenaColumn::Describe(eng::Schema<ArenaColumn>& s) {
    s.Field("_columnModel", &ArenaColumn::_columnModel, "the visible column, moved along its local vertical")
        .Op("Reset", &ArenaColumn::Reset)
        .Op("MakeDone", &ArenaColumn::MakeDone);
}

// The clamp holds the share at 1 in a frame longer than 2/3 s. Easing by a share slows the rise
// near the top: from -7 the model passes -0.1 after about 2.8 s but only creeps towards 0, so
// MoveTo tests against kOpenHeight.
float ArenaColumn::Rate() { return std::clamp(eng::Time::DeltaTime() * kRiseRate, 0.0f, 1.0f); }

void ArenaColumn::Reset() {
    if (eng::Transform* m = _columnModel.Get()) m->SetLocalPosition(eng::Vector3(0, kSunkHeight, 0));
    _isOpened = false;
    _isDone = false;
}

void ArenaColumn::Warp(eng::Transform* to) {
    if (!to) return;
    const eng::Vector3 p = transform().Position();
    const eng::Vector3 t = to->Position();
    transform().SetPosition(eng::Vector3(t.x, p.y, t.z));
}

void ArenaColumn::MoveTo(eng::Transform* target) {
    if (!target) return;
    if (!_isOpened && _isDone) return;
    const float k = Rate();
    eng::Transform* model = _columnModel.Get();
    if (model) model->SetLocalPosition(eng::Lerp(model->LocalPosition(), eng::Vec3Zero, k));
    if (!_isOpened) {
        // A column without a model has nothing to raise: it counts as risen.
        if (!model || model->LocalPosition().y >= kOpenHeight) _isOpened = true;
        return;
    }
    eng::Vector3 to = target->Position() - transform().Position();
    to.y = 0;
    const float distance = eng::Magnitude(to);
    const eng::Vector3 dir = distance < 0.00001f ? eng::Vec3Zero : to / distance;
    if (distance > kArriveDistance) {
        // Never past the target: a long frame would otherwise overshoot it back and forth for ever.
        const float step = std::min(eng::Time::DeltaTime() * kSlideSpeed, distance);
        transform().SetPosition(transform().Position() + dir * step);
    } else if (!_isDone) {
        // Both flags change before the event goes out, so a handler sees the finished state and a
        // Reset made from it is not overwritten.
        _isOpened = false;
        _isDone = true;
        OnDone.Raise();
    }
}

void ArenaColumn::MakeDone() {
    _isOpened = false;
    _isDone = true;
}

void ArenaColumn::OnFrame() {
    if (!_isDone) return;
    if (eng::Transform* m = _columnModel.Get())
        m->SetLocalPosition(eng::Lerp(m->LocalPosition(), eng::Vector3(0, kSunkHeight, 0), Rate()));
}
