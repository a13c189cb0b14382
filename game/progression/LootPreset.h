#pragma once
// One thing a dropped loot box may offer: the item, its rising preview and how many it grants.
#include "engine/core/GameObject.h"
#include "engine/core/Serde.h"

struct LootPreset {
    eng::Ref<eng::GameObject> Weapon;
    eng::Ref<eng::GameObject> Preview;
    int Count = 1;
};

template <>
struct eng::Serde<LootPreset> {
    static void Read(const Json& j, LootPreset& m, LoadContext& ctx);
    static Json Write(const LootPreset& m, SaveContext& ctx);
    static void Copy(const LootPreset& s, LootPreset& d, CopyContext& ctx);
};
