/*
 * Runs a countdown as a routine that steps a stored span down and redraws the text after each
 * step. SetTimer stores and shows the span, then replaces a running routine; the handle in
 * _coroutine lets it and OnDisable stop the old one.
 */
#include "game/core/ui/GUITimer.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextFormat.h"
#include "game/core/TimersHelper.h"

void GUITimer::Describe(eng::Schema<GUITimer>& s) {
    s.Field("_textField", &GUITimer::_textField, "the countdown text")
        .Field("_isUnscaled", &GUITimer::_isUnscaled, "count in real time")
        .Field("format", &GUITimer::format, "time-span format of the text")
        .Op("SetTimer", static_cast<void (GUITimer::*)(int)>(&GUITimer::SetTimer));
}

std::string GUITimer::StandardText(TimeSpan span) { return eng::ui::TextFormat::TimeSpan(span, "c"); }

void GUITimer::SetTimer(TimeSpan span) {
    eng::Log::Info("set timer " + StandardText(span));
    _timer = span;
    Show();
    if (_coroutine) StopRoutine(_coroutine);
    _coroutine = {};
    // On an inactive object the span is stored and shown but doesn't count down, so activate the
    // object before calling SetTimer.
    if (gameObject().ActiveInHierarchy()) _coroutine = StartRoutine(Tick());
}

void GUITimer::Show() {
    if (_textField) eng::ui::TextFormat::SetTimeSpan(*_textField, _timer, format);
}

eng::Routine GUITimer::Tick() {
    while (_timer.count() > 0) {
        if (_isUnscaled) co_await TimersHelper::Wait1rt;
        else co_await TimersHelper::Wait1;
        _timer -= TimersHelper::_timeOne;
        Show();
    }
    // Cleared before the event, so a listener that calls SetTimer doesn't try to stop the routine
    // it is being called from.
    _coroutine = {};
    OnTimerEnd.Raise();
}

void GUITimer::OnDisable() {
    if (_coroutine) StopRoutine(_coroutine);
    _coroutine = {};
}
