#pragma once
// Switches a set of renderers to a target material and eases a colour property of it toward the
// target colour (a highlight, a hologram look); Unprocess eases back and then puts the recorded
// material back. Once switched it stays switched: a later Process first eases the current
// material too.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"

class MaterialColorTweener : public eng::Component {
    ENG_COMPONENT(MaterialColorTweener, eng::Component)
public:
    static void Describe(eng::Schema<MaterialColorTweener>& s);

    // Settings
    std::vector<eng::Ref<eng::Renderer>> _renderers;
    std::shared_ptr<eng::Material> _targetMaterial;
    eng::Color _defaultValue{0, 0, 0, 1};
    eng::Color _targetValue{1, 1, 1, 1};
    std::string _propertyName;
    float _forwardTime = 1;
    float _backwardTime = 1;
    bool _isUnscaled = false;
    eng::Ease _forwardEase = eng::Ease::OutSine;

    // Run-time state
    std::shared_ptr<eng::Material> _defaultMaterial;
    bool _isMaterialSwitched = false;

    void SwitchMaterial();
    void Process();
    void UnprocessOp() { Unprocess(); }
    eng::Task Unprocess();

private:
    void TweenTo(eng::Renderer& r, const eng::Color& to, float time, eng::Ease ease);
};
