#include "game/core/world/ArenaPathLine.h"

#include <vector>

#include "engine/tween/Tweens.h"
#include "game/core/world/ArenaPoint.h"

void ArenaPathLine::Describe(eng::Schema<ArenaPathLine>& s) {
    s.Field("_left", &ArenaPathLine::_left, "one end of the line")
        .Field("_right", &ArenaPathLine::_right, "the other end")
        .Field("_renderer", &ArenaPathLine::_renderer, "the line's renderer; its second material slot is swapped")
        .Field("_defaultMaterial", &ArenaPathLine::_defaultMaterial, "material of a line that is not wrong")
        .Field("_redMaterial", &ArenaPathLine::_redMaterial, "material of a wrong line")
        .Field("IsWrong", &ArenaPathLine::IsWrong, "the line is a wrong path now")
        .Op("SetWrong", &ArenaPathLine::SetWrong);
}

void ArenaPathLine::OnCreate() {
    const eng::Vector3 s = transform().LocalScale();
    _wideScale = eng::Vector3(1, s.y, s.z);
    _hideScale = eng::Vector3(0.2f, s.y, s.z);
}

void ArenaPathLine::SetWrong(bool state) {
    IsWrong = state;
    // One scale tween at a time: a stage that ends while the line still widens starts afresh.
    _scaleTween.Kill();
    _scaleTween = eng::Tweens::Scale(&transform(), state ? _wideScale : _hideScale, 0.5f);
    eng::Renderer* r = _renderer.Get();
    if (!r) return;
    std::vector<std::shared_ptr<eng::Material>> mats = r->SharedMaterials();
    // A renderer set up with one slot gets the second one rather than losing the swap.
    if (mats.size() < 2) mats.resize(2, mats.empty() ? nullptr : mats[0]);
    mats[1] = state ? _redMaterial : _defaultMaterial;
    r->SetMaterials(std::move(mats));
}
