#pragma once
// One running syringe effect: counts its time down one game-time second at a time and, at zero
// (or when ended early), releases the darts stuck for it, then raises OnExit (restore the value)
// and OnRemove (forget me). Ending twice does nothing. Held by shared pointer: the countdown
// keeps its processor alive until it has ended, so an applier may drop it at any time.
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/arsenal/SyringeManager.h"
#include "game/core/ui/IPublicTimer.h"

class SyringeProjectile;

class SyringeProcessor : public IPublicTimer, public std::enable_shared_from_this<SyringeProcessor> {
public:
    static constexpr TimeSpan kDuration = std::chrono::seconds(600);
    static constexpr TimeSpan kRepeatBonus = std::chrono::seconds(10);

    SyringeProcessor(float defaultValue, SyringeProjectile* connectedProjectile, SyringeType type);
    ~SyringeProcessor() override;

    void Enter();
    void Exit();
    // Per-frame upkeep: forgets darts that are gone.
    void Process();
    // A later dart of the same kind: released with the first when the effect ends.
    void AddProjectile(SyringeProjectile* projectile);

    // IPublicTimer
    TimeSpan Timer() const override { return _timer; }
    eng::Event<TimeSpan>& OnTimerUpdated() override { return _onTimerUpdated; }
    void SetOnTimerUpdated(const eng::Event<TimeSpan>& e) override { _onTimerUpdated = e; }
    void SetTimer(TimeSpan t) { _timer = t; }
    void AddTime(TimeSpan t) { _timer += t; }

    SyringeType Type;
    float DefaultValue() const { return _defaultValue; }
    bool IsProcessing() const { return _isProcessing; }
    size_t ConnectedCount() const { return _connectedProjectiles.size(); }

    eng::Event<SyringeType, float> OnExit;
    eng::Event<SyringeType> OnRemove;

private:
    static eng::Task Countdown(std::shared_ptr<SyringeProcessor> self, eng::CancellationToken token);

    std::vector<eng::Ref<SyringeProjectile>> _connectedProjectiles;
    bool _isProcessing = false;
    float _defaultValue = 0;
    TimeSpan _timer{0};
    eng::Event<TimeSpan> _onTimerUpdated;
    std::unique_ptr<eng::CancellationTokenSource> _cancellation;
};
