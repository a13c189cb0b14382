#include "game/core/damage/PlayOnStart.h"

// Back to its initial values, so a player that played in an earlier life starts clean.
void PlayOnStart::OnCreate() {
    if (eng::FeedbackPlayer* p = _player.Get()) p->Reset();
}

eng::Routine PlayOnStart::PlayLater() {
    co_await eng::WaitNextFrame{};
    co_await eng::WaitNextFrame{};
    if (eng::FeedbackPlayer* p = _player.Get()) p->Play();
}
