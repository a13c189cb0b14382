#pragma once
// Drops loot boxes from the sky onto random deploy points, one at a time: a box comes 60 to 120 s
// after the scene starts and again that long after the previous box was opened. A dropped box
// offers a preset whose item is not unlocked for good; when its box goes without being opened
// (another source of its item removed it), the next drop is planned all the same, so the chain
// never ends. A box that reopens after a cooldown plans no further drops.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/progression/LootPreset.h"

namespace eng {
class FeedbackPlayer;
class LineRenderer;
}  // namespace eng
class LootBox;

class DeployingLootBox : public eng::Component {
    ENG_COMPONENT(DeployingLootBox, eng::Component)
public:
    static void Describe(eng::Schema<DeployingLootBox>& s);

    static constexpr float kDropHeight = 200.0f;
    static constexpr float kFallTime = 15.0f;

    // Settings
    eng::Ref<eng::GameObject> _lootBox;
    std::vector<LootPreset> _lootList;
    std::vector<eng::Ref<eng::Transform>> _deployPoints;
    eng::Vector2 _delpoyInterval{60, 120};
    eng::Ref<eng::LineRenderer> _spawnRay;
    eng::Ref<eng::FeedbackPlayer> _deployPlayer;
    eng::Vector4 Length{1, 1, 1, 1};

    // Starts the next drop (after a fresh wait).
    void SpawnNext();

    LootBox* BoxInstance() const { return _boxInstance.Get(); }
    eng::Vector3 UpPoint() const { return _upPoint; }
    eng::Vector3 DownPoint() const { return _downPoint; }
    // A preset whose item is not unlocked for good, at random; none when every one is.
    const LootPreset* ChoosePreset() const;

protected:
    void OnStart() override;

private:
    eng::Routine Drop();
    void BoxOpened();

    eng::Ref<LootBox> _boxInstance;
    eng::RoutineHandle _drop;
    eng::Vector3 _upPoint{0, 0, 0};
    eng::Vector3 _downPoint{0, 0, 0};
};
