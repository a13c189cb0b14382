/*
 * Finds deletable objects around the aim point and deletes them in two passes: the first turns
 * collider hits into a list of distinct owners, the second calls Delete on each. The aim point is
 * read from the cursor's AimTarget, not from the eased cursor itself.
 */
#include "game/building/BuildingDeleter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Devices.h"
#include "engine/physics/Physics.h"
#include "game/building/BuildingPivot.h"
#include "game/building/IDeletable.h"

void BuildingDeleter::Describe(eng::Schema<BuildingDeleter>& s) {
    s.Op("DeleteOverlappedBuilding", &BuildingDeleter::DeleteOverlappedBuilding);
}

void BuildingDeleter::OnCreate() { _pivot = GetComponent<BuildingPivot>(); }

void BuildingDeleter::OnFrame() {
    if (_keyboard && eng::input::Keyboard()[eng::input::Key::E].pressedThisFrame) DeleteOverlappedBuilding();
}

void BuildingDeleter::DeleteOverlappedBuilding() {
    // Reset before the early return, so LastDeleted() does not repeat an older result when there
    // is no aim target.
    _lastDeleted = 0;
    BuildingPivot* pivot = _pivot.Get();
    BuildingAimTarget* aim = pivot ? pivot->AimTarget.Get() : nullptr;
    if (!aim) return;
    const int n = eng::Physics::OverlapSphere(aim->transform().Position(), kRadius, _hits.data(), kMaxColliders,
                                              eng::Physics::AllLayers);
    // A compound thing (a bot's limbs, a prop of several boxes) is found once per collider; it
    // must be deleted once.
    std::array<IDeletable*, kMaxColliders> done{};
    int count = 0;
    for (int i = 0; i < n; ++i) {
        eng::Collider* c = _hits[static_cast<size_t>(i)];
        if (!eng::IsAlive(c)) continue;
        IDeletable* d = c->gameObject().GetComponentInParent<IDeletable>(true);
        if (!d) continue;
        // Five hits, three on one bot, one on a prop and one on a floor with no IDeletable above
        // it, give a count of 2. The count cannot pass the number of hits, so done never
        // overflows.
        if (std::find(done.begin(), done.begin() + count, d) != done.begin() + count) continue;
        done[static_cast<size_t>(count++)] = d;
    }
    // Deleting waits until the hits have been read, since a Delete could remove colliders still to
    // be looked at.
    for (int i = 0; i < count; ++i) done[static_cast<size_t>(i)]->Delete();
    _lastDeleted = count;
}
