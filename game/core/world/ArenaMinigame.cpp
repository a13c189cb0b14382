/*
 * Plays rounds of the arena and chains them in automatic mode. TryStart checks the index and hands
 * over to Stage::Start, which subscribes to both columns and starts the Play routine that moves
 * them each frame. The first OnDone leads to End, which undoes the subscriptions and raises
 * OnStageEnded. In automatic mode AutoStep listens for that event and runs PauseThenNext, which
 * calls AutoStep again. A round started by StartGame has no such follow-up of its own.
 */
#include "game/core/world/ArenaMinigame.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/TimersHelper.h"

using Stage = ArenaMinigame::Stage;

// A key that is absent leaves its member as it was, while an unknown key throws, so a misspelt
// setting fails the load instead of being ignored.
void eng::Serde<Stage>::Read(const Json& j, Stage& m, LoadContext& ctx) {
    if (!j.is_object()) ThrowSetting("an arena stage (an object)", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "_columnPresenter") Serde<Ref<ColumnPresenter>>::Read(*it, m._columnPresenter, ctx);
        else if (k == "_columnReceiver") Serde<Ref<ColumnReceiver>>::Read(*it, m._columnReceiver, ctx);
        else if (k == "_presenterStart") Serde<Ref<ArenaPoint>>::Read(*it, m._presenterStart, ctx);
        else if (k == "_receiverStart") Serde<Ref<ArenaPoint>>::Read(*it, m._receiverStart, ctx);
        else if (k == "_presenterTarget") Serde<Ref<ArenaPoint>>::Read(*it, m._presenterTarget, ctx);
        else if (k == "_receiverTarget") Serde<Ref<ArenaPoint>>::Read(*it, m._receiverTarget, ctx);
        else if (k == "_wrongLines") Serde<std::vector<Ref<ArenaPathLine>>>::Read(*it, m._wrongLines, ctx);
        else if (k == "_isStarted") Serde<bool>::Read(*it, m._isStarted, ctx);
        else
            throw SettingError("unknown arena stage setting '" + k +
                               "' (expected _columnPresenter, _columnReceiver, _presenterStart, _receiverStart, "
                               "_presenterTarget, _receiverTarget, _wrongLines)");
    }
}

eng::Json eng::Serde<Stage>::Write(const Stage& m, SaveContext& ctx) {
    return Json{{"_columnPresenter", Serde<Ref<ColumnPresenter>>::Write(m._columnPresenter, ctx)},
                {"_columnReceiver", Serde<Ref<ColumnReceiver>>::Write(m._columnReceiver, ctx)},
                {"_presenterStart", Serde<Ref<ArenaPoint>>::Write(m._presenterStart, ctx)},
                {"_receiverStart", Serde<Ref<ArenaPoint>>::Write(m._receiverStart, ctx)},
                {"_presenterTarget", Serde<Ref<ArenaPoint>>::Write(m._presenterTarget, ctx)},
                {"_receiverTarget", Serde<Ref<ArenaPoint>>::Write(m._receiverTarget, ctx)},
                {"_wrongLines", Serde<std::vector<Ref<ArenaPathLine>>>::Write(m._wrongLines, ctx)},
                {"_isStarted", m._isStarted}};
}

// The play routine, the owner and the OnStageEnded subscribers are left out: they belong to the
// round the source is playing, and a copy must not stop or answer for it.
void eng::Serde<Stage>::Copy(const Stage& s, Stage& d, CopyContext& ctx) {
    Serde<Ref<ColumnPresenter>>::Copy(s._columnPresenter, d._columnPresenter, ctx);
    Serde<Ref<ColumnReceiver>>::Copy(s._columnReceiver, d._columnReceiver, ctx);
    Serde<Ref<ArenaPoint>>::Copy(s._presenterStart, d._presenterStart, ctx);
    Serde<Ref<ArenaPoint>>::Copy(s._receiverStart, d._receiverStart, ctx);
    Serde<Ref<ArenaPoint>>::Copy(s._presenterTarget, d._presenterTarget, ctx);
    Serde<Ref<ArenaPoint>>::Copy(s._receiverTarget, d._receiverTarget, ctx);
    Serde<std::vector<Ref<ArenaPathLine>>>::Copy(s._wrongLines, d._wrongLines, ctx);
    d._isStarted = s._isStarted;
}

void ArenaMinigame::Describe(eng::Schema<ArenaMinigame>& s) {
    s.Field("_stages", &ArenaMinigame::_stages, "the stages, one drawn at random each round")
        .Field("_autoOnStart", &ArenaMinigame::_autoOnStart, "start automatic mode at start")
        .Field("_isStarted", &ArenaMinigame::_isStarted, "automatic mode is wanted")
        .Field("_isProcessing", &ArenaMinigame::_isProcessing, "the automatic loop runs")
        .Op("StartGameAuto", &ArenaMinigame::StartGameAuto)
        .Op("StopGameAuto", &ArenaMinigame::StopGameAuto)
        .Op("StartGame", static_cast<void (ArenaMinigame::*)()>(&ArenaMinigame::StartGame))
        .Op("StartGameStage", static_cast<void (ArenaMinigame::*)(int)>(&ArenaMinigame::StartGame));
}

void ArenaMinigame::OnStart() {
    if (_autoOnStart) StartGameAuto();
}

void ArenaMinigame::StartGameAuto() {
    eng::Log::Info("StartGameAuto");
    if (_isProcessing) return;
    _isStarted = true;
    _isProcessing = true;
    AutoStep();
}

void ArenaMinigame::StopGameAuto() {
    eng::Log::Info("StopGameAuto");
    _isStarted = false;
}

