#pragma once
// The permanent unlock list: the item ids the player has won for good, saved under "uit" as
// "A;B;" and read back when the game scene is created. It is read in the creation step, so an
// inventory listed after it in the scene finds the list filled whatever the start order.
// An id is kept once: unlocking it again equips it again but adds nothing to the saved text.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class ItemsUnlocker : public eng::Component {
    ENG_COMPONENT(ItemsUnlocker, eng::Component)
public:
    static constexpr const char* kSaveKey = "uit";

    static eng::Ref<ItemsUnlocker> Instance;
    // The unlocked ids in unlock order; valid once HasList() (an unlocker was created).
    static std::vector<std::string> UnlockedItems;
    // Raised for every saved id when the list is read, and for every new unlock.
    static eng::Event<const std::string&> OnItemUnlocked;

    // The saved text as read plus every id appended since.
    std::string unlokedString;

    static bool HasList() { return _hasList; }
    static void UnlockItemByIdS(const std::string& id);
    static bool CheckItemUnlockedS(const std::string& id);
    // "A;;B;" -> A, B: empty entries dropped, repeats kept once.
    static std::vector<std::string> ParseSaved(const std::string& text);

    // A fresh process's state (tests).
    static void ResetStatics();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ReadSaved();
    void Unlock(const std::string& id);

    static bool _hasList;
};
