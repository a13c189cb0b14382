#pragma once
// A floor line of the arena between two points. While a stage runs its wrong lines are shown
// wide, in the red material; otherwise they shrink to a thin default line.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

class ArenaPoint;

class ArenaPathLine : public eng::Component {
    ENG_COMPONENT(ArenaPathLine, eng::Component)
public:
    static void Describe(eng::Schema<ArenaPathLine>& s);

    // Settings
    eng::Ref<ArenaPoint> _left;
    eng::Ref<ArenaPoint> _right;
    eng::Ref<eng::Renderer> _renderer;
    std::shared_ptr<eng::Material> _defaultMaterial;
    std::shared_ptr<eng::Material> _redMaterial;
    bool IsWrong = true;

    // Run-time state
    eng::Vector3 _wideScale{1, 1, 1};
    eng::Vector3 _hideScale{0.2f, 1, 1};

    void SetWrong(bool state);

protected:
    void OnCreate() override;

private:
    eng::Tween _scaleTween;
};
