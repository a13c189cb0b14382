#include "game/building/BuildingCreator.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/arsenal/AbstractItem.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/audio/AudioPlayer.h"
#include "game/core/input/GameControls.h"
#include "game/building/BuildingBotsLimit.h"
#include "game/building/BuildingPivot.h"
#include "game/player/UserControlThirdPerson.h"
#include "game/player/WeaponController.h"

eng::Event<eng::Transform*> BuildingCreator::OnBuild;

void BuildingCreator::ResetStatics() {
    BuildingCreator::OnBuild = {};
    _gameControls = nullptr;
}

void BuildingCreator::Describe(eng::Schema<BuildingCreator>& s) {
    s.Field("_previewMaterial", &BuildingCreator::_previewMaterial, "painted on the ghost preview")
        .Field("_previewRotation", &BuildingCreator::_previewRotation, "the rotation built objects get")
        .Field("_toolgunImplantPrefab", &BuildingCreator::_toolgunImplantPrefab, "the tool gun handed over when building starts")
        .Field("Mode", &BuildingCreator::Mode, "props or bots")
        .Op("Build", &BuildingCreator::Build)
        .Op("SpawnBotWithLimit", &BuildingCreator::SpawnBotWithLimit)
        .Op("CancelBuild", &BuildingCreator::CancelBuild)
        .Op("RotateLeft", &BuildingCreator::RotateLeft)
        .Op("RotateRight", &BuildingCreator::RotateRight);
}

// ---- lifecycle ----

void BuildingCreator::OnEnable() {
    if (_listening) return;
    _gameControls = &InputProvider::GameControls();
    _gameControls->Player().Build()->performed.Add(this, &BuildingCreator::BuildPerformed);
    _listening = true;
}

void BuildingCreator::OnStart() {
    _pivot = GetComponent<BuildingPivot>();
    _botsLimit = GetComponent<BuildingBotsLimit>();
}

void BuildingCreator::OnDisable() {
    if (!_listening) return;
    _listening = false;
    // The shared map may be gone already when the world is torn down after it.
    if (_gameControls && _gameControls == InputProvider::Current())
        _gameControls->Player().Build()->performed.Remove(this, &BuildingCreator::BuildPerformed);
}

void BuildingCreator::BuildPerformed(const eng::input::CallbackContext&) { Build(); }

// ---- selecting ----

void BuildingCreator::SetBuildingPrefab(BuildableObject* prefab) {
    if (BuildableObject* old = _previewBuilding.Get()) eng::World::Get().Destroy(&old->gameObject());
    _previewBuilding = nullptr;
    _buildingPrefab = prefab;
    if (!prefab) return;
    if (!_pivot) _pivot = GetComponent<BuildingPivot>();
    BuildingPivot* pivot = _pivot.Get();
    eng::GameObject* copy = eng::World::Get().Instantiate(&prefab->gameObject(), pivot ? &pivot->transform() : nullptr);
    if (copy) {
        if (BuildableObject* preview = copy->GetComponent<BuildableObject>()) {
            _previewBuilding = preview;
            preview->SetToPreview(_previewMaterial);
        }
    }
    OnBuildingSelected.Raise();
    EquipToolGun();
}

void BuildingCreator::EquipToolGun() {
    eng::GameObject* toolGun = _toolgunImplantPrefab.Get();
    UserControlThirdPerson* player = UserControlThirdPerson::Player.Get();
    WeaponController* slot = player ? player->GetComponent<WeaponController>() : nullptr;
    if (!toolGun || !slot) return;
    // The tool gun is known by its item id: the held weapon is one when the ids match.
    const AbstractItem* want = toolGun->GetComponent<AbstractItem>();
    const AbstractWeapon* held = slot->Weapon.Get();
    if (held && want && held->InventoryName == want->InventoryName) return;
    slot->CreateAndChangeWeapon(toolGun, false);
}

void BuildingCreator::CancelBuild() {
    if (BuildableObject* old = _previewBuilding.Get()) eng::World::Get().Destroy(&old->gameObject());
    _previewBuilding = nullptr;
    _buildingPrefab = nullptr;
    OnBuildingCleared.Raise();
}

void BuildingCreator::Rotate(float degrees) {
    BuildableObject* preview = _previewBuilding.Get();
    if (!preview) return;
    const float yaw = eng::Repeat(eng::EulerAngles(_previewRotation).y, 360.0f);
    _previewRotation = eng::Euler({0, yaw + degrees, 0});
    preview->transform().SetLocalRotation(_previewRotation);
}

// ---- building ----

eng::GameObject* BuildingCreator::PlaceCopy() {
    BuildableObject* prefab = _buildingPrefab.Get();
    BuildingPivot* pivot = _pivot.Get();
    if (!prefab) return nullptr;
    const eng::Vector3 at = pivot ? pivot->transform().Position() : transform().Position();
    eng::GameObject* copy = eng::World::Get().Instantiate(&prefab->gameObject(), at, _previewRotation);
    if (!copy) return nullptr;
    _lastBuilt = copy;
    OnBuild.Raise(&copy->transform());
    return copy;
}

void BuildingCreator::Build() {
    if (!_previewBuilding || !_buildingPrefab) return;
    if (AudioPlayer* audio = AudioPlayer::instance.Get()) audio->Props.PlayCreateProp();
    if (Mode == BuildMode::PROPS) {
        eng::GameObject* copy = PlaceCopy();
        if (copy && GlobalFreezer::IsFreezed) {
            if (eng::Rigidbody* body = copy->GetComponentInChildren<eng::Rigidbody>()) {
                GlobalFreezer::AddRigidbody(body);
                body->SetKinematic(true);
            }
        }
    } else {
        BuildingBotsLimit* limit = _botsLimit.Get();
        if (!limit || !limit->LimitReached()) PlaceCopy();
        else SpawnBotWithLimit();
    }
    AnalyticsSender::SendEvent(AnalyticsEventType::Build, "item", _buildingPrefab->gameObject().Name());
}

// Past the maximum the bot is placed all the same; the bot limiter retires the oldest.
void BuildingCreator::SpawnBotWithLimit() { PlaceCopy(); }
