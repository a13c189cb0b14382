/*
 * Applies syringe effects to the player and takes them back when they end. `_processors` holds at
 * most one running processor per SyringeType: a first use records the current value, changes the
 * player and starts a countdown, and a repeat lengthens that countdown. The processor's OnExit
 * leads to ReturnDefaultValue and its OnRemove to DeleteProcessor, which drops the entry.
 * OnProcessorStart and OnProcessorStop are static, so listeners need no particular applier.
 */
#include "game/arsenal/CharacterSyringeApplier.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "game/arsenal/SyringeProcessor.h"
#include "game/player/CharacterThirdPerson.h"

eng::Event<SyringeProcessor*> CharacterSyringeApplier::OnProcessorStart;
eng::Event<SyringeProcessor*> CharacterSyringeApplier::OnProcessorStop;

void CharacterSyringeApplier::Describe(eng::Schema<CharacterSyringeApplier>& s) {
    s.Field("_health", &CharacterSyringeApplier::_health, "the player's hit points")
        .Field("_character", &CharacterSyringeApplier::_character, "the player's mover: its jump and its object's size")
        .Field("_selfUsingEffectPlayer", &CharacterSyringeApplier::_selfUsingEffectPlayer, "played on each use")
        .Op("DeleteAllProcessors", &CharacterSyringeApplier::DeleteAllProcessors);
}

// The events belong to the class and outlive each applier, so their listeners stay until they are
// cleared here.
void CharacterSyringeApplier::ResetStatics() {
    OnProcessorStart.Clear();
    OnProcessorStop.Clear();
}

void CharacterSyringeApplier::OnDestroy() {
    // The countdowns outlive no player: end them without touching what is being torn down.
    for (auto& [type, p] : _processors) {
        // Unhooked before Exit: ReturnDefaultValue would write to the health and the mover, and
        // DeleteProcessor would erase from the map this loop is walking.
        p->OnExit.Remove(this, &CharacterSyringeApplier::ReturnDefaultValue);
        p->OnRemove.Remove(this, &CharacterSyringeApplier::DeleteProcessor);
        p->Exit();
    }
    _processors.clear();
}

// Only a height strictly between 0.6 and 1.7 is scaled: at level 2 a size of 1 becomes 1.3 before
// the clamp. Outside that band repeated use adds nothing, and just the clamp on each axis applies.
eng::Vector3 CharacterSyringeApplier::ScaledSize(eng::Vector3 scale, int level) {
    if (scale.y > 0.6f && scale.y < 1.7f) scale = scale * (1 + 0.15f * static_cast<float>(level));
    for (int k = 0; k < 3; ++k) scale[k] = eng::Clamp(scale[k], kMinScale, kMaxScale);
    return scale;
}

