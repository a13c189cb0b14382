#pragma once
// The running state graph of one animator: each update, before the mixer evaluates, every layer
// takes at most one transition whose conditions hold (transitions from "Any" first, then the
// current state's, in file order), consuming the triggers it tested; then the blend and speed
// parameters are fed to the states. After the mixer evaluates, the named state events that the
// current states' normalized times passed are raised through the animator. A trigger no
// transition uses stays set until one does (or ResetTrigger). The mixer's states are made once,
// when the graph first meets its mixer; the default states start without a fade.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Animator;
class AnimatorController;
class AnimationMixer;
class AnimState;
struct ControllerCondition;
struct ControllerTransition;

class AnimatorGraph {
public:
    AnimatorGraph(Animator& animator, std::shared_ptr<const AnimatorController> controller);
    const AnimatorController& Controller() const { return *_controller; }

    int CurrentState(int layer = 0) const;  // index in the layer, -1 before the first update
    const std::string& CurrentStateName(int layer = 0) const;
    float NormalizedTime(int layer = 0) const;  // of the current state since it was entered
    // Goes to a state now, with a fade in seconds; false for an unknown name.
    bool CrossFade(std::string_view state, float fade, int layer = 0);
    AnimState* MixerState(int layer, int state) const;

    void BeforeEvaluate(AnimationMixer& mixer);
    void AfterEvaluate();

private:
    struct LayerRun {
        int current = -1;
        float lastTime = 0;  // normalized time at the last event check
        std::vector<AnimState*> states;
    };
    void Bind(AnimationMixer& mixer);
    void Enter(int layer, int state, float fade, float offset);
    bool Holds(const ControllerCondition& c) const;
    bool Ready(const ControllerTransition& t, const LayerRun& run) const;
    float Number(int parameter) const;
    int AnimatorIndex(int parameter) const { return _parameterMap[static_cast<size_t>(parameter)]; }

    Animator* _animator;
    std::shared_ptr<const AnimatorController> _controller;
    AnimationMixer* _mixer = nullptr;
    std::vector<int> _parameterMap;  // controller parameter -> animator parameter index
    std::vector<LayerRun> _layers;
};

}  // namespace eng
