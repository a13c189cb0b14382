#pragma once
// Bullet tracers of a hitscan gun: each ray takes a free line of the component's own pool and
// its start runs to the end over the next four frames, then the line is hidden. With every line
// out, a ray draws none. Lines are never made or freed while playing.
#include <array>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "game/arsenal/AbstractHitscan.h"

class TracerProjectile : public eng::Component {
    ENG_COMPONENT(TracerProjectile, eng::Component)
public:
    static void Describe(eng::Schema<TracerProjectile>& s);
    static constexpr int kFrames = 4;

    // Settings
    eng::Ref<AbstractHitscan> _hitscanWeapon;
    std::vector<eng::Ref<eng::LineRenderer>> _lines;

    // State
    std::array<eng::Vector3, 2> _rayPositions{};

    void Cast(eng::Vector3 from, eng::Vector3 to);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Flight {
        eng::Vector3 from{0, 0, 0};
        eng::Vector3 to{0, 0, 0};
        uint64_t castFrame = 0;
        int step = 0;
    };
    std::vector<Flight> _flights;  // one per line
};