void ArenaMinigame::AutoStep() {
    // With no stages, whatever index is drawn fails TryStart's range check, so an empty list takes
    // the same way out as a stage that refuses to start.
    const int index = eng::Random::Range(0, static_cast<int>(_stages.size()));
    if (!TryStart(index)) {
        // Nothing would ever end the round: the loop stops rather than wait for ever, and the
        // next StartGameAuto tries again.
        _isProcessing = false;
        _isStarted = false;
        return;
    }
    // The handlers keep a reference to this element, and Stage::Start captures its address too, so
    // _stages must not grow, shrink or be reassigned while a round runs.
    Stage& stage = _stages[static_cast<size_t>(index)];
    // Serves one round only: the same stage can be drawn again, and a handler left over from
    // before would start a second pause beside the new one.
    stage.OnStageEnded.Add(this, [this, &stage] {
        stage.OnStageEnded.Remove(this);
        StartRoutine(PauseThenNext());
    }, this);
}

eng::Routine ArenaMinigame::PauseThenNext() {
    co_await TimersHelper::Wait20;
    // The wish is read only after the wait, so a stop made during the round or during the pause
    // takes effect here.
    if (_isStarted) AutoStep();
    else _isProcessing = false;
}

void ArenaMinigame::StartGame() { StartGame(eng::Random::Range(0, static_cast<int>(_stages.size()))); }

// The result is dropped: a bad index or an incomplete stage shows up only in the log.
void ArenaMinigame::StartGame(int stage) { TryStart(stage); }

bool ArenaMinigame::TryStart(int stage) {
    if (stage < 0 || stage >= static_cast<int>(_stages.size())) {
        eng::Log::Error("{}: no arena stage {} (it has {})", gameObject().Name(), stage, _stages.size());
        return false;
    }
    return _stages[static_cast<size_t>(stage)].Start(this);
}

// Unset points are skipped, which lets a stage do without its start points.
void Stage::ForEachPoint(void (ArenaPoint::*op)()) {
    for (ArenaPoint* p : {_presenterStart.Get(), _receiverStart.Get(), _presenterTarget.Get(), _receiverTarget.Get()})
        if (p) (p->*op)();
}

bool Stage::Start(ArenaMinigame* owner) {
    ColumnPresenter* presenter = _columnPresenter.Get();
    ColumnReceiver* receiver = _columnReceiver.Get();
    if (!presenter || !receiver || !_presenterTarget || !_receiverTarget) {
        eng::Log::Error("{}: an arena stage needs both columns and both targets", owner->gameObject().Name());
        return false;
    }
    // Started again while it plays: one play routine and one End handler, never two.
    if (ArenaMinigame* old = _owner.Get()) old->StopRoutine(_playRoutine);
    presenter->OnDone.Remove(this);
    receiver->OnDone.Remove(this);

    // Both columns are sunk and their flags cleared before the warp below, so they change place
    // under the floor and will obey MoveTo again.
    presenter->Reset();
    receiver->Reset();
    presenter->OnDone.Add(this, [this] { End(); }, owner);
    receiver->OnDone.Add(this, [this] { End(); }, owner);
    ArenaColumn* p = presenter;
    ArenaColumn* r = receiver;
    // Links the columns so that the arrival of one finishes the other. Removing first keeps a
    // single link per direction however often the stage starts, since End leaves these links in
    // place. MakeDone raises no event, so the two can't call each other in a circle.
    p->OnDone.Remove(r, &ArenaColumn::MakeDone);
    r->OnDone.Remove(p, &ArenaColumn::MakeDone);
    p->OnDone.Add(r, &ArenaColumn::MakeDone);
    r->OnDone.Add(p, &ArenaColumn::MakeDone);
    // Without a start point Warp gets null and the column rises from where it stands.
    presenter->Warp(_presenterStart ? &_presenterStart->transform() : nullptr);
    receiver->Warp(_receiverStart ? &_receiverStart->transform() : nullptr);
    ForEachPoint(&ArenaPoint::Activate);
    // Remembered because the routine must be stopped through the component that started it, both
    // in End and on a restart.
    _owner = owner;
    _playRoutine = owner->StartRoutine(Play());
    for (auto& line : _wrongLines)
        if (ArenaPathLine* l = line.Get()) l->SetWrong(true);
    _isStarted = true;
    return true;
}

// The loop has no exit of its own; End or a new Start stops it. A freeze merely skips the moves,
// so the round resumes where it was. The references are looked up anew each frame because a column
// or target may be gone by then.
eng::Routine Stage::Play() {
    for (;;) {
        if (_isStarted && !GlobalFreezer::IsFreezed) {
            if (ColumnPresenter* p = _columnPresenter.Get()) p->MoveTo(_presenterTarget ? &_presenterTarget->transform() : nullptr);
            if (ColumnReceiver* r = _columnReceiver.Get()) r->MoveTo(_receiverTarget ? &_receiverTarget->transform() : nullptr);
        }
        co_await eng::WaitNextFrame{};
    }
}

// Reached from inside Play, when MoveTo raises OnDone. The partner may still get its MoveTo call
// in that same frame, but MakeDone has already closed it to further moves, so it raises no second
// arrival.
void Stage::End() {
    if (ArenaMinigame* owner = _owner.Get()) owner->StopRoutine(_playRoutine);
    _playRoutine = {};
    if (ColumnPresenter* p = _columnPresenter.Get()) p->OnDone.Remove(this);
    if (ColumnReceiver* r = _columnReceiver.Get()) r->OnDone.Remove(this);
    ForEachPoint(&ArenaPoint::Deactivate);
    for (auto& line : _wrongLines)
        if (ArenaPathLine* l = line.Get()) l->SetWrong(false);
    // Comes last, so listeners find the handlers removed, the points off and the lines reset.
    OnStageEnded.Raise();
}
