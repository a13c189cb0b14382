/*
 * Keeps a running bot count by listening to BotBehaviour's static events, and optionally lets a
 * synced value replace the maximum. The handlers are added and removed in matching pairs as the
 * component goes on and off.
 */
#include "game/building/BuildingBotsLimit.h"

#include "game/bots/BotBehaviour.h"

void BuildingBotsLimit::Describe(eng::Schema<BuildingBotsLimit>& s) {
    s.Field("MaxBotsCount", &BuildingBotsLimit::MaxBotsCount, "the most live bots the population aims for")
        .Field("MaxBotsSyncId", &BuildingBotsLimit::MaxBotsSyncId, "spreadsheet parameters row for the maximum; empty: none")
        .Field("CurrentBotsCount", &BuildingBotsLimit::CurrentBotsCount, "live bots now");
}

void BuildingBotsLimit::OnCreate() {
    if (MaxBotsSyncId.empty()) return;
    _maxSync.SyncId = MaxBotsSyncId;
    // Seeded before Sync because ApplySync copies Value over MaxBotsCount: the sync then starts
    // from the setting, not from its own default.
    _maxSync.Value = MaxBotsCount;
    _maxSync.Sync(this);
}

void BuildingBotsLimit::OnEnable() {
    BotBehaviour::OnCreated.Add(this, &BuildingBotsLimit::BotCreated);
    BotBehaviour::OnDestroyed.Add(this, &BuildingBotsLimit::BotDestroyed);
}

void BuildingBotsLimit::OnDisable() {
    BotBehaviour::OnCreated.Remove(this, &BuildingBotsLimit::BotCreated);
    BotBehaviour::OnDestroyed.Remove(this, &BuildingBotsLimit::BotDestroyed);
}
