#pragma once
// The selection button of a weapon: pressing it on an available weapon other than the held one
// creates it on the player (twice for akimbo) and, unless the weapon may stay out in build mode,
// leaves building.
#include "game/progression/SelectableItemAbstract.h"

class BuildingCreator;

class SelectWeapon : public SelectableItemAbstract {
    ENG_COMPONENT(SelectWeapon, SelectableItemAbstract)
public:
    static void Describe(eng::Schema<SelectWeapon>& s);

    // Settings
    bool _canBuild = false;
    bool IsAkimbo = false;

    bool Select() override;

protected:
    void OnCreate() override;

private:
    BuildingCreator* Creator();

    eng::Ref<BuildingCreator> _buildingCreator;
};
