/*
 * Process records the first renderer's shared material, swaps in the target material and starts a
 * colour ease on each renderer. Unprocess runs the ease the other way, waits for it and then hands
 * the recorded material out. Both go through TweenTo, which works on whatever material the
 * renderer holds at that moment, so the order of swap and ease decides which material changes.
 * Process has to run before Unprocess, since nothing else fills _defaultMaterial.
 */
#include "game/core/render/MaterialColorTweener.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

void MaterialColorTweener::Describe(eng::Schema<MaterialColorTweener>& s) {
    s.Field("_renderers", &MaterialColorTweener::_renderers, "the renderers that switch")
        .Field("_targetMaterial", &MaterialColorTweener::_targetMaterial, "the material they switch to")
        .Field("_defaultValue", &MaterialColorTweener::_defaultValue, "the colour eased back to")
        .Field("_targetValue", &MaterialColorTweener::_targetValue, "the colour eased to")
        .Field("_propertyName", &MaterialColorTweener::_propertyName, "the colour property, e.g. _BaseColor")
        .Field("_forwardTime", &MaterialColorTweener::_forwardTime, "seconds of the ease to the target")
        .Field("_backwardTime", &MaterialColorTweener::_backwardTime, "seconds of the ease back")
        .Field("_isUnscaled", &MaterialColorTweener::_isUnscaled, "the eases run in real time")
        .Field("_forwardEase", &MaterialColorTweener::_forwardEase, "the ease to the target")
        .Op("SwitchMaterial", &MaterialColorTweener::SwitchMaterial)
        .Op("Process", &MaterialColorTweener::Process)
        .Op("Unprocess", &MaterialColorTweener::UnprocessOp);
}

// Eases the renderer's current material itself, so a material swapped in meanwhile is left alone.
void MaterialColorTweener::TweenTo(eng::Renderer& r, const eng::Color& to, float time, eng::Ease ease) {
    const auto& mats = r.GetMaterials();
    // Only the first material slot is eased; a renderer without one is skipped.
    if (mats.empty() || !mats[0]) return;
    std::shared_ptr<eng::Material> m = mats[0];
    // The ease starts from the colour the material has now, not from _defaultValue, so it begins
    // without a jump. The setter holds its own shared pointer and a copy of the property name, so
    // it stays valid when the renderer gets another material or the setting changes.
    eng::Tweens::ColorValue(&r, m->GetColor(_propertyName), to, time,
                            [m, name = _propertyName](const eng::Color& c) { m->SetColor(name, c); })
        .SetEase(ease)
        .SetUpdate(_isUnscaled ? eng::TweenTime::Real : eng::TweenTime::Game);
}

// Swaps at once, with no ease and without recording the old material. The flag it sets makes a
// later Process ease the material in place before swapping.
void MaterialColorTweener::SwitchMaterial() {
    if (!_targetMaterial) {
        eng::Log::Warning("{}: {} has no target material", gameObject().Name(), "MaterialColorTweener");
        return;
    }
    for (auto& ref : _renderers)
        if (eng::Renderer* r = ref.Get()) r->SetSharedMaterial(_targetMaterial);
    _isMaterialSwitched = true;
}

void MaterialColorTweener::Process() {
    if (!_targetMaterial) {
        eng::Log::Warning("{}: {} has no target material", gameObject().Name(), "MaterialColorTweener");
        return;
    }
    if (!_renderers.empty())
        if (eng::Renderer* first = _renderers[0].Get()) _defaultMaterial = first->SharedMaterial();
    for (auto& ref : _renderers) {
        eng::Renderer* r = ref.Get();
        if (!r) continue;
        // Has to come before the swap: TweenTo picks the material up from the renderer, and after
        // the next line it would find the new one.
        if (_isMaterialSwitched) TweenTo(*r, _targetValue, _forwardTime, _forwardEase);
        r->SetSharedMaterial(_targetMaterial);
        // Fetches the materials again, so this ease acts on the target material just assigned.
        TweenTo(*r, _targetValue, _forwardTime, _forwardEase);
    }
    _isMaterialSwitched = true;
}

eng::Task MaterialColorTweener::Unprocess() {
    for (auto& ref : _renderers)
        if (eng::Renderer* r = ref.Get()) TweenTo(*r, _defaultValue, _backwardTime, eng::Ease::InSine);
    // The wait keeps the target material in place while its colour eases back; restoring it at
    // once would hide the ease. Delay takes whole milliseconds: a _backwardTime of 0.25 gives 250.
    co_await eng::Tasks::Delay(static_cast<int>(_backwardTime * 1000), eng::DelayKind::GameTime,
                               eng::TaskPhase::Update, DestroyToken());
    // The references are resolved again because a renderer may have been destroyed during the
    // wait. All of them get the one material recorded from the first renderer.
    for (auto& ref : _renderers)
        if (eng::Renderer* r = ref.Get()) r->SetSharedMaterial(_defaultMaterial);
}
