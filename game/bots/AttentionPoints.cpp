/*
 * Collects wander points and follower patrol points from the children and publishes the registry
 * through the static Navigation. OnCreate fills the lists and claims Navigation, OnEnable claims
 * it only if it is free, and OnDisable and OnDestroy give it up.
 */
#include "game/bots/AttentionPoints.h"

#include "game/bots/PlagueBotPatrolPoint.h"
#include "game/bots/SpiderBotPatrolPoint.h"

void AttentionPoints::Describe(eng::Schema<AttentionPoints>& s) {
    s.Field("Points", &AttentionPoints::Points, "points the bots wander between; empty: the children");
}

void AttentionPoints::OnCreate() {
    // A list filled in the settings is kept as it is. Only direct children are gathered here,
    // while the patrol points below may sit deeper.
    if (Points.empty())
        for (eng::Transform* child : transform().Children())
            // Follower points are theirs alone: a humanoid wandering to a follower's home would crowd it.
            if (!child->gameObject().GetComponent<SpiderBotPatrolPoint>() && !child->gameObject().GetComponent<PlagueBotPatrolPoint>())
                Points.push_back(child);
    std::vector<SpiderBotPatrolPoint*> spider;
    GetComponentsInChildren(spider);
    SpiderPatrol.clear();
    for (auto* p : spider) SpiderPatrol.push_back(&p->transform());
    std::vector<PlagueBotPatrolPoint*> plague;
    GetComponentsInChildren(plague);
    PlaguePatrol.clear();
    for (auto* p : plague) PlaguePatrol.push_back(&p->transform());
    Navigation = this;
}

void AttentionPoints::OnEnable() {
    if (!Navigation) Navigation = this;
}

void AttentionPoints::OnDisable() { Navigation = nullptr; }

void AttentionPoints::OnDestroy() {
    if (Navigation.Get() == this) Navigation = nullptr;
}
