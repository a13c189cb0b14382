/*
 * Reads, writes and copies the loot preset record. Read checks the keys before it fills anything,
 * so an unknown key leaves the target untouched. A new field needs its name in the key check and a
 * line in Read, Write and Copy.
 */
#include "game/progression/LootPreset.h"

#include <string>

namespace {
// A preset is a small record in the scene file: a misspelt key is an error, not a silent default.
void CheckPresetKeys(const eng::Json& j) {
    if (!j.is_object()) eng::ThrowSetting("a loot preset record (an object)", j);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "Weapon" && it.key() != "Preview" && it.key() != "Count")
            throw eng::SettingError("unknown loot preset key \"" + it.key() + "\"");
}
// An absent key leaves the member as it is: a fresh preset read without "Count" keeps 1.
template <class M>
void ReadKey(const eng::Json& j, const char* key, M& m, eng::LoadContext& ctx) {
    if (j.contains(key)) eng::Serde<M>::Read(j[key], m, ctx);
}
}  // namespace

void eng::Serde<LootPreset>::Read(const Json& j, LootPreset& m, LoadContext& ctx) {
    CheckPresetKeys(j);
    ReadKey(j, "Weapon", m.Weapon, ctx);
    ReadKey(j, "Preview", m.Preview, ctx);
    ReadKey(j, "Count", m.Count, ctx);
}

eng::Json eng::Serde<LootPreset>::Write(const LootPreset& m, SaveContext& ctx) {
    using R = Ref<GameObject>;
    // Writes all three keys, spelled as the key check accepts them, or the record could not be
    // read back.
    return Json{{"Weapon", Serde<R>::Write(m.Weapon, ctx)}, {"Preview", Serde<R>::Write(m.Preview, ctx)}, {"Count", m.Count}};
}

void eng::Serde<LootPreset>::Copy(const LootPreset& s, LootPreset& d, CopyContext& ctx) {
    Serde<Ref<GameObject>>::Copy(s.Weapon, d.Weapon, ctx);
    Serde<Ref<GameObject>>::Copy(s.Preview, d.Preview, ctx);
    d.Count = s.Count;
}
