/*
 * OnStart just starts the routine; the scene is asked for after its short wait.
 */
#include "game/core/PC_Boot.h"

#include "engine/core/World.h"

namespace {
constexpr eng::WaitSeconds kBootDelay{0.1f};
}

void PC_Boot::OnStart() { StartRoutine(LoadGame()); }

eng::Routine PC_Boot::LoadGame() {
    co_await kBootDelay;
    eng::World::Get().LoadScene("GameScene");
}
