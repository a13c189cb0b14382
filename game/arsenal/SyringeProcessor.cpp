/*
 * Runs one effect from Enter to Exit. Enter starts a countdown task that waits, takes time off and
 * raises the update event until nothing is left, then calls Exit; an outside caller may call Exit
 * earlier. `_isProcessing` guards both ends, so one run releases its darts and raises its end
 * events once. The time has to be set before Enter, because a timer at zero ends the effect
 * without a wait.
 */
#include "game/arsenal/SyringeProcessor.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/arsenal/SyringeProjectile.h"
#include "game/core/TimersHelper.h"

SyringeProcessor::SyringeProcessor(float defaultValue, SyringeProjectile* connectedProjectile, SyringeType type)
    : Type(type), _defaultValue(defaultValue) {
    if (connectedProjectile) _connectedProjectiles.emplace_back(connectedProjectile);
}

SyringeProcessor::~SyringeProcessor() {
    if (_cancellation) _cancellation->Cancel();
}

void SyringeProcessor::Enter() {
    if (_isProcessing) return;
    _isProcessing = true;
    _cancellation = std::make_unique<eng::CancellationTokenSource>();
    // `shared_from_this` throws unless a shared pointer already owns the processor, so Enter
    // cannot be called on a plain local object.
    Countdown(shared_from_this(), _cancellation->Token()).Forget();
}

eng::Task SyringeProcessor::Countdown(std::shared_ptr<SyringeProcessor> self, eng::CancellationToken token) {
    while (self->_timer > TimeSpan::zero()) {
        // A cancelled wait ends the task here; Exit has run already.
        co_await eng::Tasks::Delay(1000, eng::DelayKind::GameTime, eng::TaskPhase::Update, token);
        self->_timer -= TimersHelper::_timeOne;
        self->_onTimerUpdated.Raise(self->_timer);
    }
    self->Exit();
}

void SyringeProcessor::Exit() {
    eng::Log::Info("[!] exit");
    // On an early end this stops the pending wait; when the countdown itself got here, its loop is
    // already over.
    if (_cancellation) _cancellation->Cancel();
    if (!_isProcessing) return;
    // Cleared before darts and listeners are called, so an Exit made from one of them stops at the
    // check above.
    _isProcessing = false;
    // The list may change while darts are let go; walk a copy.
    const std::vector<eng::Ref<SyringeProjectile>> darts = std::move(_connectedProjectiles);
    _connectedProjectiles.clear();
    for (const auto& dart : darts)
        if (SyringeProjectile* p = dart.Get()) p->Unstick();
    // Listeners may drop this processor; keep it alive to the end of the raise.
    std::shared_ptr<SyringeProcessor> keep = weak_from_this().lock();
    OnExit.Raise(Type, _defaultValue);
    OnRemove.Raise(Type);
}

void SyringeProcessor::Process() {
    std::erase_if(_connectedProjectiles, [](const eng::Ref<SyringeProjectile>& p) { return !p; });
}

void SyringeProcessor::AddProjectile(SyringeProjectile* projectile) {
    if (!projectile) return;
    for (const auto& p : _connectedProjectiles)
        if (p.Get() == projectile) return;
    _connectedProjectiles.emplace_back(projectile);
}
