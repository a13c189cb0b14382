#pragma once
// An animator state graph as a data file (assets/animators/*.json): parameters with defaults,
// and layers of states (a clip, or a blend setup fed by float parameters) joined by transitions
// on parameter conditions, with fades, exit times and named events at normalized times.
//   {"type": "AnimatorController",
//    "Parameters": [{"Name": "Movement", "Type": "Float", "Default": 0}, {"Name": "Jump", "Type": "Trigger"}],
//    "Layers": [{"Name": "Base", "DefaultState": "Move",
//      "States": [{"Name": "Move", "Motion": {"asset": "..."}, "BlendParameter": "Movement"},
//                 {"Name": "Jump", "Clip": {"asset": "clips/Jump.json"}, "Events": [{"Name": "Land", "Time": 0.8}]}],
//      "Transitions": [{"From": "Any", "To": "Jump", "Conditions": [{"Parameter": "Jump", "Mode": "If"}],
//                       "Duration": 0.1},
//                      {"From": "Jump", "To": "Move", "HasExitTime": true, "ExitTime": 0.9, "Duration": 0.2}]}]}
// Condition modes: If / IfNot (bool, trigger), Greater / Less (float, int), Equals / NotEqual (int).
// The file is checked whole at load: unknown keys, states and parameters fail it by name.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Transitions.h"
#include "engine/core/Asset.h"

namespace eng {

enum class ConditionMode : unsigned char { If, IfNot, Greater, Less, Equals, NotEqual };

struct ControllerParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float Default = 0;  // bools: non-zero is true
};

struct ControllerCondition {
    std::string Parameter;
    ConditionMode Mode = ConditionMode::If;
    float Threshold = 0;
    int parameter = -1;  // index into the controller's parameters, set at load
};

struct ControllerTransition {
    std::string From;  // a state name, or "Any"
    std::string To;
    std::vector<ControllerCondition> Conditions;
    float Duration = 0.25f;  // fade seconds
    bool HasExitTime = false;
    float ExitTime = 1;  // normalized time of the source state
    float Offset = 0;    // normalized start time in the target state
    bool CanTransitionToSelf = false;  // for "Any"
    int from = -1;  // state index, -1 for Any; set at load
    int to = -1;
};

struct ControllerEvent {
    std::string Name;
    float Time = 0;  // normalized, each cycle of a looping state
};

struct ControllerState {
    std::string Name;
    std::shared_ptr<AnimationClip> Clip;
    std::shared_ptr<PlaySetup> Motion;  // a clip or blend setup
    std::string BlendParameter;         // float fed to a linear blend, or x of a 2D blend
    std::string BlendParameterY;        // y of a 2D blend
    float Speed = 1;
    std::string SpeedParameter;  // float multiplying Speed
    std::vector<ControllerEvent> Events;
    int blendX = -1, blendY = -1, speedParameter = -1;  // parameter indexes, set at load
};

struct ControllerLayer {
    std::string Name;
    float Weight = 1;
    std::shared_ptr<BodyMask> Mask;
    std::string DefaultState;
    std::vector<ControllerState> States;
    std::vector<ControllerTransition> Transitions;
    int defaultState = 0;
};

class AnimatorController : public Asset {
    ENG_ASSET(AnimatorController, Asset)
public:
    static void Describe(Schema<AnimatorController>& s);
    std::vector<ControllerParameter> Parameters;
    std::vector<ControllerLayer> Layers;

    void AfterLoad() override;
    int ParameterIndex(std::string_view name) const;
    int StateIndex(int layer, std::string_view name) const;
};

template <>
struct Serde<ControllerParameter> {
    static void Read(const Json& j, ControllerParameter& m, LoadContext& ctx);
    static Json Write(const ControllerParameter& m, SaveContext& ctx);
    static void Copy(const ControllerParameter& s, ControllerParameter& d, CopyContext&) { d = s; }
};
template <>
struct Serde<ControllerLayer> {
    static void Read(const Json& j, ControllerLayer& m, LoadContext& ctx);
    static Json Write(const ControllerLayer& m, SaveContext& ctx);
    static void Copy(const ControllerLayer& s, ControllerLayer& d, CopyContext&) { d = s; }
};

}  // namespace eng
