#include "game/bots/AttentionPoints.h"

void AttentionPoints::Describe(eng::Schema<AttentionPoints>& s) {
    s.Field("Points", &AttentionPoints::Points, "points the bots wander between; empty: the children");
}

void AttentionPoints::OnCreate() {
    if (Points.empty())
        for (eng::Transform* child : transform().Children()) Points.push_back(child);
    Navigation = this;
}

void AttentionPoints::OnEnable() {
    if (!Navigation) Navigation = this;
}

void AttentionPoints::OnDisable() { Navigation = nullptr; }

void AttentionPoints::OnDestroy() {
    if (Navigation.Get() == this) Navigation = nullptr;
}
