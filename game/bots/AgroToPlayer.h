#pragma once
// Makes a bot hostile to the player shortly after it appears, as if the player had hit it.
#include "engine/core/Component.h"
#include "engine/core/Task.h"

class AgroToPlayer : public eng::Component {
    ENG_COMPONENT(AgroToPlayer, eng::Component)
public:
    static void Describe(eng::Schema<AgroToPlayer>&) {}

protected:
    void OnStart() override;

private:
    eng::Task Agro();
};
