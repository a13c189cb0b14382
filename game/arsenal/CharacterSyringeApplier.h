#pragma once
// Syringe effects on the player: more total hit points, a damage multiplier that every hitscan
// shot reads, a stronger jump, or a size change of the mover's object. Each effect runs 600 s of
// game time; a repeated dose of a running boost rebuilds it from the player's own value and adds
// 610 s, a repeated size dose compounds and adds 600 s. The end restores the player's value.
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/arsenal/SyringeManager.h"
#include "game/core/damage/Health.h"

class CharacterThirdPerson;
class SyringeProcessor;

class CharacterSyringeApplier : public eng::Component {
    ENG_COMPONENT(CharacterSyringeApplier, eng::Component)
public:
    static void Describe(eng::Schema<CharacterSyringeApplier>& s);

    static constexpr float kMinScale = 0.61f;
    static constexpr float kMaxScale = 1.69f;
    static constexpr float kJumpPower = 12.0f;

    // Settings
    eng::Ref<Health> _health;
    eng::Ref<CharacterThirdPerson> _character;
    eng::Ref<eng::FeedbackPlayer> _selfUsingEffectPlayer;
    // State
    float DamageMultiplier = 1;

    static eng::Event<SyringeProcessor*> OnProcessorStart;
    static eng::Event<SyringeProcessor*> OnProcessorStop;

    // The level is the card's; effects read the stock's current level.
    void ApplyProcess(SyringeType type, int level);
    void ApplyEffect(SyringeType type);
    void ReturnDefaultValue(SyringeType type, float value);
    void DeleteProcessor(SyringeType type);
    void DeleteAllProcessors();

    SyringeProcessor* GetProcessor(SyringeType type) const;
    size_t ProcessorCount() const { return _processors.size(); }

    // Shared with the bots' applier: the size step and the total-HP step of a dose.
    static eng::Vector3 ScaledSize(eng::Vector3 scale, int level);
    static int BoostedTotal(int total, int level);

    // A fresh process's state (tests).
    static void ResetStatics();

protected:
    void OnDestroy() override;

private:
    void AddProcessor(SyringeType type, int level);
    int Level(SyringeType type) const;
    eng::Transform* SizeTarget() const;

    std::map<SyringeType, std::shared_ptr<SyringeProcessor>> _processors;
};
