#pragma once
// The quick weapon row: slot 0 always holds the gravity gun; each newly equipped weapon takes the
// next empty slot and, once all are full, the least recently used one. It follows the player's
// weapon slot, so a press on a slot (which re-equips its weapon) makes that slot the most recent.
// The first panel wins; a second removes its object.
#include <vector>

#include "engine/core/Component.h"

class FastSelectorItem;
class HorizontalGrid;
class WeaponController;

class FastSelectorPanel : public eng::Component {
    ENG_COMPONENT(FastSelectorPanel, eng::Component)
public:
    static void Describe(eng::Schema<FastSelectorPanel>& s);

    static inline eng::Ref<FastSelectorPanel> Instance;

    // Settings
    eng::Ref<HorizontalGrid> _grid;
    std::vector<eng::Ref<FastSelectorItem>> _items;  // slot 0: the gravity gun

    // State: filled slots but 0, least recently used first
    std::vector<int> _changeOrder;

    void Add(eng::GameObject* weaponTemplate, bool isAkimbo);
    void Select(int index);
    // Follows the player's weapon slot (again); the scene may call it with an object.
    void Subscribe();
    void Subscribe(eng::GameObject*) { Subscribe(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void Fill(int index, eng::GameObject* weaponTemplate, bool isAkimbo);
    void Touch(int index);
    eng::Ref<WeaponController> _slot;
};
