#pragma once
// Breaks a humanoid bot into loose pieces flung from a blast and removes the bot; the pieces
// clear themselves a few seconds later.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

class BotBehaviour;

class BotExploder : public eng::Component {
    ENG_COMPONENT(BotExploder, eng::Component)
public:
    static void Describe(eng::Schema<BotExploder>& s);
    void Explode(eng::Vector3 source);
    bool Exploded() const { return _exploded; }

protected:
    void OnCreate() override;

private:
    // Settings
    std::vector<eng::Ref<eng::Rigidbody>> _treys;
    // State
    eng::Ref<::BotBehaviour> _botBehaviour;
    bool _exploded = false;
};
