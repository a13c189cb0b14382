#pragma once
// Keeps a consume trigger's progress and completion in the saved preferences: "<id>" is 1 once
// completed (0 after a reset), "<id>C" the count after each change. At start a saved completion
// is replayed (its listeners rebuild what it unlocked) and the saved count restored.
#include <string>

#include "engine/core/Component.h"
#include "game/core/world/CousumeTrigger.h"

class ConsumeTriggerCompleteSaver : public eng::Component {
    ENG_COMPONENT(ConsumeTriggerCompleteSaver, eng::Component)
public:
    static void Describe(eng::Schema<ConsumeTriggerCompleteSaver>& s);

    // Settings
    eng::Ref<CousumeTrigger> _consumeTrigger;
    std::string _saveId;

    void SetScore(int score);
    void SetComplete();
    void ResetComplete();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    std::string _saveProgressId;
    bool _listening = false;
};
