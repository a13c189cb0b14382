#pragma once
// The boss hub: bosses raise these and the boss HUD follows them, so neither knows the other.
// Every notification starts empty and is raised without checks.
#include "engine/core/Event.h"

namespace eng {
class GameObject;
}
class Health;

class BossEventsStatic {
public:
    static inline eng::Event<eng::GameObject*> OnSetBoss;
    static inline eng::Event<> OnShowTimer;
    static inline eng::Event<int> OnTickTimer;  // seconds left
    static inline eng::Event<> OnHideTimer;
    static inline eng::Event<Health*> OnActivateBoss;
};
