#pragma once
// The engine animator of an animated object: drives its AnimationMixer on the game clock (once per
// frame in the animation step, or once per physics step when UpdateMode is AnimatePhysics), keeps
// the animator parameters (float, bool, trigger; they keep their values while it is disabled)
// and delivers root motion once per physics step. Disabling it stops the animation where it is.
//
// Root motion: OnRootMotion carries the world-space position delta and rotation delta gathered
// since the previous physics step (in AnimatePhysics mode, exactly that step's). Its listeners
// get it whatever ApplyRootMotion says; with no listener and ApplyRootMotion on, the animator
// moves its own transform (position += delta, rotation = delta × rotation).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Serde.h"

namespace eng {

class AnimationMixer;
class AnimatorController;
class AnimatorGraph;

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1 };
enum class AnimatorParameterType { Float = 0, Bool = 1, Trigger = 2, Int = 3 };

template <>
struct EnumNames<AnimatorUpdateMode> {
    static constexpr const char* kNames[] = {"Normal", "AnimatePhysics"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 2;
};

class Animator : public Component {
    ENG_COMPONENT(Animator, Component)
public:
    static void Describe(Schema<Animator>& s);

    // Settings
    bool ApplyRootMotion = false;
    AnimatorUpdateMode UpdateMode = AnimatorUpdateMode::Normal;
    float Speed = 1;  // scales the time of every state (not fades)
    // A state graph that picks the mixer's states from the parameters each update (optional).
    std::shared_ptr<AnimatorController> Controller;

    Animator();
    ~Animator() override;

    // Parameters: setting an unknown name adds it; reading one gives 0 / false.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    // True once per SetTrigger: reads and resets it.
    bool ConsumeTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // The running state graph of the Controller (made on first use; null without one).
    AnimatorGraph* Graph();
    // Raised by the graph: a state entered (layer, state name) and a named state event.
    Event<int, const std::string&> OnStateEnter;
    Event<const std::string&> OnGraphEvent;

    // Root motion, world space, once per physics step.
    Event<Vector3, Quaternion> OnRootMotion;
    Vector3 DeltaPosition() const { return _lastDeltaPosition; }
    Quaternion DeltaRotation() const { return _lastDeltaRotation; }
    // After each animation update (pose written, events raised).
    Event<> OnAnimated;
    // After each update, per layer whose ApplyAnimatorIK is on, with the layer index.
    Event<int> OnAnimatorIK;

    AnimationMixer* Mixer() const;
    float GetCurrentNormalizedTime(int layer = 0) const;

    // One animation update now (the module calls it; tests and benches may too).
    void UpdateAnimation(float dt);
    // Hands over the root motion gathered since the last delivery.
    void DeliverRootMotion();

    // The module's steps: every enabled animator, in the order they were enabled.
    static void FrameStepAll(float dt);
    static void PhysicsStepAll(float dt);
    static size_t EnabledCount();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimationMixer;
    friend class AnimatorGraph;
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float f = 0;
        bool b = false;
        int i = 0;
    };
    Parameter* Find(std::string_view name);
    const Parameter* Find(std::string_view name) const;
    Parameter& Ensure(std::string_view name, AnimatorParameterType type);

    std::vector<Parameter> _parameters;
    Ref<AnimationMixer> _mixer;
    std::unique_ptr<AnimatorGraph> _graph;
    Vector3 _pendingPosition{0, 0, 0};
    Quaternion _pendingRotation = QuatIdentity();
    Vector3 _lastDeltaPosition{0, 0, 0};
    Quaternion _lastDeltaRotation = QuatIdentity();
};

}  // namespace eng
