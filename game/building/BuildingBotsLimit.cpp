#include "game/building/BuildingBotsLimit.h"

#include "game/bots/BotBehaviour.h"

void BuildingBotsLimit::Describe(eng::Schema<BuildingBotsLimit>& s) {
    s.Field("MaxBotsCount", &BuildingBotsLimit::MaxBotsCount, "the most live bots the population aims for")
        .Field("CurrentBotsCount", &BuildingBotsLimit::CurrentBotsCount, "live bots now");
}

void BuildingBotsLimit::OnEnable() {
    BotBehaviour::OnCreated.Add(this, &BuildingBotsLimit::BotCreated);
    BotBehaviour::OnDestroyed.Add(this, &BuildingBotsLimit::BotDestroyed);
}

void BuildingBotsLimit::OnDisable() {
    BotBehaviour::OnCreated.Remove(this, &BuildingBotsLimit::BotCreated);
    BotBehaviour::OnDestroyed.Remove(this, &BuildingBotsLimit::BotDestroyed);
}
