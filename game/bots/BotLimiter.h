#pragma once
// The first-in first-out queue of live humanoid bots: a bot arriving when the queue is full
// retires the oldest. The zone clean-up reads the queue and hands back what it kept.
#include <deque>
#include <utility>

#include "engine/core/Object.h"

class BotBehaviour;

class BotLimiter {
public:
    static inline int MaxBotsCount = 10;

    static void RegisterBot(BotBehaviour* bot);
    static void RemoveBot(BotBehaviour* bot);
    static int Count();
    static void Clear();

    using BotQueue = std::deque<eng::Ref<BotBehaviour>>;
    static const BotQueue& Bots() { return Queue(); }
    static void SetQueue(BotQueue queue) { Queue() = std::move(queue); }

private:
    static BotQueue& Queue();
};
