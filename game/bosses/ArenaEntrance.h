#pragma once
// Tells the scene when the player's body walks into or out of a box (the arena's floor plan and
// height, in this object's space). It reads the body's position each frame instead of adding a
// trigger volume, so the physics of the rest of the scene stays exactly as it was.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneEvent.h"

class ArenaEntrance : public eng::Component {
    ENG_COMPONENT(ArenaEntrance, eng::Component)
public:
    static void Describe(eng::Schema<ArenaEntrance>& s);

    // Settings
    eng::Vector3 _halfSize{1, 1, 1};
    eng::SceneEvent _onEnter;
    eng::SceneEvent _onExit;

    bool IsInside() const { return _inside; }
    bool Contains(eng::Vector3 worldPoint) const;

protected:
    void OnFrame() override;

private:
    bool _inside = false;
};
