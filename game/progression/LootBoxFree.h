#pragma once
// The boss drop: a free box that, each time it is shown, picks an item of its pool that is not
// unlocked for good yet (a random one, else the first locked one in pool order) and unlocks it
// for good when the player walks in. With every pool item unlocked it stays hidden. One reveal
// per opening: entries while revealing or cooling down do nothing.
#include <string>
#include <vector>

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

class LootBoxFree : public eng::Component, public IInteractable, public IPublicTimer {
    ENG_COMPONENT(LootBoxFree, eng::Component)
public:
    static void Describe(eng::Schema<LootBoxFree>& s);

    // Settings
    std::vector<eng::Ref<eng::GameObject>> _itemsPool;
    eng::Ref<eng::GameObject> _preview;
    eng::Ref<eng::Transform> _previewHolder;
    int _count = 1;  // shown as a label only
    std::vector<eng::Ref<eng::Renderer>> Renderers;
    std::shared_ptr<eng::Material> _dissolveMaterial;
    eng::Ref<eng::FeedbackPlayer> _openPlayer;
    eng::Ref<eng::FeedbackPlayer> _closePlayer;
    eng::Ref<eng::ui::Text> _countTextField;
    eng::Ref<eng::ui::Image> _icon;
    int _coolDown = 0;

    // Notifications
    eng::Event<> OnOpen;

    void Interact() override;
    void ApplyVisual();
    void GetReward();

    eng::GameObject* Item() const { return _item.Get(); }
    std::string ItemId() const;
    bool IsAvailable() const { return _isAvailable; }
    // The pool entry to offer: a random locked one, else the first locked one; none when all are.
    eng::GameObject* ChooseItem() const;

    TimeSpan Timer() const override { return _timer; }
    eng::Event<TimeSpan>& OnTimerUpdated() override { return _onTimerUpdated; }
    void SetOnTimerUpdated(const eng::Event<TimeSpan>& e) override { _onTimerUpdated = e; }

protected:
    void OnEnable() override;

private:
    eng::Routine Reveal();
    eng::Routine CoolDown();

    eng::Ref<eng::GameObject> _item;
    bool _isAvailable = true;
    bool _rewardInProgress = false;
    eng::Ref<eng::GameObject> _previewInstance;
    eng::Ref<eng::Renderer> _visualPreview;
    TimeSpan _timer{0};
    eng::Event<TimeSpan> _onTimerUpdated;
};
