#pragma once
// Shrinks while a pointer holds it down and grows back on release.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class ScaleOnPress : public eng::Component, public eng::ui::IPointerDownHandler, public eng::ui::IPointerUpHandler {
    ENG_COMPONENT(ScaleOnPress, eng::Component)
public:
    static void Describe(eng::Schema<ScaleOnPress>& s);

    void OnPointerDown(eng::ui::PointerEventData& e) override;
    void OnPointerUp(eng::ui::PointerEventData& e) override;

protected:
    void OnCreate() override;

private:
    float _maxScale = 1;
    float _minScale = 0.9f;
    eng::Ref<eng::Transform> _transform;
};