// Each level adds half of the total: 25 at level 1 gives 37.5 and rounds to 38, while 35 gives
// 52.5 and rounds to 52.
int CharacterSyringeApplier::BoostedTotal(int total, int level) {
    const double v = (static_cast<double>(level) * 0.5 + 1) * static_cast<double>(total);
    const double r = std::nearbyint(v);  // the default rounding mode: halves to the even neighbour
    // Converting a double outside the int range is undefined, so the result stops at the limits.
    if (r >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (r <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int>(r);
}

int CharacterSyringeApplier::Level(SyringeType type) const {
    SyringeManager* m = SyringeManager::Instance.Get();
    return m ? m->GetSyringeLevel(type) : 1;
}

eng::Transform* CharacterSyringeApplier::SizeTarget() const {
    CharacterThirdPerson* c = _character.Get();
    return c ? &c->transform() : nullptr;
}

SyringeProcessor* CharacterSyringeApplier::GetProcessor(SyringeType type) const {
    auto it = _processors.find(type);
    return it == _processors.end() ? nullptr : it->second.get();
}

void CharacterSyringeApplier::ApplyProcess(SyringeType type, int level) { AddProcessor(type, level); }

// The level passed in is ignored; ApplyEffect asks the SyringeManager through Level, which answers
// 1 when there is no manager.
void CharacterSyringeApplier::AddProcessor(SyringeType type, int /*level*/) {
    if (eng::FeedbackPlayer* f = _selfUsingEffectPlayer.Get()) f->Play();
    auto it = _processors.find(type);
    if (it == _processors.end()) {
        float def = 0;
        switch (type) {
            case SyringeType::HealthBoost: def = _health ? static_cast<float>(_health->TotalHP) : 0; break;
            case SyringeType::DamageBoost: def = DamageMultiplier; break;
            case SyringeType::JumpBoost: def = _character ? _character->jumpPower : 0; break;
            case SyringeType::Increasing: {
                eng::Transform* t = SizeTarget();
                def = t ? t->LocalScale().y : 1;
                break;
            }
        }
        // Must come after `def` is read, or the boosted value would be recorded as the default and
        // stay after the countdown.
        ApplyEffect(type);
        auto p = std::make_shared<SyringeProcessor>(def, nullptr, type);
        _processors[type] = p;
        p->SetTimer(SyringeProcessor::kDuration);
        p->OnExit.Add(this, &CharacterSyringeApplier::ReturnDefaultValue);
        p->OnRemove.Add(this, &CharacterSyringeApplier::DeleteProcessor);
        p->Enter();
        OnProcessorStart.Raise(p.get());
        return;
    }
    SyringeProcessor& p = *it->second;
    if (SyringeManager::IsBoost(type)) {
        p.AddTime(SyringeProcessor::kRepeatBonus);
        // Back to the recorded value first, so repeats do not compound: a total of 100 at level 1
        // goes to 150, and a second use goes back to 100 and to 150 again, not to 225. A type that
        // is not a boost is simply applied once more on top.
        ReturnDefaultValue(type, p.DefaultValue());
        ApplyEffect(type);
    } else {
        ApplyEffect(type);
    }
    p.AddTime(SyringeProcessor::kDuration);
}

void CharacterSyringeApplier::ApplyEffect(SyringeType type) {
    switch (type) {
        case SyringeType::HealthBoost:
            if (Health* h = _health.Get()) {
                // The new total goes in first, because the Heal call below reads TotalHP; the
                // other way round it would pass the old one.
                h->SetTotalHP(BoostedTotal(h->TotalHP, Level(type)));
                h->Heal(h->TotalHP);
            }
            break;
        // Computed from the level alone: 1.5 at level 1, 2 at level 2.
        case SyringeType::DamageBoost: DamageMultiplier = static_cast<float>(Level(type)) * 0.5f + 1; break;
        case SyringeType::JumpBoost:
            if (CharacterThirdPerson* c = _character.Get()) c->jumpPower = kJumpPower;
            break;
        case SyringeType::Increasing:
            if (eng::Transform* t = SizeTarget()) t->SetLocalScale(ScaledSize(t->LocalScale(), Level(type)));
            break;
    }
}

// Runs both when a processor exits and in the middle of a repeated boost, so it must only restore
// values and leave the entry in the map. Size goes back to one on all axes and does not use
// `value`.
void CharacterSyringeApplier::ReturnDefaultValue(SyringeType type, float value) {
    eng::Log::Info("[!] return default values");
    switch (type) {
        case SyringeType::HealthBoost:
            if (Health* h = _health.Get()) {
                h->SetTotalHP(static_cast<int>(value));
                if (h->HP > h->TotalHP) h->Heal(h->TotalHP);
            }
            break;
        case SyringeType::DamageBoost: DamageMultiplier = value; break;
        case SyringeType::JumpBoost:
            if (CharacterThirdPerson* c = _character.Get()) c->jumpPower = value;
            break;
        case SyringeType::Increasing:
            if (eng::Transform* t = SizeTarget()) t->SetLocalScale(eng::Vec3One);
            break;
    }
}

// Listeners are told while the entry is still in the map, so GetProcessor still finds it. The
// erase goes by key, since a listener may have changed the map and made the iterator stale; the
// local pointer keeps the processor alive meanwhile.
void CharacterSyringeApplier::DeleteProcessor(SyringeType type) {
    auto it = _processors.find(type);
    if (it == _processors.end()) return;
    std::shared_ptr<SyringeProcessor> p = it->second;
    OnProcessorStop.Raise(p.get());
    _processors.erase(type);
}

void CharacterSyringeApplier::DeleteAllProcessors() {
    // Each Exit removes its own entry: walk a copy.
    std::vector<std::shared_ptr<SyringeProcessor>> running;
    running.reserve(_processors.size());
    for (auto& [type, p] : _processors) running.push_back(p);
    // The copied pointers also keep each processor alive until its Exit has returned, after the
    // map has let go of it.
    for (auto& p : running) p->Exit();
}
