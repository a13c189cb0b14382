#pragma once
// The first-in first-out queue of live humanoid bots: a bot arriving when the queue is full
// retires the oldest. Only the queue is here so far; the population keeper will drive it.
#include <deque>

#include "engine/core/Object.h"

class BotBehaviour;

class BotLimiter {
public:
    static inline int MaxBotsCount = 10;

    static void RegisterBot(BotBehaviour* bot);
    static void RemoveBot(BotBehaviour* bot);
    static int Count();
    static void Clear();

private:
    static std::deque<eng::Ref<BotBehaviour>>& Queue();
};
