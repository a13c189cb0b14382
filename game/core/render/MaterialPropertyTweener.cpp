/*
 * Drives one float of the material in each renderer's first slot. Process stores the first
 * renderer's shared material, assigns the target material and eases the float to _targetValue;
 * Unprocess eases it to _defaultValue and, after a wait of the same length, assigns the stored
 * material to all the renderers. The two share _defaultMaterial, so Process comes first. TweenTo
 * binds to the material found when it is called, which is why it is called on both sides of the
 * swap.
 */
#include "game/core/render/MaterialPropertyTweener.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

void MaterialPropertyTweener::Describe(eng::Schema<MaterialPropertyTweener>& s) {
    s.Field("_renderers", &MaterialPropertyTweener::_renderers, "the renderers that switch")
        .Field("_targetMaterial", &MaterialPropertyTweener::_targetMaterial, "the material they switch to")
        .Field("_defaultValue", &MaterialPropertyTweener::_defaultValue, "the value eased back to")
        .Field("_targetValue", &MaterialPropertyTweener::_targetValue, "the value eased to")
        .Field("_propertyName", &MaterialPropertyTweener::_propertyName, "the float property, e.g. _Dissolve")
        .Field("_forwardTime", &MaterialPropertyTweener::_forwardTime, "seconds of the ease to the target")
        .Field("_backwardTime", &MaterialPropertyTweener::_backwardTime, "seconds of the ease back")
        .Op("SwitchMaterial", &MaterialPropertyTweener::SwitchMaterial)
        .Op("Process", &MaterialPropertyTweener::Process)
        .Op("Unprocess", &MaterialPropertyTweener::UnprocessOp);
}

// Eases the renderer's current material itself, so a material swapped in meanwhile is left alone.
void MaterialPropertyTweener::TweenTo(eng::Renderer& r, float to, float time, eng::Ease ease) {
    const auto& mats = r.GetMaterials();
    // No first material means nothing to read a start value from, so no ease is started.
    if (mats.empty() || !mats[0]) return;
    std::shared_ptr<eng::Material> m = mats[0];
    // The start value is read from the material: with 0.4 there and a target of 1, the ease covers
    // 0.4 to 1. Material and property name are captured by value, so the running ease depends
    // neither on the renderer's later materials nor on this component's fields.
    eng::Tweens::Float(&r, m->GetFloat(_propertyName), to, time,
                       [m, name = _propertyName](float v) { m->SetFloat(name, v); })
        .SetEase(ease);
}

// The immediate form: the float keeps the value the target material has, and _defaultMaterial is
// not touched.
void MaterialPropertyTweener::SwitchMaterial() {
    if (!_targetMaterial) {
        eng::Log::Warning("{}: {} has no target material", gameObject().Name(), "MaterialPropertyTweener");
        return;
    }
    for (auto& ref : _renderers)
        if (eng::Renderer* r = ref.Get()) r->SetSharedMaterial(_targetMaterial);
    _isMaterialSwitched = true;
}

void MaterialPropertyTweener::Process() {
    if (!_targetMaterial) {
        eng::Log::Warning("{}: {} has no target material", gameObject().Name(), "MaterialPropertyTweener");
        return;
    }
    // Read before the loop, because the loop replaces this very material. With an empty list or a
    // lost first renderer the earlier record stays.
    if (!_renderers.empty())
        if (eng::Renderer* first = _renderers[0].Get()) _defaultMaterial = first->SharedMaterial();
    for (auto& ref : _renderers) {
        eng::Renderer* r = ref.Get();
        if (!r) continue;
        // Eases the material about to be replaced, so this call cannot move below the swap.
        if (_isMaterialSwitched) TweenTo(*r, _targetValue, _forwardTime, eng::Ease::OutSine);
        r->SetSharedMaterial(_targetMaterial);
        TweenTo(*r, _targetValue, _forwardTime, eng::Ease::OutSine);
    }
    _isMaterialSwitched = true;
}

eng::Task MaterialPropertyTweener::Unprocess() {
    for (auto& ref : _renderers)
        if (eng::Renderer* r = ref.Get()) TweenTo(*r, _defaultValue, _backwardTime, eng::Ease::InSine);
    // Seconds become whole milliseconds, the fraction cut off: 1.5 gives 1500. The materials are
    // put back only after this, so the ease back can be seen.
    co_await eng::Tasks::Delay(static_cast<int>(_backwardTime * 1000), eng::DelayKind::GameTime,
                               eng::TaskPhase::Update, DestroyToken());
    // Each reference is checked anew, as renderers can disappear while the task waits.
    for (auto& ref : _renderers)
        if (eng::Renderer* r = ref.Get()) r->SetSharedMaterial(_defaultMaterial);
}
