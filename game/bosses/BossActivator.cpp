/*
 * Runs the cycle of one boss at a time as a chain of routines: SpawnDelay leads to Spawn, Spawn
 * starts BossTimer, and a death leads through BossRespawn back to Spawn. BossTimer and the skip
 * methods meet in _timer: the routine counts it down, while SkipTimer and EndTimer overwrite it
 * from outside. The rest of the game hears of each step through the static events. A stored
 * preference remembers that a boss was let out, which shortens a later countdown.
 */
#include "game/bosses/BossActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/ads/AdsInit.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/bosses/BossBehaviour.h"
#include "game/bosses/BossEventsStatic.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/damage/Health.h"

void BossActivator::Describe(eng::Schema<BossActivator>& s) {
    s.Field("_delaySeconds", &BossActivator::_delaySeconds, "the normal countdown, seconds")
        .Field("_respawnDelaySeconds", &BossActivator::_respawnDelaySeconds, "seconds from a boss death to the next spawn")
        .Field("_spawnPoint", &BossActivator::_spawnPoint, "where the boss is placed (position and rotation)")
        .Field("_wayTargets", &BossActivator::_wayTargets, "the patrol way points handed to each boss")
        .Field("_availableBosses", &BossActivator::_availableBosses, "boss templates, one picked at random")
        .Field("_skipInteractionObject", &BossActivator::_skipInteractionObject, "the rewarded-skip control")
        .Field("_warningPlayer", &BossActivator::_warningPlayer, "played 4 s before the release")
        .Field("_doorsOpenPlayer", &BossActivator::_doorsOpenPlayer, "opens the doors")
        .Field("_doorsClosePlayer", &BossActivator::_doorsClosePlayer, "closes the doors")
        .Op("Spawn", &BossActivator::Spawn)
        .Op("SkipReward", &BossActivator::SkipReward)
        .Op("SkipTimer", &BossActivator::SkipTimer)
        .Op("EndTimer", &BossActivator::EndTimer);
}

void BossActivator::Play(eng::FeedbackPlayer* p) {
    if (p) p->Play();
}

void BossActivator::OnEnable() {
    CurrentInstance = this;
    StartRoutine(SpawnDelay());
    Play(_doorsClosePlayer.Get());
}

void BossActivator::OnDisable() {
    BossEventsStatic::OnHideTimer.Raise();
    DestroyCurrentBoss();
    // Disabling alone would leave them running; a pending respawn is forgotten.
    StopAllRoutines();
    _respawnRunning = false;
    // Stopping a routine from outside skips its last lines, where it would empty its own handle,
    // so that is done here. EndTimer relies on an empty handle to know that no countdown runs.
    _respawnRoutine = {};
    _timerRoutine = {};
}

void BossActivator::DestroyCurrentBoss() {
    BossBehaviour* boss = CurrentBoss.Get();
    if (!boss) return;
    // The template's root is the boss's parent, so destroying only the boss would leave the rest
    // of the copy in the scene.
    eng::Transform* parent = boss->transform().Parent();
    eng::World::Get().Destroy(parent ? &parent->gameObject() : &boss->gameObject());
}

eng::Routine BossActivator::SpawnDelay() {
    co_await eng::WaitSeconds{1};
    Spawn();
}

void BossActivator::Spawn() {
    if (!gameObject().ActiveInHierarchy() || _availableBosses.empty()) return;
    // One template draws nothing, so a scene with one boss leaves the game's random sequence alone.
    const int n = static_cast<int>(_availableBosses.size());
    eng::GameObject* original = _availableBosses[n == 1 ? 0 : eng::Random::Range(0, n)].Get();
    if (!original) {
        eng::Log::Error("BossActivator: a boss template is missing");
        return;
    }
    eng::Transform* at = _spawnPoint ? _spawnPoint.Get() : &transform();
    // Placed before it wakes, so its agent starts on the mesh at the spawn point.
    eng::GameObject* copy = eng::World::Get().Instantiate(original, at->Position(), at->Rotation());
    copy->SetActive(true);
    BossBehaviour* boss = copy->GetComponentInChildren<BossBehaviour>(true);
    Health* health = boss ? boss->GetComponent<Health>() : nullptr;
    if (!health) {
        eng::Log::Error("BossActivator: the boss template has no BossBehaviour with a Health");
        eng::World::Get().Destroy(copy);
        return;
    }
    CurrentBoss = boss;
    // Handed over before the release, because the boss picks its first way point as soon as it
    // enters its patrol.
    boss->_possibleTargets = _wayTargets;
    // Listens to the Health directly, so a death behind the closed doors still leads to a respawn.
    health->OnDeath.Add(this, &BossActivator::BossDeath);
    BossEventsStatic::OnActivateBoss.Raise(health);
    BossEventsStatic::OnShowTimer.Raise();
    // One countdown at a time: a spawn while one runs (a boss killed behind the doors) restarts it.
    StopRoutine(_timerRoutine);
    _timerRoutine = StartRoutine(BossTimer());
}

