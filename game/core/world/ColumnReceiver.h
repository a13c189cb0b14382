#pragma once
// The column that the presenter's wall reaches for; a plain arena column.
#include "game/core/world/ArenaColumn.h"

class ColumnReceiver : public ArenaColumn {
    ENG_COMPONENT(ColumnReceiver, ArenaColumn)
public:
    static void Describe(eng::Schema<ColumnReceiver>&) {}
};
