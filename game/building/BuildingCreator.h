#pragma once
// Build mode's placer: the ghost preview of the selected template rides on the build cursor; the
// Build action places a real copy there with the preview's rotation (turned in 45 degree steps).
// Selecting hands the player the tool gun. Every built object raises OnBuild, which the tool gun
// follows to catch what was just built. A prop built in a frozen world hangs until the unfreeze.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputAction.h"
#include "engine/render/Material.h"
#include "game/building/BuildMode.h"
#include "game/building/BuildableObject.h"

class GameControls;
class BuildingPivot;
class BuildingBotsLimit;

class BuildingCreator : public eng::Component {
    ENG_COMPONENT(BuildingCreator, eng::Component)
public:
    static void Describe(eng::Schema<BuildingCreator>& s);

    // Raised with the new object's transform for every object built.
    static eng::Event<eng::Transform*> OnBuild;

    // Settings
    std::shared_ptr<eng::Material> _previewMaterial;
    eng::Quaternion _previewRotation = eng::QuatIdentity();
    eng::Ref<eng::GameObject> _toolgunImplantPrefab;  // the tool gun template
    // State
    BuildMode Mode = BuildMode::PROPS;
    eng::Event<> OnBuildingSelected;
    eng::Event<> OnBuildingCleared;

    void SetBuildingPrefab(BuildableObject* prefab);
    void SetBuildMode(BuildMode mode) { Mode = mode; }
    void Build();
    void SpawnBotWithLimit();
    // Leaves building: drops the preview and the selected template.
    void CancelBuild();
    void RotateLeft() { Rotate(45); }
    void RotateRight() { Rotate(-45); }

    BuildableObject* Prefab() const { return _buildingPrefab.Get(); }
    BuildableObject* Preview() const { return _previewBuilding.Get(); }
    eng::Quaternion PreviewRotation() const { return _previewRotation; }
    // The object built last (none before the first build).
    eng::GameObject* LastBuilt() const { return _lastBuilt.Get(); }

    // A fresh process's state (tests).
    static void ResetStatics();

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildPerformed(const eng::input::CallbackContext& context);
    eng::GameObject* PlaceCopy();
    // The shown ghost goes: hidden for its next showing when it can be kept, destroyed otherwise.
    void DropPreview();
    // The kept ghost of `prefab`, shown again as a fresh copy would stand, or null.
    BuildableObject* ReshowGhost(BuildableObject* prefab, eng::Transform* parent);
    void Rotate(float degrees);
    void EquipToolGun();

    eng::Ref<BuildableObject> _buildingPrefab;
    eng::Ref<BuildableObject> _previewBuilding;
    eng::Ref<BuildingPivot> _pivot;
    eng::Ref<BuildingBotsLimit> _botsLimit;
    eng::Ref<eng::GameObject> _lastBuilt;
    // Ghosts made so far, one per template, hidden while not shown: picking an item again (every
    // entry into build mode) shows its ghost instead of copying the template once more.
    struct KeptGhost {
        eng::Ref<BuildableObject> prefab, ghost;
    };
    std::vector<KeptGhost> _ghosts;
    bool _listening = false;
    static inline ::GameControls* _gameControls = nullptr;
};
