/*
 * Holds the target lists for each kind of mirroring together with the factors they use.
 */
#pragma once
// Turns a right-hand or right-leg copy into its left-side twin.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class TransformMirror : public eng::Component {
    ENG_COMPONENT(TransformMirror, eng::Component)
public:
    static void Describe(eng::Schema<TransformMirror>& s);

    // Settings
    std::vector<eng::Ref<eng::Transform>> _scaleTargetsT;
    std::vector<eng::Ref<eng::Transform>> _posTargetsT;
    eng::Vector3 _axisMult{-1, 1, 1};
    std::vector<eng::Ref<eng::Transform>> _rotateTargetsT;
    eng::Vector3 _rotateAxis{0, 1, 0};
    std::vector<eng::Ref<eng::Transform>> _mirrorAnglesTargetsT;
    // A reflection along x keeps turns about x and reverses those about y and z, which matches the
    // default of _axisMult.
    eng::Vector3 _mirrorAnglesMult{1, -1, -1};

    void InverseSide();
};
