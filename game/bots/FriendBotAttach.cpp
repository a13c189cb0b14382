/*
 * Shows a friend panel for the kind of follower that has just been befriended and takes it down
 * when the friendship ends. The settings hold one record per kind. OnCreate indexes them by the
 * class of each record's template, and Attach and Detach, driven by two static follower events,
 * look the record up by the live follower's class. The Serde functions load, save and copy the
 * records, rejecting unknown keys.
 */
#include "game/bots/FriendBotAttach.h"

#include "game/bots/BotHealth.h"
#include "game/bots/FollowerBotBehaviour.h"
#include "game/core/ui/Notification.h"
#include "game/core/ui/PublicValueWidthImage.h"

namespace {
using Summon = FriendBotAttach::SummonData;
// Must list the same keys as Read and Write below: a key left out here makes CheckKeys reject
// records that Write itself produced.
constexpr const char* kKeys[] = {"_fillImage", "_friendUI", "_joinTextUp", "_joinTextDown", "_endText", "_imagePrefab", "_botPrefab"};

// A summon is a small record in the scene file: a misspelt key is an error, not a silent default.
void CheckKeys(const eng::Json& j) {
    if (!j.is_object()) eng::ThrowSetting("a friend summon record (an object)", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kKeys) known = known || it.key() == k;
        if (!known) throw eng::SettingError("unknown friend summon key \"" + it.key() + "\"");
    }
}
template <class M>
void ReadKey(const eng::Json& j, const char* key, M& m, eng::LoadContext& ctx) {
    // An absent key leaves the member as it was, so each key is optional.
    if (j.contains(key)) eng::Serde<M>::Read(j[key], m, ctx);
}
template <class M>
void CopyKey(const M& s, M& d, eng::CopyContext& ctx) {
    eng::Serde<M>::Copy(s, d, ctx);
}
}  // namespace

void eng::Serde<Summon>::Read(const Json& j, Summon& m, LoadContext& ctx) {
    CheckKeys(j);
    ReadKey(j, "_fillImage", m._fillImage, ctx);
    ReadKey(j, "_friendUI", m._friendUI, ctx);
    ReadKey(j, "_joinTextUp", m._joinTextUp, ctx);
    ReadKey(j, "_joinTextDown", m._joinTextDown, ctx);
    ReadKey(j, "_endText", m._endText, ctx);
    ReadKey(j, "_imagePrefab", m._imagePrefab, ctx);
    ReadKey(j, "_botPrefab", m._botPrefab, ctx);
}

eng::Json eng::Serde<Summon>::Write(const Summon& m, SaveContext& ctx) {
    return Json{{"_fillImage", Serde<Ref<PublicValueWidthImage>>::Write(m._fillImage, ctx)},
                {"_friendUI", Serde<Ref<GameObject>>::Write(m._friendUI, ctx)},
                {"_joinTextUp", m._joinTextUp},
                {"_joinTextDown", m._joinTextDown},
                {"_endText", m._endText},
                {"_imagePrefab", Serde<Ref<GameObject>>::Write(m._imagePrefab, ctx)},
                {"_botPrefab", Serde<Ref<FollowerBotBehaviour>>::Write(m._botPrefab, ctx)}};
}

// References go through Serde with the copy context, while the plain strings are assigned
// directly.
void eng::Serde<Summon>::Copy(const Summon& s, Summon& d, CopyContext& ctx) {
    CopyKey(s._fillImage, d._fillImage, ctx);
    CopyKey(s._friendUI, d._friendUI, ctx);
    d._joinTextUp = s._joinTextUp;
    d._joinTextDown = s._joinTextDown;
    d._endText = s._endText;
    CopyKey(s._imagePrefab, d._imagePrefab, ctx);
    CopyKey(s._botPrefab, d._botPrefab, ctx);
}

void FriendBotAttach::Describe(eng::Schema<FriendBotAttach>& s) {
    s.Field("_summons", &FriendBotAttach::_summons, "one panel per follower kind, keyed by its template's class");
}

void FriendBotAttach::OnCreate() {
    // The events are static and outlive this component, so OnDestroy has to remove both handlers.
    FollowerBotBehaviour::OnFriended.Add(this, &FriendBotAttach::Attach);
    FollowerBotBehaviour::OnUnfriended.Add(this, &FriendBotAttach::Detach);
    _summonsDic.clear();
    // Stores indices, not pointers. Records without a template are skipped, and when two templates
    // share a class the later one wins: records 0 and 2 of one class leave index 2.
    for (size_t i = 0; i < _summons.size(); ++i)
        if (FollowerBotBehaviour* prefab = _summons[i]._botPrefab.Get()) _summonsDic[&prefab->Type()] = i;
}

void FriendBotAttach::OnDestroy() {
    FollowerBotBehaviour::OnFriended.Remove(this, &FriendBotAttach::Attach);
    FollowerBotBehaviour::OnUnfriended.Remove(this, &FriendBotAttach::Detach);
}

FriendBotAttach::SummonData* FriendBotAttach::Find(FollowerBotBehaviour* follower) {
    if (!follower) return nullptr;
    // Matches the exact class, so a follower derived from a template's class does not find that
    // template's record.
    auto it = _summonsDic.find(&follower->Type());
    return it == _summonsDic.end() ? nullptr : &_summons[it->second];
}

void FriendBotAttach::Attach(FollowerBotBehaviour* follower) {
    SummonData* summon = Find(follower);
    if (!summon) return;
    if (PublicValueWidthImage* fill = summon->_fillImage.Get()) {
        // Re-bound with a disable and enable: the bar follows only the source it subscribed to.
        const bool was = fill->Enabled();
        fill->SetEnabled(false);
        fill->SetSource(follower->BotHealth.Get());
        fill->SetEnabled(was);
    }
    if (eng::GameObject* ui = summon->_friendUI.Get()) ui->SetActive(true);
    // Gives the bar this follower's current health once the panel is active.
    if (PublicValueWidthImage* fill = summon->_fillImage.Get())
        if (BotHealth* h = follower->BotHealth.Get()) fill->SetValue(h->PerMille());
    // One non-empty text is enough for the notice.
    if (summon->_joinTextUp.empty() && summon->_joinTextDown.empty()) return;
    Notification::ShowNotificationS(summon->_imagePrefab.Get(), Notification::TwoTexts{summon->_joinTextUp, summon->_joinTextDown},
                                    nullptr, nullptr, false);
}

void FriendBotAttach::Detach(FollowerBotBehaviour* follower) {
    // Nothing awaits the task: the panel is hidden and the notice follows by itself.
    if (SummonData* summon = Find(follower)) DetachAsync(summon);
}

eng::Task FriendBotAttach::DetachAsync(SummonData* summon) {
    if (eng::GameObject* ui = summon->_friendUI.Get()) ui->SetActive(false);
    // The summon pointer is held across this wait, so _summons must not be resized meanwhile. The
    // destroy token ties the wait to this component's life.
    co_await eng::Tasks::Delay(kEndNoticeDelayMs, eng::DelayKind::GameTime, eng::TaskPhase::Update, DestroyToken());
    Notification::ShowNotificationS(summon->_imagePrefab.Get(), summon->_endText, nullptr, nullptr, false);
}
