/*
 * Applies syringe effects to the bot and undoes them when their time is up, keeping at most one
 * processor per syringe type. ApplyProcess creates a processor that remembers the value from
 * before the effect, or extends the one already running. OnFrame advances the processors, and
 * their OnExit and OnRemove events lead back to ReturnDefaultValue and DeleteProcessor, which
 * restore the bot and empty the slot.
 */
#include "game/bots/BotSyringeApplier.h"

#include <vector>

#include "game/arsenal/CharacterSyringeApplier.h"
#include "game/arsenal/SyringeProcessor.h"
#include "game/bots/BotAggression.h"
#include "game/core/damage/Health.h"

void BotSyringeApplier::Describe(eng::Schema<BotSyringeApplier>& s) {
    s.Field("_health", &BotSyringeApplier::_health, "the bot's hit points")
        .Field("_aggression", &BotSyringeApplier::_aggression, "the bot's shooting: its damage factor");
}

// Without a syringe manager every effect has the strength of level 1.
int BotSyringeApplier::Level(SyringeType type) const {
    SyringeManager* m = SyringeManager::Instance.Get();
    return m ? m->GetSyringeLevel(type) : 1;
}

SyringeProcessor* BotSyringeApplier::GetProcessor(SyringeType type) const {
    auto it = _processors.find(type);
    return it == _processors.end() ? nullptr : it->second.get();
}

void BotSyringeApplier::ApplyProcess(SyringeType type, int /*level*/, SyringeProjectile* connectedProjectile) {
    auto it = _processors.find(type);
    if (it == _processors.end()) {
        float def = 1;
        // The value must be read before ApplyEffect changes it, because this is what the end of
        // the effect hands to ReturnDefaultValue.
        switch (type) {
            case SyringeType::Increasing: def = transform().LocalScale().y; break;
            case SyringeType::DamageBoost: def = _aggression ? _aggression->AdditiveDamage : 1; break;
            case SyringeType::HealthBoost: def = _health ? static_cast<float>(_health->TotalHP) : 0; break;
            case SyringeType::JumpBoost: def = 1; break;
        }
        ApplyEffect(type);
        auto p = std::make_shared<SyringeProcessor>(def, connectedProjectile, type);
        _processors[type] = p;
        p->SetTimer(SyringeProcessor::kDuration);
        p->Enter();
        p->OnExit.Add(this, &BotSyringeApplier::ReturnDefaultValue);
        p->OnRemove.Add(this, &BotSyringeApplier::DeleteProcessor);
        return;
    }
    SyringeProcessor& p = *it->second;
    // Every dart of the kind is let go at the end, not only the first.
    p.AddProjectile(connectedProjectile);
    // A repeated dose first puts the stored value back, so a boost starts from the original figure
    // and does not compound. A size dose skips this and scales the size already reached, and it
    // gains only kDuration, where the others gain kRepeatBonus as well.
    if (type != SyringeType::Increasing) {
        p.AddTime(SyringeProcessor::kRepeatBonus);
        ReturnDefaultValue(type, p.DefaultValue());
        ApplyEffect(type);
    }
    p.AddTime(SyringeProcessor::kDuration);
    if (type == SyringeType::Increasing) ApplyEffect(type);
}

void BotSyringeApplier::ApplyEffect(SyringeType type) {
    switch (type) {
        case SyringeType::HealthBoost:
            if (Health* h = _health.Get()) {
                h->SetTotalHP(CharacterSyringeApplier::BoostedTotal(h->TotalHP, Level(type)));
                h->Heal(h->TotalHP);
            }
            break;
        case SyringeType::DamageBoost:
            // Set outright from the level, not multiplied: level 1 gives 1.5 and level 3 gives
            // 2.5.
            if (BotAggression* a = _aggression.Get()) a->AdditiveDamage = 0.5f * static_cast<float>(Level(type)) + 1;
            break;
        case SyringeType::Increasing:
            transform().SetLocalScale(CharacterSyringeApplier::ScaledSize(transform().LocalScale(), Level(type)));
            break;
        case SyringeType::JumpBoost: break;
    }
}

void BotSyringeApplier::ReturnDefaultValue(SyringeType type, float value) {
    switch (type) {
        case SyringeType::HealthBoost:
            if (Health* h = _health.Get()) {
                h->SetTotalHP(static_cast<int>(value));
                if (h->TotalHP < h->HP) h->Heal(h->TotalHP);
            }
            break;
        case SyringeType::DamageBoost:
            if (BotAggression* a = _aggression.Get()) a->AdditiveDamage = value;
            break;
        case SyringeType::Increasing: transform().SetLocalScale(eng::Vec3One); break;
        case SyringeType::JumpBoost: break;
    }
}

// Erasing drops only the map's share of the processor; when this runs inside OnFrame, the frame
// copy still holds it.
void BotSyringeApplier::DeleteProcessor(SyringeType type) { _processors.erase(type); }

void BotSyringeApplier::OnFrame() {
    if (_processors.empty()) return;
    // A copy, kept between frames so a steady frame allocates nothing.
    _frameCopy.clear();
    // An effect that ends inside Process erases its own map entry, which would break a loop over
    // the map. The shared pointers also keep that processor alive until its call returns.
    for (auto& [type, p] : _processors) _frameCopy.push_back(p);
    for (auto& p : _frameCopy) p->Process();
    _frameCopy.clear();
}

void BotSyringeApplier::OnDestroy() {
    // The bot is going: its darts fall off and go back to the pool; nothing is restored on a body
    // that is being torn down.
    std::vector<std::shared_ptr<SyringeProcessor>> running;
    // The local list keeps the processors alive after the map is cleared, since Exit is still to
    // be called on them.
    for (auto& [type, p] : _processors) running.push_back(p);
    _processors.clear();
    for (auto& p : running) {
        // Both handlers come off before Exit, so ending the effect cannot call back into this
        // component.
        p->OnExit.Remove(this, &BotSyringeApplier::ReturnDefaultValue);
        p->OnRemove.Remove(this, &BotSyringeApplier::DeleteProcessor);
        p->Exit();
    }
}
