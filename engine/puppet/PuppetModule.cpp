/*
 * Keeps one list of the enabled puppets and walks it for the physics, frame and restore passes
 * that Install hooks into the loop. Callbacks run in a pass may enable or disable puppets, so
 * removal during a pass only blanks the slot, and the list is compacted once the outermost pass
 * ends.
 */
#include "engine/puppet/PuppetModule.h"

#include <algorithm>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/ik/GroundQuery.h"
#include "engine/ik/IkModule.h"
#include "engine/physics/Physics.h"
#include "engine/puppet/BalanceBehaviour.h"
#include "engine/puppet/PuppetLab.h"
#include "engine/puppet/RagdollPuppet.h"
#include "engine/puppet/PuppetMuscle.h"

namespace eng {

namespace {
std::vector<RagdollPuppet*>& Puppets() {
    static std::vector<RagdollPuppet*> list;
    return list;
}
int g_iterating = 0;
bool g_holes = false;

template <class F>
void ForEachPuppet(F&& f) {
    auto& list = Puppets();
    ++g_iterating;
    // The count is taken up front, so a puppet registered during the pass waits for the next one.
    // Slots are read by index because push_back may move the storage.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
        if (RagdollPuppet* p = list[i]) f(*p);
    if (--g_iterating == 0 && g_holes) {
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        g_holes = false;
    }
}
}  // namespace

namespace puppet_detail {
void Register(RagdollPuppet* p) { Puppets().push_back(p); }
void Unregister(RagdollPuppet* p) {
    auto& list = Puppets();
    auto it = std::find(list.begin(), list.end(), p);
    if (it == list.end()) return;
    // Erasing here would shift later puppets under a running loop. If the second of three goes
    // mid-pass, its slot turns null, index 2 still reaches the third, and the list drops to two
    // afterwards.
    if (g_iterating > 0) {
        *it = nullptr;
        g_holes = true;
    } else {
        list.erase(it);
    }
}
}  // namespace puppet_detail

void PuppetModule::RunPhysicsStep(float dt) {
    ForEachPuppet([dt](RagdollPuppet& p) { p.PhysicsStep(dt); });
}
void PuppetModule::RunFrameStep(float dt) {
    ForEachPuppet([dt](RagdollPuppet& p) { p.FrameStep(dt); });
}
void PuppetModule::RunRestore() {
    ForEachPuppet([](RagdollPuppet& p) { p.RestoreAnimatedPose(); });
}

void PuppetModule::Install(Engine&) {
    RegisterPuppetComponents();
    FrameLoop::InsertStep(phase::FixedUpdate, {"PuppetMuscles", [] { RunPhysicsStep(Time::FixedDeltaTime()); }},
                          "PhysicsAnimation");
    // The pose write has to follow the last step that moves bones, which is the animation step
    // when no IK step is installed.
    const bool hasIk = FrameLoop::Default().FindStep(phase::PreLateUpdate, kIkStep) != nullptr;
    FrameLoop::InsertStep(phase::PreLateUpdate, {"PuppetWrite", [] { RunFrameStep(Time::DeltaTime()); }},
                          hasIk ? kIkStep : "Animation");
    // Right after drawing, so every script of the next frame sees the animated pose.
    FrameLoop::InsertStep(phase::PostLateUpdate, {"PuppetRestore", [] { RunRestore(); }}, "Render");
    SetDefaultGroundQuery([](const Vector3& origin, const Vector3& dir, float length, int mask, GroundHit& hit) {
        RaycastHit h;
        if (!Physics::Raycast(origin, dir, h, length, mask, QueryTriggerInteraction::Ignore)) return false;
        hit.point = h.point;
        hit.normal = h.normal;
        return true;
    });
}

// Takes back the query set in Install, so the grounders no longer cast rays through Physics from
// here on.
void PuppetModule::BeforeWorldTeardown() { SetDefaultGroundQuery(nullptr); }

void RegisterPuppetComponents() {
    RegisterIkComponents();
    TypeOf<RagdollPuppet>();
    TypeOf<PuppetMuscle>();
    TypeOf<PuppetBehaviour>();
    TypeOf<BalanceBehaviour>();
    RegisterPuppetLabComponents();
}

}  // namespace eng
