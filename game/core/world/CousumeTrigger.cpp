/*
 * Turns deliveries into counts, completions and resets. A delivered object enters at AddCount,
 * which raises OnScore, completes once the target is reached, refreshes the text and starts the
 * routine that removes the object. Complete and ResetTrigger can also be called directly, as
 * ConsumeTriggerCompleteSaver does to replay a completion. _counter covers the current round,
 * while _usingCount adds up completions until a reset.
 */
#include "game/core/world/CousumeTrigger.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/core/TimersHelper.h"
#include "game/core/render/ReplaceMaterialsAbstract.h"

void CousumeTrigger::Describe(eng::Schema<CousumeTrigger>& s) {
    s.Field("Trigger", &CousumeTrigger::Trigger, "the delivery source (a component implementing ITriggerObjectEvent)")
        .Field("_targetCount", &CousumeTrigger::_targetCount, "deliveries needed for a completion")
        .Field("_totalUsingCount", &CousumeTrigger::_totalUsingCount, "completions allowed; -1 for no limit")
        .Field("_onTotalCOmpletePlayer", &CousumeTrigger::_onTotalCOmpletePlayer, "played at the last allowed completion (optional)")
        .Field("_onResetPlayer", &CousumeTrigger::_onResetPlayer, "played on a reset (optional)")
        .Field("_textField", &CousumeTrigger::_textField, "shows count/target (optional)")
        .Field("OnCompletedEvent", &CousumeTrigger::OnCompletedEvent, "called at each completion")
        .Field("OnResetedEvent", &CousumeTrigger::OnResetedEvent, "called at each reset")
        .Op("Complete", &CousumeTrigger::Complete)
        .Op("ResetTrigger", &CousumeTrigger::ResetTrigger)
        .Op("SetCount", &CousumeTrigger::SetCount)
        .Op("UpdateText", &CousumeTrigger::UpdateText);
}

void CousumeTrigger::OnCreate() {
    if (ITriggerObjectEvent* source = _trigger()) source->GetOnTriggered().Add(this, &CousumeTrigger::AddCount);
    else eng::Log::Warning("{}: no delivery source, nothing will be counted", gameObject().Name());
    UpdateText();
}

void CousumeTrigger::OnEnable() {
    if (!_tempResetOnEnable) return;
    // Cleared before the reset runs, so a listener that switches the trigger off and on again does
    // not start a second one.
    _tempResetOnEnable = false;
    RunReset();
}

void CousumeTrigger::AddCount(eng::GameObject* obj) {
    if (!obj) return;
    eng::Log::Info("{} triggered", obj->Name());
    ++_counter;
    // With a target of 3, the third delivery raises OnScore(3), then OnCompleted, then OnScore(0)
    // from Complete, and the text ends at "0/3".
    OnScore.Raise(_counter);
    const std::string& name = gameObject().Name();
    if (_counter < _targetCount) {
        AnalyticsSender::SendEvent(AnalyticsSender::RemoveSpaces("ConsumeScored_" + name + "_" + std::to_string(_counter)));
    } else {
        AnalyticsSender::SendEvent(AnalyticsSender::RemoveSpaces("ConsumeComplete_" + name));
        Complete();
    }
    UpdateText();
    StartRoutine(DestroyTarget(obj));
}

// Does not check the count, so a direct call completes at once. Listeners of both completion
// events run before _counter is cleared: they still see the reached count, and a count they set
// themselves is overwritten with 0.
void CousumeTrigger::Complete() {
    OnCompleted.Raise();
    OnCompletedEvent.Invoke();
    _counter = 0;
    OnScore.Raise(0);
    if (_totalUsingCount == -1) return;
    ++_usingCount;
    // Equality makes the final step run once: with a limit of 2 it runs at the second completion,
    // and a third one passes it by until a reset clears _usingCount.
    if (_usingCount == _totalUsingCount) {
        if (eng::FeedbackPlayer* p = _onTotalCOmpletePlayer.Get()) p->Play();
        SetEnabled(false);
    }
}

void CousumeTrigger::ResetTrigger() {
    eng::Log::Info("Trigger reset call {}", gameObject().Name());
    if (!gameObject().ActiveInHierarchy()) {
        // Enabling it here would run nothing (the object is inactive); the reset waits for it.
        _tempResetOnEnable = true;
        SetEnabled(true);
        return;
    }
    // A trigger switched off by its last completion has to be on again; its OnEnable finds no
    // pending reset here, so RunReset is called directly.
    SetEnabled(true);
    RunReset();
}

void CousumeTrigger::RunReset() {
    eng::Log::Info("Trigger reset {}", gameObject().Name());
    // Code listeners run while _usingCount still holds the old number; the scene event below comes
    // after it is back to 0.
    OnReseted.Raise();
    _usingCount = 0;
    OnResetedEvent.Invoke();
    if (eng::FeedbackPlayer* p = _onTotalCOmpletePlayer.Get()) {
        p->Stop();
        p->Reset();
    }
    if (eng::FeedbackPlayer* p = _onResetPlayer.Get()) p->Play();
}

// Neither raises OnScore nor checks the target: a count of 2 set against a target of 3 shows
// "2/3", and the next delivery completes.
void CousumeTrigger::SetCount(int count) {
    _counter = count;
    UpdateText();
}

void CousumeTrigger::UpdateText() {
    if (eng::ui::Text* t = _textField.Get()) t->text = std::to_string(_counter) + "/" + std::to_string(_targetCount);
}

// Takes a Ref because the object may be destroyed by something else during the wait. An object
// without a ReplaceMaterialsAbstract gets no dissolve but is still destroyed afterwards.
eng::Routine CousumeTrigger::DestroyTarget(eng::Ref<eng::GameObject> obj) {
    if (eng::GameObject* o = obj.Get()) {
        if (auto* replace = o->GetComponent<ReplaceMaterialsAbstract>()) {
            replace->Replace();
            if (auto* r = o->GetComponentInChildren<eng::Renderer>()) {
                eng::Ref<eng::Renderer> renderer = r;
                // Read after Replace, so the dissolve starts from the materials the renderer holds
                // now.
                const auto& materials = r->GetMaterials();
                for (size_t i = 0; i < materials.size(); ++i) {
                    if (!materials[i]) continue;
                    eng::Tweens::Float(r, materials[i]->GetFloat("_Dissolve"), 1.0f, 1.0f, [renderer, i](float v) {
                        // Each step looks up the renderer and the slot again, since either may be
                        // gone before the tween ends.
                        eng::Renderer* rr = renderer.Get();
                        if (!rr || i >= rr->GetMaterials().size()) return;
                        if (const auto& m = rr->GetMaterials()[i]) m->SetFloat("_Dissolve", v);
                    });
                }
            }
        }
    }
    co_await TimersHelper::Wait1;
    if (eng::GameObject* o = obj.Get()) eng::Destroy(o);
}
