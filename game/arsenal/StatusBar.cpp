/*
 * Shows one pooled icon for each running syringe effect. The applier's static start and stop
 * events add and remove entries; _statusDB gives the sprite for a kind, _statusList maps an effect
 * to its icon, and _order keeps the sequence in which effects started. Those last two must change
 * together, since Relayout walks the order and looks up each icon in the map.
 */
#include "game/arsenal/StatusBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/RectTransform.h"
#include "game/arsenal/CharacterSyringeApplier.h"
#include "game/arsenal/StatusElement.h"
#include "game/arsenal/SyringeProcessor.h"

void eng::Serde<StatusData>::Read(const Json& j, StatusData& m, LoadContext& ctx) {
    if (!j.is_object()) ThrowSetting("a status record {\"Type\", \"Sprite\"}", j);
    // Unknown keys are rejected, so a misspelt setting fails at load instead of being ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "Type" && it.key() != "Sprite") throw SettingError("unknown status key \"" + it.key() + "\"");
    // Both keys are optional; a missing one leaves the member at the value it came in with.
    if (j.contains("Type")) Serde<SyringeType>::Read(j["Type"], m.Type, ctx);
    if (j.contains("Sprite")) Serde<std::string>::Read(j["Sprite"], m.Sprite, ctx);
}

eng::Json eng::Serde<StatusData>::Write(const StatusData& m, SaveContext& ctx) {
    return Json{{"Type", Serde<SyringeType>::Write(m.Type, ctx)}, {"Sprite", m.Sprite}};
}

void StatusBar::Describe(eng::Schema<StatusBar>& s) {
    s.Field("_statusObjPrefab", &StatusBar::_statusObjPrefab, "the StatusElement template")
        .Field("_statusDatas", &StatusBar::_statusDatas, "an icon per syringe kind")
        .Field("_t", &StatusBar::_t, "where the icons are placed (none: this object)")
        .Field("_gap", &StatusBar::_gap, "space between icons");
}

void StatusBar::OnCreate() {
    // Indexed by kind for lookup at effect start; if a kind is listed twice, the later record
    // wins.
    for (const StatusData& d : _statusDatas) _statusDB[d.Type] = d;
    CharacterSyringeApplier::OnProcessorStart.Add(this, &StatusBar::ProcessorStart);
    CharacterSyringeApplier::OnProcessorStop.Add(this, &StatusBar::ProcessorStop);
}

void StatusBar::OnDestroy() {
    CharacterSyringeApplier::OnProcessorStart.Remove(this, &StatusBar::ProcessorStart);
    CharacterSyringeApplier::OnProcessorStop.Remove(this, &StatusBar::ProcessorStop);
    // The icons belong to the pool, so they are handed back rather than destroyed with the bar.
    for (auto& [effect, element] : _statusList) eng::ObjectPool::Return(element.Get());
    _statusList.clear();
    _order.clear();
}

// Keyed by the effect's address, not its kind, so two effects of the same kind have separate
// icons.
StatusElement* StatusBar::ElementOf(const SyringeProcessor* effect) const {
    auto it = _statusList.find(effect);
    return it == _statusList.end() ? nullptr : it->second.Get();
}

void StatusBar::ProcessorStart(SyringeProcessor* effect) {
    StatusElement* prefab = _statusObjPrefab.Get();
    if (!effect || !prefab) return;
    auto data = _statusDB.find(effect->Type);
    // A kind without a record is logged and gets no icon; the effect itself is not affected.
    if (data == _statusDB.end()) {
        eng::Log::Error("StatusBar on '" + gameObject().Name() + "': no icon for syringe kind " +
                        std::string(SyringeManager::SyringeName(effect->Type)));
        return;
    }
    // An effect started again keeps its one icon.
    if (StatusElement* old = ElementOf(effect)) {
        // The old icon goes back to the pool and its place in the order is dropped, so the
        // restarted effect moves to the end of the row.
        eng::ObjectPool::Return(old);
        std::erase(_order, effect);
    }
    eng::Transform* parent = _t ? _t.Get() : &transform();
    StatusElement* e = eng::ObjectPool::Take(prefab, parent->Position(), parent->Rotation(), parent);
    if (!e) return;
    if (PublicTimerDrawer* timer = e->Timer.Get()) {
        // The source is set before the timer is enabled, so a reused icon does not start on its
        // previous effect.
        timer->SetTimerSource(effect);
        timer->SetEnabled(true);
    }
    e->SetSprite(data->second.Sprite);
    // Replaces any entry left from an earlier start of the same effect.
    _statusList[effect] = e;
    _order.push_back(effect);
    Relayout();
}

void StatusBar::ProcessorStop(SyringeProcessor* effect) {
    auto it = _statusList.find(effect);
    // A stop for an effect that never got an icon, such as one of an unlisted kind, ends here.
    if (it == _statusList.end()) return;
    eng::ObjectPool::Return(it->second.Get());
    _statusList.erase(it);
    std::erase(_order, effect);
    // Closes the space the removed icon left.
    Relayout();
}

void StatusBar::Relayout() {
    // The row starts at 0 and grows to the right: two icons of width 40 with a gap of 5 land at 20
    // and 65.
    float x = 0;
    for (const SyringeProcessor* effect : _order) {
        StatusElement* e = ElementOf(effect);
        auto* rt = e ? e->GetComponent<eng::ui::RectTransform>() : nullptr;
        // An icon without a rectangle takes up no width and no gap.
        if (!rt) continue;
        const float w = rt->sizeDelta().x;
        rt->SetAnchoredPosition({x + w / 2, 0});
        x += w + _gap;
    }
}
