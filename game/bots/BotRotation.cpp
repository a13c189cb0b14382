/*
 * Flattens a direction and eases the bot's rotation toward it; a purely vertical or zero direction
 * changes nothing.
 */
#include "game/bots/BotRotation.h"

#include "engine/core/Time.h"

void BotRotation::Rotate(eng::Vector3 direction) {
    direction.y = 0;
    if (eng::SqrMagnitude(direction) < 1e-10f) return;
    const eng::Quaternion look = eng::LookRotation(direction);
    transform().SetRotation(eng::Slerp(transform().Rotation(), look, 5 * eng::Time::DeltaTime()));
}
