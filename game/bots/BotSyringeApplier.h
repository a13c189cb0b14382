#pragma once
// Syringe effects on a bot, started by a dart stuck in one of its limbs: more total hit points,
// more shot damage, a size change of the bot's object (a jump dose only runs its timer). The
// strength is the stock's level at the moment of the hit. The darts stuck for an effect are let
// go when it ends, and when the bot goes away, so the pool gets them back.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/arsenal/SyringeManager.h"

class Health;
class BotAggression;
class SyringeProcessor;
class SyringeProjectile;

class BotSyringeApplier : public eng::Component {
    ENG_COMPONENT(BotSyringeApplier, eng::Component)
public:
    static void Describe(eng::Schema<BotSyringeApplier>& s);

    // Settings
    eng::Ref<Health> _health;
    eng::Ref<BotAggression> _aggression;

    // The level is the dart's; effects read the stock's current level.
    void ApplyProcess(SyringeType type, int level, SyringeProjectile* connectedProjectile);
    void ReturnDefaultValue(SyringeType type, float value);
    void DeleteProcessor(SyringeType type);

    SyringeProcessor* GetProcessor(SyringeType type) const;
    size_t ProcessorCount() const { return _processors.size(); }

protected:
    void OnFrame() override;
    void OnDestroy() override;

private:
    void ApplyEffect(SyringeType type);
    int Level(SyringeType type) const;

    std::map<SyringeType, std::shared_ptr<SyringeProcessor>> _processors;
    std::vector<std::shared_ptr<SyringeProcessor>> _frameCopy;
};
