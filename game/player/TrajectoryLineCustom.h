#pragma once
// Draws, while the player aims, the ballistic path that the prediction beside it computes after
// the IK pass, with a marker mesh at its end. The line keeps its point buffer, so a steady aim
// allocates nothing.
#include <memory>

#include "engine/physics/TrajectoryPrediction.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/player/IUpdateAfterIK.h"

class WeaponAnimationSystem;

class TrajectoryLineCustom : public eng::Component, public IUpdateAfterIK {
    ENG_COMPONENT(TrajectoryLineCustom, eng::Component)
public:
    static void Describe(eng::Schema<TrajectoryLineCustom>& s);

    // Settings
    eng::Ref<WeaponAnimationSystem> _weaponAnimationSystem;
    eng::PrimitiveType _endMeshType = eng::PrimitiveType::Sphere;  // the end marker's shape
    std::shared_ptr<eng::Material> _endMat;   // none: a plain white material
    float _endScale = 0.15f;

    // State
    eng::Ref<eng::TrajectoryPrediction> _prediction;
    eng::Ref<eng::LineRenderer> lineRenderer;
    std::shared_ptr<eng::Mesh> _endMesh;

    void ManualUpdate() override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    bool Aiming() const;
};
