#pragma once
// Brings the walking boss out: 1 s after it is enabled it spawns a boss from its templates behind
// the doors, counts down (30 s, or 5 s when a boss was already out when the game was last left),
// offers a rewarded skip during the first part, opens the doors and releases the boss, and
// spawns a new one 10 s after each boss death. The countdown and the boss bar follow the hub.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace eng {
class FeedbackPlayer;
}
class BossBehaviour;

class BossActivator : public eng::Component {
    ENG_COMPONENT(BossActivator, eng::Component)
public:
    static void Describe(eng::Schema<BossActivator>& s);
    static constexpr const char* kActiveBossKey = "activeBoss";
    static constexpr const char* kActiveBossValue = "boss0";
    static constexpr int kSkipSeconds = 4;
    static constexpr int kResumeSeconds = 5;

    static inline eng::Ref<BossActivator> CurrentInstance;
    static inline eng::Event<> OnBossReleased;
    static inline eng::Event<> OnBossDeath;

    // Settings
    int _delaySeconds = 30;
    int _respawnDelaySeconds = 10;
    eng::Ref<eng::Transform> _spawnPoint;
    std::vector<eng::Ref<eng::Transform>> _wayTargets;
    std::vector<eng::Ref<eng::GameObject>> _availableBosses;  // template roots; the boss is a child
    eng::Ref<eng::GameObject> _skipInteractionObject;
    eng::Ref<eng::FeedbackPlayer> _warningPlayer;
    eng::Ref<eng::FeedbackPlayer> _doorsOpenPlayer;
    eng::Ref<eng::FeedbackPlayer> _doorsClosePlayer;

    // State
    eng::Ref<BossBehaviour> CurrentBoss;
    bool IsBossReleased = false;

    void Spawn();
    void SkipReward();
    void SkipTimer();
    // The desktop debug key: ends the countdown without an ad; the release follows as usual.
    void EndTimer();
    void BossDeath();
    int Timer() const { return _timer; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Routine SpawnDelay();
    eng::Routine BossTimer();
    eng::Routine BossRespawn();
    void Tick();
    static void Play(eng::FeedbackPlayer* p);
    void DestroyCurrentBoss();

    int _timer = 0;
    eng::RoutineHandle _respawnRoutine;
    eng::RoutineHandle _timerRoutine;
    bool _respawnRunning = false;
    bool _ended = false;
};