void BossActivator::Tick() {
    // A frozen second is waited out but not counted, so the countdown stands still during a
    // freeze.
    if (GlobalFreezer::IsFreezed) return;
    _timer -= 1;
    BossEventsStatic::OnTickTimer.Raise(_timer);
}

eng::Routine BossActivator::BossTimer() {
    _ended = false;
    co_await eng::WaitNextFrame{};
    if (eng::GameObject* skip = _skipInteractionObject.Get()) skip->SetActive(true);
    _timer = eng::Prefs::GetString(kActiveBossKey) == kActiveBossValue ? kResumeSeconds : _delaySeconds;
    if (_ended) _timer = 0;
    // With 30 this loop ticks 26 times and leaves 4 for the warning; with 5 it ticks once. The
    // test is "greater than" because SkipTimer can change the value in the middle of a wait: at 20
    // a skip sets 4, the pending tick makes it 3, and the loop ends.
    while (_timer > kSkipSeconds) {
        co_await eng::WaitSeconds{1};
        Tick();
    }
    if (eng::GameObject* skip = _skipInteractionObject.Get()) skip->SetActive(false);
    Play(_warningPlayer.Get());
    while (_timer > 0) {
        co_await eng::WaitSeconds{1};
        Tick();
    }
    Play(_doorsOpenPlayer.Get());
    eng::Prefs::SetString(kActiveBossKey, kActiveBossValue);
    co_await eng::WaitSeconds{1};
    while (GlobalFreezer::IsFreezed) co_await eng::WaitSeconds{1};
    BossEventsStatic::OnTickTimer.Raise(_timer);
    OnBossReleased.Raise();
    BossEventsStatic::OnHideTimer.Raise();
    IsBossReleased = true;
    // Enabling the component is the release itself: the boss builds its states and starts to
    // patrol only once it runs.
    if (BossBehaviour* boss = CurrentBoss.Get()) boss->SetEnabled(true);
    _timerRoutine = {};
}

void BossActivator::SkipReward() {
    AdsInit::ShowRewardedS([this] { SkipTimer(); }, this);
}

void BossActivator::SkipTimer() {
    AnalyticsSender::SendEvent("reward_skipBossTimer");
    _timer = kSkipSeconds;
    BossEventsStatic::OnTickTimer.Raise(kSkipSeconds);
}

void BossActivator::EndTimer() {
    if (!_timerRoutine) return;
    _timer = 0;
    _ended = true;  // also when pressed before the countdown has read its length
    BossEventsStatic::OnTickTimer.Raise(0);
}

void BossActivator::BossDeath() {
    // Unhooks from this boss so that it reports its death once. CurrentBoss stays set, because
    // BossRespawn still has to remove the body.
    if (BossBehaviour* boss = CurrentBoss.Get())
        if (Health* h = boss->GetComponent<Health>()) h->OnDeath.Remove(this, &BossActivator::BossDeath);
    OnBossDeath.Raise();
    if (!_respawnRunning) {
        _respawnRunning = true;
        _respawnRoutine = StartRoutine(BossRespawn());
    }
    eng::Prefs::SetString(kActiveBossKey, "");
}

eng::Routine BossActivator::BossRespawn() {
    Play(_doorsClosePlayer.Get());
    co_await eng::WaitSeconds{static_cast<float>(_respawnDelaySeconds)};
    // Must come before Spawn, which overwrites CurrentBoss and with it the only link to the old
    // body. The flag is cleared first too, so the next death can start a respawn.
    DestroyCurrentBoss();
    _respawnRunning = false;
    _respawnRoutine = {};
    Spawn();
}
