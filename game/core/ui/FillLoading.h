#pragma once
// Fills an image to full over its time, starting 0.3 s after the start (a loading bar).
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class FillLoading : public eng::Component {
    ENG_COMPONENT(FillLoading, eng::Component)
public:
    static void Describe(eng::Schema<FillLoading>& s);

protected:
    void OnStart() override;

private:
    eng::Ref<eng::ui::Image> _image;
    float _time = 1;
};
