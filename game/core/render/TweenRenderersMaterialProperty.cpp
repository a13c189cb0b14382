/*
 * Play starts one float tween per material of the listed renderers, each from that material's
 * current value, so materials that begin at different values arrive at _toValue together.
 */
#include "game/core/render/TweenRenderersMaterialProperty.h"

#include <memory>

#include "engine/tween/Tweens.h"

void TweenRenderersMaterialProperty::Describe(eng::Schema<TweenRenderersMaterialProperty>& s) {
    s.Field("_renderers", &TweenRenderersMaterialProperty::_renderers, "the renderers whose materials ease")
        .Field("_propertyName", &TweenRenderersMaterialProperty::_propertyName, "the float property")
        .Field("_toValue", &TweenRenderersMaterialProperty::_toValue, "the value eased to")
        .Field("_duration", &TweenRenderersMaterialProperty::_duration, "seconds of the ease")
        .Op("Play", &TweenRenderersMaterialProperty::Play);
}

void TweenRenderersMaterialProperty::Play() {
    for (auto& ref : _renderers) {
        eng::Renderer* r = ref.Get();
        if (!r) continue;
        for (const std::shared_ptr<eng::Material>& m : r->GetMaterials()) {
            if (!m) continue;
            // The setter holds its own shared pointer to the material and its own copy of the
            // name, because it runs long after this loop has ended. A material at 0.4 goes from
            // 0.4 to 1 with the default settings.
            eng::Tweens::Float(r, m->GetFloat(_propertyName), _toValue, _duration,
                               [m, name = _propertyName](float v) { m->SetFloat(name, v); })
                .SetEase(eng::Ease::OutSine);
        }
    }
}
