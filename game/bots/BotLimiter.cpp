/*
 * Keeps bots in arrival order and destroys the oldest to make room for a new one. Entries are
 * references that can go null, so registering and counting purge those first.
 */
#include "game/bots/BotLimiter.h"

#include <algorithm>

#include "game/bots/BotBehaviour.h"

std::deque<eng::Ref<BotBehaviour>>& BotLimiter::Queue() {
    static std::deque<eng::Ref<BotBehaviour>> q;
    return q;
}

void BotLimiter::RegisterBot(BotBehaviour* bot) {
    if (!bot) return;
    auto& q = Queue();
    std::erase_if(q, [](const eng::Ref<BotBehaviour>& r) { return !r.Get(); });
    while (static_cast<int>(q.size()) >= MaxBotsCount && !q.empty()) {
        BotBehaviour* oldest = q.front().Get();
        // Popped before destruction, so a RemoveBot call for the same bot meanwhile finds nothing
        // and the loop still advances.
        q.pop_front();
        if (oldest) oldest->DestroyBotImmediately();
    }
    q.push_back(bot);
}

void BotLimiter::RemoveBot(BotBehaviour* bot) {
    auto& q = Queue();
    auto it = std::find_if(q.begin(), q.end(), [bot](const eng::Ref<BotBehaviour>& r) { return r.Get() == bot; });
    if (it != q.end()) q.erase(it);
}

int BotLimiter::Count() {
    auto& q = Queue();
    std::erase_if(q, [](const eng::Ref<BotBehaviour>& r) { return !r.Get(); });
    return static_cast<int>(q.size());
}

void BotLimiter::Clear() { Queue().clear(); }
