#pragma once
// The live humanoid bot count (build previews included) against a maximum: +1 on each bot's
// OnCreated, -1 on each OnDestroyed, while enabled. Build mode places bots past the maximum; the
// bot limiter and the spawner read it.
#include "engine/core/Component.h"

class BuildingBotsLimit : public eng::Component {
    ENG_COMPONENT(BuildingBotsLimit, eng::Component)
public:
    static void Describe(eng::Schema<BuildingBotsLimit>& s);

    // Settings
    int MaxBotsCount = 10;
    // State
    int CurrentBotsCount = 0;

    bool LimitReached() const { return CurrentBotsCount >= MaxBotsCount; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void BotCreated() { ++CurrentBotsCount; }
    void BotDestroyed() { --CurrentBotsCount; }
};
