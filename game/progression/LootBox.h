#pragma once
// A box in the world that shows one item. Walking into its trigger asks for a rewarded ad; when
// the ad pays, the item rises out of the box (3 s), is counted for the rest of the run and
// equipped. Then the box cools down and can be opened again, or dissolves and is gone 6 s later.
// A box whose item is already unlocked for good hides at start; another source of its item
// removes it unless it is revealing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/IInteractable.h"
#include "game/core/ui/IPublicTimer.h"

namespace eng {
class FeedbackPlayer;
class Material;
class Renderer;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng

class LootBox : public eng::Component, public IInteractable, public IPublicTimer {
    ENG_COMPONENT(LootBox, eng::Component)
public:
    static void Describe(eng::Schema<LootBox>& s);

    // Seconds from the dissolve's start until the box is removed.
    static constexpr float kDissolveDelay = 5.0f;
    static constexpr float kDissolveTime = 1.0f;

    // Settings
    eng::Ref<eng::GameObject> _weapon;
    eng::Ref<eng::GameObject> _preview;
    eng::Ref<eng::Transform> _previewHolder;
    int _count = 1;
    std::vector<eng::Ref<eng::Renderer>> Renderers;
    std::shared_ptr<eng::Material> _dissolveMaterial;
    eng::Ref<eng::FeedbackPlayer> _openPlayer;
    eng::Ref<eng::FeedbackPlayer> _closePlayer;
    eng::Ref<eng::ui::Text> _nameText;
    eng::Ref<eng::ui::Image> _icon;
    int _coolDown = 0;

    // Notifications
    eng::Event<> OnOpen;

    void Interact() override;
    void Setup(eng::GameObject* weapon, eng::GameObject* preview, int count);
    void ApplyVisual();
    void GetReward();
    void Dissolve();
    void CheckItemUnlocked(const std::string& id);

    std::string ItemId() const;
    bool IsAvailable() const { return _isAvailable; }
    bool RewardInProgress() const { return _rewardInProgress; }

    TimeSpan Timer() const override { return _timer; }
    eng::Event<TimeSpan>& OnTimerUpdated() override { return _onTimerUpdated; }
    void SetOnTimerUpdated(const eng::Event<TimeSpan>& e) override { _onTimerUpdated = e; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    eng::Routine Reveal();
    eng::Routine CoolDown();

    bool _isAvailable = true;
    bool _rewardInProgress = false;
    bool _dissolving = false;
    eng::Ref<eng::GameObject> _previewInstance;
    eng::Ref<eng::Renderer> _visualPreview;
    TimeSpan _timer{0};
    eng::Event<TimeSpan> _onTimerUpdated;
};
