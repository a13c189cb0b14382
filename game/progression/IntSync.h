#pragma once
// An int tuning value: keeps its own value until the parameters table gives one.
#include "game/progression/SyncVariable.h"

class IntSync : public SyncVariable {
public:
    explicit IntSync(std::string syncId = "", int value = 0) : SyncVariable(std::move(syncId)), Value(value) {}

    int Value = 0;

    void ApplySync() override;
};
