/*
 * Runs build mode from selection to placement. SetBuildingPrefab swaps the ghost under the cursor,
 * reusing a kept one or copying the template, then announces the selection and equips the tool
 * gun. The input action calls Build, which goes through PlaceCopy to copy the template, not the
 * ghost, so the placed object never carries preview settings. _buildingPrefab and _previewBuilding
 * change together, and Build does nothing unless both are there.
 */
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
    // Assigning an empty event drops the subscribers along with it.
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
    // Together with the flag reset in OnDisable this keeps one subscription per enabled stretch.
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
    // The old ghost goes first. Picking the same template again thus hides its kept ghost here and
    // ReshowGhost brings it back below. A null prefab ends after this clearing, without the
    // cleared event that CancelBuild raises.
    DropPreview();
    _buildingPrefab = prefab;
    if (!prefab) return;
    // A selection may come before OnStart has looked the cursor up.
    if (!_pivot) _pivot = GetComponent<BuildingPivot>();
    BuildingPivot* pivot = _pivot.Get();
    eng::Transform* parent = pivot ? &pivot->transform() : nullptr;
    BuildableObject* preview = ReshowGhost(prefab, parent);
    if (!preview) {
        // Parented to the cursor, the ghost follows it with no per-frame code here.
        eng::GameObject* copy = eng::World::Get().Instantiate(&prefab->gameObject(), parent);
        preview = copy ? copy->GetComponent<BuildableObject>() : nullptr;
        if (preview) {
            preview->SetToPreview(_previewMaterial);
            // Building answers true and is kept; BotAsBuilding inherits the base's false, so
            // DropPreview destroys its ghost and the next pick copies the template again.
            if (preview->ReshowablePreview()) _ghosts.push_back({prefab, preview});
        }
    }
    _previewBuilding = preview;
    // Raised after _previewBuilding is set, so a listener that asks for Preview() gets the new
    // ghost.
    OnBuildingSelected.Raise();
    EquipToolGun();
}

void BuildingCreator::DropPreview() {
    BuildableObject* old = _previewBuilding.Get();
    _previewBuilding = nullptr;
    if (!old) return;
    for (const KeptGhost& k : _ghosts)
        if (k.ghost.Get() == old) {
            // A kept ghost is hidden and stays in _ghosts; destroying it would leave ReshowGhost a
            // dead entry to clear out.
            old->gameObject().SetActive(false);
            return;
        }
    eng::World::Get().Destroy(&old->gameObject());
}

BuildableObject* BuildingCreator::ReshowGhost(BuildableObject* prefab, eng::Transform* parent) {
    // Ghosts whose template or self is gone, or that hang elsewhere than the cursor now, are
    // dropped: the template is copied afresh.
    BuildableObject* found = nullptr;
    for (size_t i = 0; i < _ghosts.size();) {
        BuildableObject* ghost = _ghosts[i].ghost.Get();
        BuildableObject* source = _ghosts[i].prefab.Get();
        const bool stale = !ghost || !source || ghost->transform().Parent() != parent;
        if (stale) {
            if (ghost) eng::World::Get().Destroy(&ghost->gameObject());
            // The last entry fills the gap and i stays put, so the moved entry is checked next:
            // with A stale, A B C becomes C B and C is looked at. The order of _ghosts carries no
            // meaning.
            _ghosts[i] = _ghosts.back();
            _ghosts.pop_back();
            continue;
        }
        // No early exit on a match, so the stale entries after it are dropped in the same pass.
        if (source == prefab) found = ghost;
        ++i;
    }
    if (!found) return nullptr;
    // Where a fresh copy under the cursor would stand: the template's own local pose.
    const eng::Transform& from = prefab->transform();
    eng::Transform& t = found->transform();
    t.SetLocalPosition(from.LocalPosition());
    t.SetLocalRotation(from.LocalRotation());
    t.SetLocalScale(from.LocalScale());
    // Undoes the hiding done by DropPreview, yet follows the template's own flag, as a fresh copy
    // would.
    found->gameObject().SetActive(prefab->gameObject().ActiveSelf());
    return found;
}

void BuildingCreator::EquipToolGun() {
    eng::GameObject* toolGun = _toolgunImplantPrefab.Get();
    UserControlThirdPerson* player = UserControlThirdPerson::Player.Get();
    WeaponController* slot = player ? player->GetComponent<WeaponController>() : nullptr;
    if (!toolGun || !slot) return;
    // The tool gun is known by its item id: the held weapon is one when the ids match.
    const AbstractItem* want = toolGun->GetComponent<AbstractItem>();
    const AbstractWeapon* held = slot->Weapon.Get();
    // Avoids replacing a tool gun already in hand each time an item is picked. An empty hand, or
    // an item component missing on the template, falls through to the swap.
    if (held && want && held->InventoryName == want->InventoryName) return;
    slot->CreateAndChangeWeapon(toolGun, false);
}

void BuildingCreator::CancelBuild() {
    DropPreview();
    _buildingPrefab = nullptr;
    // Raised last, when Prefab() and Preview() already give null. The mode, the rotation and the
    // kept ghosts are left as they are.
    OnBuildingCleared.Raise();
}

void BuildingCreator::Rotate(float degrees) {
    BuildableObject* preview = _previewBuilding.Get();
    if (!preview) return;
    // The yaw is brought into 0 to 360 before the step is added, so it does not build up over many
    // turns. From 0, RotateRight gives -45; the next call reads that as 315 and goes to 270. Pitch
    // and roll are written as 0, so a tilt in the starting rotation ends with the first turn.
    const float yaw = eng::Repeat(eng::EulerAngles(_previewRotation).y, 360.0f);
    _previewRotation = eng::Euler({0, yaw + degrees, 0});
    preview->transform().SetLocalRotation(_previewRotation);
}

// ---- building ----

eng::GameObject* BuildingCreator::PlaceCopy() {
    BuildableObject* prefab = _buildingPrefab.Get();
    BuildingPivot* pivot = _pivot.Get();
    if (!prefab) return nullptr;
    // The cursor's eased position is used, so the object lands where the ghost's parent is, even
    // while that still trails the aim point. Without a cursor the creator's own position serves.
    const eng::Vector3 at = pivot ? pivot->transform().Position() : transform().Position();
    eng::GameObject* copy = eng::World::Get().Instantiate(&prefab->gameObject(), at, _previewRotation);
    if (!copy) return nullptr;
    // Stored before OnBuild so that a listener calling LastBuilt() gets this object and not the
    // one before it.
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
        // With a maximum of 10, a count of 9 places directly and a count of 10 takes the other
        // branch. Without a limit component bots are placed directly.
        if (!limit || !limit->LimitReached()) PlaceCopy();
        else SpawnBotWithLimit();
    }
    AnalyticsSender::SendEvent(AnalyticsEventType::Build, "item", _buildingPrefab->gameObject().Name());
}

// Past the maximum the bot is placed all the same; the bot limiter retires the oldest.
void BuildingCreator::SpawnBotWithLimit() { PlaceCopy(); }
