#pragma once
// A humanoid bot's limb: a flying body that strikes it knocks the bot down for 5 s.
#include "game/bots/RagdollPart.h"

class BotRagdollPart : public RagdollPart {
    ENG_COMPONENT(BotRagdollPart, RagdollPart)
public:
    static void Describe(eng::Schema<BotRagdollPart>&) {}

    // The push the struck limb gets for a body at `speed`.
    static float KnockForce(float speed);

    void OnCollisionEnter(const eng::Collision& collision) override;
};
