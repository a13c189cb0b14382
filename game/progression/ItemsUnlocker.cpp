/*
 * Loads, checks and extends one static id list that outlives the component. OnCreate claims
 * Instance, and ReadSaved fills the list and replays it to listeners. UnlockItemByIdS hands a new
 * id to the live instance, or does the same work itself when there is none. Both paths add to the
 * list, raise the event and only then save.
 */
#include "game/progression/ItemsUnlocker.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/Prefs.h"

eng::Ref<ItemsUnlocker> ItemsUnlocker::Instance;
std::vector<std::string> ItemsUnlocker::UnlockedItems;
eng::Event<const std::string&> ItemsUnlocker::OnItemUnlocked;
bool ItemsUnlocker::_hasList = false;

void ItemsUnlocker::OnCreate() {
    if (Instance && Instance.Get() != this) {
        eng::Destroy(&gameObject());
        return;
    }
    Instance = this;
    ReadSaved();
}

void ItemsUnlocker::OnDestroy() {
    // A destroyed duplicate must not clear the live one's Instance. The list and _hasList stay, so
    // checks still answer after the unlocker is gone.
    if (Instance.Get() == this) Instance = nullptr;
}

void ItemsUnlocker::ReadSaved() {
    unlokedString.clear();
    UnlockedItems.clear();
    if (eng::Prefs::HasKey(kSaveKey)) {
        unlokedString = eng::Prefs::GetString(kSaveKey);
        UnlockedItems = ParseSaved(unlokedString);
    }
    // Set before the replay: until then CheckItemUnlockedS answers false for every id, and a
    // listener unlocking a listed one would add it again.
    _hasList = true;
    // Taken as a copy: a listener that unlocks more must not walk this loop off its list.
    const std::vector<std::string> replay = UnlockedItems;
    for (const std::string& id : replay) OnItemUnlocked.Raise(id);
}

std::vector<std::string> ItemsUnlocker::ParseSaved(const std::string& text) {
    std::vector<std::string> ids;
    size_t from = 0;
    // With "A;" the second pass starts at 2, the text's size, where substr gives an empty id that
    // is dropped; from becomes 3 and the loop ends.
    while (from <= text.size()) {
        size_t end = text.find(';', from);
        if (end == std::string::npos) end = text.size();
        std::string id = text.substr(from, end - from);
        if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
        from = end + 1;
    }
    return ids;
}

bool ItemsUnlocker::CheckItemUnlockedS(const std::string& id) {
    return _hasList && std::find(UnlockedItems.begin(), UnlockedItems.end(), id) != UnlockedItems.end();
}

void ItemsUnlocker::UnlockItemByIdS(const std::string& id) {
    // The separator inside an id would split it into other ids on the next start.
    if (id.empty() || id.find(';') != std::string::npos) {
        eng::Log::Warning("Unlock refused: '{}' is not an item id", id);
        return;
    }
    eng::Log::Info("Unlock " + id);
    if (ItemsUnlocker* self = Instance.Get()) {
        self->Unlock(id);
        return;
    }
    // No unlocker in the scene: the unlock is still saved, so it is not lost.
    if (!_hasList) {
        UnlockedItems = ParseSaved(eng::Prefs::GetString(kSaveKey));
        _hasList = true;
    }
    const bool known = CheckItemUnlockedS(id);
    if (!known) UnlockedItems.push_back(id);
    OnItemUnlocked.Raise(id);
    // The saved text is read again after the event, so ids a listener unlocked meanwhile stay in
    // it.
    if (!known) eng::Prefs::SetString(kSaveKey, eng::Prefs::GetString(kSaveKey) + id + ";");
}

void ItemsUnlocker::Unlock(const std::string& id) {
    const bool known = CheckItemUnlockedS(id);
    if (!known) UnlockedItems.push_back(id);
    // Listeners run before the save, with the id already in the list. Starting from an empty text,
    // one that unlocks B while A is raised saves "B;" first, and the text ends as "B;A;".
    OnItemUnlocked.Raise(id);
    if (known) return;
    unlokedString += id + ";";
    eng::Prefs::SetString(kSaveKey, unlokedString);
}

void ItemsUnlocker::ResetStatics() {
    Instance = nullptr;
    UnlockedItems.clear();
    OnItemUnlocked = {};
    _hasList = false;
}
