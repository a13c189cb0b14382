/*
 * Runs an endless coroutine, Drop, that waits, picks a preset, spawns a box high above a deploy
 * point and lets it fall along a drawn ray. The chain goes on in one of two ways: opening the box
 * calls BoxOpened, which restarts Drop through SpawnNext, or the box vanishes unopened and the
 * loop comes round by itself. _drop holds the running chain, so that a restart replaces it, and
 * _boxInstance links the current box to both paths.
 */
#include "game/progression/DeployingLootBox.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "game/arsenal/AbstractItem.h"
#include "game/progression/ItemsUnlocker.h"
#include "game/progression/LootBox.h"

void DeployingLootBox::Describe(eng::Schema<DeployingLootBox>& s) {
    s.Field("_lootBox", &DeployingLootBox::_lootBox, "the loot-box template")
        .Field("_lootList", &DeployingLootBox::_lootList, "what a dropped box may offer")
        .Field("_deployPoints", &DeployingLootBox::_deployPoints, "where boxes land")
        .Field("_delpoyInterval", &DeployingLootBox::_delpoyInterval, "seconds before a drop: [least, most]")
        .Field("_spawnRay", &DeployingLootBox::_spawnRay, "the ray drawn from the sky to the landing point")
        .Field("_deployPlayer", &DeployingLootBox::_deployPlayer, "feedback played on landing")
        .Field("Length", &DeployingLootBox::Length, "ray tiling: _MainTex x, y, _Noise x, y")
        .Op("SpawnNext", &DeployingLootBox::SpawnNext);
}

void DeployingLootBox::OnStart() {
    _drop = StartRoutine(Drop());
    if (eng::LineRenderer* ray = _spawnRay.Get()) {
        if (eng::Material* m = ray->GetMaterial()) {
            // One Vector4 carries two tilings: x and y for _MainTex, z and w for _Noise. They are
            // applied once, so a later change to Length has no effect on the ray.
            m->SetTextureScale("_MainTex", {Length.x, Length.y});
            m->SetTextureScale("_Noise", {Length.z, Length.w});
        }
    }
}

void DeployingLootBox::SpawnNext() {
    // Without the stop, the old chain would keep running beside the new one and two boxes could be
    // out at once.
    if (_drop) StopRoutine(_drop);
    _drop = StartRoutine(Drop());
}

// Unlocks are checked at each call, so an item won since the last drop is no longer offered.
// Presets without a weapon template, or whose template has no AbstractItem, are left out. The
// result points into _lootList and is valid only while that list is unchanged.
const LootPreset* DeployingLootBox::ChoosePreset() const {
    std::vector<const LootPreset*> open;
    for (const LootPreset& p : _lootList) {
        const eng::GameObject* t = p.Weapon.Get();
        const AbstractItem* item = t ? t->GetComponent<AbstractItem>() : nullptr;
        if (item && !ItemsUnlocker::CheckItemUnlockedS(item->InventoryName)) open.push_back(&p);
    }
    if (open.empty()) return nullptr;
    return open[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(open.size())))];
}

// Only a box's first opening plans the next drop: a box on a cooldown opens again and again.
void DeployingLootBox::BoxOpened() {
    // The handler is removed here because SpawnNext stops Drop while it is suspended, so the
    // removal at the end of its loop is not reached.
    if (LootBox* box = _boxInstance.Get()) box->OnOpen.Remove(this, &DeployingLootBox::BoxOpened);
    SpawnNext();
}

eng::Routine DeployingLootBox::Drop() {
    for (;;) {
        // A uniform wait between the two ends, drawn only once the shorter end has passed: a
        // deployer added to a scene leaves everything else's random draws of that time as they were.
        const float least = std::min(_delpoyInterval.x, _delpoyInterval.y);
        // With the default {60, 120} this waits 60 s and then a random 0 to 60 s more. Taking the
        // min and max lets the two ends be given in either order.
        co_await eng::WaitSeconds{least};
        co_await eng::WaitSeconds{eng::Random::Range(0.0f, std::max(_delpoyInterval.x, _delpoyInterval.y) - least)};
        const LootPreset* preset = ChoosePreset();
        if (!preset || !_lootBox || _deployPoints.empty()) continue;  // nothing to offer yet: wait again
        eng::Transform* point = _deployPoints[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(_deployPoints.size())))].Get();
        if (!point) continue;
        eng::GameObject* go = eng::World::Get().Instantiate(_lootBox.Get());
        LootBox* box = go ? go->GetComponent<LootBox>() : nullptr;
        if (!box) {
            eng::Log::Warning("DeployingLootBox on '{}': the loot-box template has no LootBox", gameObject().Name());
            if (go) eng::Destroy(go);
            continue;
        }
        // The item, the handler and the start position are all set before SetActive, so a template
        // kept inactive wakes up fully prepared.
        box->Setup(preset->Weapon.Get(), preset->Preview.Get(), preset->Count);
        box->OnOpen.Add(this, &DeployingLootBox::BoxOpened);
        _boxInstance = box;

        _downPoint = point->Position();
        _upPoint = _downPoint + eng::Vector3{0, kDropHeight, 0};
        if (eng::LineRenderer* ray = _spawnRay.Get()) {
            // The end points are world positions, so moving the ray's own transform below does not
            // shift the line.
            ray->useWorldSpace = true;
            ray->SetPositionCount(2);
            ray->SetPosition(0, _upPoint);
            ray->SetPosition(1, _downPoint);
            ray->transform().SetPosition(_upPoint);
            ray->gameObject().SetActive(true);
        }
        go->transform().SetPositionAndRotation(_upPoint, point->Rotation());
        go->SetActive(true);
        eng::Tween fall = eng::Tweens::Move(&go->transform(), _downPoint, kFallTime).SetEase(eng::Ease::InSine);
        co_await fall;
        // The box may have been removed during the fall, in which case no landing is played,
        // though the ray is still hidden.
        if (_boxInstance)
            if (eng::FeedbackPlayer* p = _deployPlayer.Get()) p->Play(_downPoint);
        if (eng::LineRenderer* ray = _spawnRay.Get()) ray->gameObject().SetActive(false);
        // Opening restarts this chain; a box that goes unopened (hidden, or removed by another
        // source of its item, even mid-fall) lets the loop plan the next drop.
        co_await eng::WaitUntil([this] {
            LootBox* b = _boxInstance.Get();
            return !b || !b->gameObject().ActiveInHierarchy();
        });
        // A box that was only hidden still exists. If its handler stayed, opening it later would
        // restart the chain in the middle of another drop.
        if (LootBox* b = _boxInstance.Get()) b->OnOpen.Remove(this, &DeployingLootBox::BoxOpened);
    }
}
