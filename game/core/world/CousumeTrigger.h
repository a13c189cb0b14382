#pragma once
// Counts objects delivered by an id source (a bin, a mouth, a plate) toward a target count, shows
// "count/target", dissolves and removes each delivered object, and completes when the target is
// reached: the count goes back to 0 and, with a limit of completions, the last one plays the
// final feedback and switches the trigger off (deliveries still count while it is off).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ui/Graphic.h"
#include "game/core/IAction.h"
#include "game/core/ITriggerObjectEvent.h"

class CousumeTrigger : public eng::Component, public IAction {
    ENG_COMPONENT(CousumeTrigger, eng::Component)
public:
    static void Describe(eng::Schema<CousumeTrigger>& s);

    // Settings
    eng::Ref<eng::Component> Trigger;  // implements ITriggerObjectEvent
    int _targetCount = 1;
    int _totalUsingCount = -1;  // completions allowed; -1 for no limit
    eng::Ref<eng::FeedbackPlayer> _onTotalCOmpletePlayer;  // optional
    eng::Ref<eng::FeedbackPlayer> _onResetPlayer;           // optional
    eng::Ref<eng::ui::Text> _textField;                     // optional
    eng::SceneEvent OnCompletedEvent;
    eng::SceneEvent OnResetedEvent;

    // Notifications
    eng::Event<> OnCompleted;
    eng::Event<int> OnScore;
    eng::Event<> OnReseted;

    // IAction: the completion.
    eng::Event<>& GetOnInvoke() override { return OnCompleted; }
    void SetOnInvoke(const eng::Event<>& e) override { OnCompleted = e; }

    ITriggerObjectEvent* _trigger() const { return dynamic_cast<ITriggerObjectEvent*>(Trigger.Get()); }

    void AddCount(eng::GameObject* obj);
    void Complete();
    void ResetTrigger();
    void SetCount(int count);
    void UpdateText();
    eng::Routine DestroyTarget(eng::Ref<eng::GameObject> obj);

    int Count() const { return _counter; }
    int UsingCount() const { return _usingCount; }
    bool ResetPending() const { return _tempResetOnEnable; }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void RunReset();

    int _counter = 0;
    int _usingCount = 0;
    bool _tempResetOnEnable = false;
};
