#pragma once
// The column that stretches the death wall to its receiver: every frame the wall's centre turns
// so its local x points at the receiver and is scaled to twice the distance between them.
#include "game/core/world/ArenaColumn.h"
#include "game/core/world/ColumnReceiver.h"

class ColumnPresenter : public ArenaColumn {
    ENG_COMPONENT(ColumnPresenter, ArenaColumn)
public:
    static void Describe(eng::Schema<ColumnPresenter>& s);

    // Settings
    eng::Ref<ColumnReceiver> _receiver;
    eng::Ref<eng::Transform> _deathWallCenter;

protected:
    void OnFrame() override;
};
