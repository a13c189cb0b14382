#pragma once
// Fades an image in from transparent to the alpha it was made with, each time it is enabled.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class TweenOpacityOnEnable : public eng::Component {
    ENG_COMPONENT(TweenOpacityOnEnable, eng::Component)
public:
    static void Describe(eng::Schema<TweenOpacityOnEnable>& s);

    void TweenTo(float alpha);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    eng::Ref<eng::ui::Graphic> _image;
    float _targetOpacity = 1;
    float _duration = 0.5f;
    eng::Color _baseColor{1, 1, 1, 0};
};
