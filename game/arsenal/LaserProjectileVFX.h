#pragma once
// Laser beams of a hitscan gun: each ray takes a free beam of the pool and plays the hit effect
// at its end; over six frames the beam's start closes half the way to the end each frame while
// its textures are rescaled to the shrinking length, then it is hidden. `Length` is shared by
// all beams of the component (as the material scales it feeds are).
#include <array>
#include <vector>

#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/LineRenderer.h"
#include "game/arsenal/AbstractHitscan.h"

class LaserProjectileVFX : public eng::Component {
    ENG_COMPONENT(LaserProjectileVFX, eng::Component)
public:
    static void Describe(eng::Schema<LaserProjectileVFX>& s);
    static constexpr int kFrames = 6;

    // Settings
    eng::Ref<AbstractHitscan> _hitscanWeapon;
    eng::Ref<eng::FeedbackPlayer> _hitPlayer;
    std::vector<eng::Ref<eng::LineRenderer>> _lasers;
    eng::Vector4 Length{1, 1, 1, 1};
    float MainTextureLength = 1;
    float NoiseTextureLength = 1;

    // State
    std::array<eng::Vector3, 2> _rayPositions{};

    void CastLaser(eng::Vector3 from, eng::Vector3 to);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    struct Beam {
        eng::Vector3 start{0, 0, 0};
        eng::Vector3 to{0, 0, 0};
        uint64_t castFrame = 0;
        int step = 0;
    };
    std::vector<Beam> _beams;
};
