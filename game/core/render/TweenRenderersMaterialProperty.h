#pragma once
// Eases one float property of every material of a set of renderers (by default a dissolve to gone).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

class TweenRenderersMaterialProperty : public eng::Component {
    ENG_COMPONENT(TweenRenderersMaterialProperty, eng::Component)
public:
    static void Describe(eng::Schema<TweenRenderersMaterialProperty>& s);

    // Settings
    std::vector<eng::Ref<eng::Renderer>> _renderers;
    std::string _propertyName = "_Dissolve";
    float _toValue = 1;
    float _duration = 1;

    void Play();
};
