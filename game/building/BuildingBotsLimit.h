#pragma once
// The live humanoid bot count (build previews included) against a maximum: +1 on each bot's
// OnCreated, -1 on each OnDestroyed, while enabled. Build mode places bots past the maximum; the
// bot limiter and the spawner read it. With a sync id the maximum follows the spreadsheet's
// parameters row of that id once the tables are read.
#include <string>

#include "engine/core/Component.h"
#include "game/progression/IntSync.h"

class BuildingBotsLimit : public eng::Component {
    ENG_COMPONENT(BuildingBotsLimit, eng::Component)
public:
    static void Describe(eng::Schema<BuildingBotsLimit>& s);

    // Settings
    int MaxBotsCount = 10;
    std::string MaxBotsSyncId;  // parameters row; empty: the setting stays
    // State
    int CurrentBotsCount = 0;

    bool LimitReached() const { return CurrentBotsCount >= MaxBotsCount; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BotCreated() { ++CurrentBotsCount; }
    void BotDestroyed() { --CurrentBotsCount; }

    struct MaxSync : IntSync {
        explicit MaxSync(BuildingBotsLimit& owner) : _owner(owner) {}
        void ApplySync() override {
            IntSync::ApplySync();
            _owner.MaxBotsCount = Value;
        }
        BuildingBotsLimit& _owner;
    };
    MaxSync _maxSync{*this};
};
