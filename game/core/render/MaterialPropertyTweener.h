#pragma once
// The float twin of MaterialColorTweener (a dissolve or hologram amount): switches renderers to a
// target material and eases one float property of it, OutSine forward and InSine back, in game
// time. Once switched it stays switched.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"

class MaterialPropertyTweener : public eng::Component {
    ENG_COMPONENT(MaterialPropertyTweener, eng::Component)
public:
    static void Describe(eng::Schema<MaterialPropertyTweener>& s);

    // Settings
    std::vector<eng::Ref<eng::Renderer>> _renderers;
    std::shared_ptr<eng::Material> _targetMaterial;
    float _defaultValue = 0;
    float _targetValue = 1;
    std::string _propertyName;
    float _forwardTime = 1;
    float _backwardTime = 1;

    // Run-time state
    std::shared_ptr<eng::Material> _defaultMaterial;
    bool _isMaterialSwitched = false;

    void SwitchMaterial();
    void Process();
    void UnprocessOp() { Unprocess(); }
    eng::Task Unprocess();

private:
    void TweenTo(eng::Renderer& r, float to, float time, eng::Ease ease);
};
