#pragma once
// Base of the puppet's behaviours (balance, the game's fall). One behaviour is active at a time;
// the puppet calls its hooks. A behaviour marked forceActive keeps the puppet in active mode.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

namespace eng {

class RagdollPuppet;
struct Muscle;
struct Collision;

// What a behaviour does on one of its moments: switch to another behaviour (by type name) and
// run the scene's calls.
struct PuppetEvent {
    std::string switchToBehaviour;
    SceneEvent calls;
    void Trigger(RagdollPuppet& puppet) const;
    bool Empty() const { return switchToBehaviour.empty() && calls.Empty(); }
};

template <>
struct Serde<PuppetEvent> {
    static void Read(const Json& j, PuppetEvent& m, LoadContext& ctx);
    static Json Write(const PuppetEvent& m, SaveContext& ctx);
    static void Copy(const PuppetEvent& s, PuppetEvent& d, CopyContext& ctx);
};

class PuppetBehaviour : public Component {
    ENG_COMPONENT(PuppetBehaviour, Component)
public:
    static void Describe(Schema<PuppetBehaviour>& s);

    // Settings
    Ref<RagdollPuppet> puppet;  // set by the puppet when it initiates its behaviours
    // Run-time state
    bool forceActive = false;

    bool IsActive() const { return _active; }
    // Makes this the puppet's active behaviour.
    void Activate();

protected:
    friend class RagdollPuppet;
    virtual void OnInitiate() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    // The puppet went back to active mode while this behaviour is active.
    virtual void OnReactivate() {}
    // Each physics step, before the muscles are driven.
    virtual void OnBehaviourPhysicsStep(float) {}
    // After each frame's animation, before the puppet reads the pose.
    virtual void OnBehaviourAfterFrame(float) {}
    virtual void OnResurrection() {}
    virtual void OnMuscleReconnected(Muscle&) {}
    virtual void OnMuscleCollision(int /*muscle*/, const Collision&) {}
    // Whether OnMuscleCollision can do anything now; while not, the muscles hear no contacts.
    virtual bool WantsMuscleCollisions() const { return true; }

private:
    bool _active = false;
};

}  // namespace eng
