#pragma once
// A humanoid bot's decision; Aggressive is entered only through the aggression.
enum class States : int { Idle = 0, Walk = 1, Run = 2, LookAtPlayer = 3, FollowPlayer = 4, Aggressive = 5 };
