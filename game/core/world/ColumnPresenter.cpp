/*
 * Keeps the wall turned and stretched towards the receiver on every frame, whether or not a stage
 * is playing.
 */
#include "game/core/world/ColumnPresenter.h"

void ColumnPresenter::Describe(eng::Schema<ColumnPresenter>& s) {
    s.Field("_receiver", &ColumnPresenter::_receiver, "the partner column the wall reaches")
        .Field("_deathWallCenter", &ColumnPresenter::_deathWallCenter, "the wall's centre, turned and stretched");
}

void ColumnPresenter::OnFrame() {
    // The base step does the sinking, so it must run even when there is no wall or receiver.
    ArenaColumn::OnFrame();
    ColumnReceiver* receiver = _receiver.Get();
    eng::Transform* wall = _deathWallCenter.Get();
    if (!receiver || !wall) return;
    const eng::Vector3 from = transform().Position();
    const eng::Vector3 to = receiver->transform().Position();
    eng::Vector3 flat = to - from;
    flat.y = 0;
    // Columns at the same spot give no direction, so the wall keeps its last rotation.
    if (eng::SqrMagnitude(flat) > 1e-10f) {
        wall->SetRotation(eng::LookRotation(flat));
        eng::Vector3 e = wall->EulerAnglesWorld();
        // LookRotation aims the forward axis at the receiver; the quarter turn puts local x, the
        // axis stretched below, on that line.
        e.y -= 90.0f;
        wall->SetEulerAngles(e);
    }
    eng::Vector3 s = wall->LocalScale();
    s.x = 2.0f * eng::Distance(from, to);
    wall->SetLocalScale(s);
}
