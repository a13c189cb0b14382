#pragma once
// A countdown text: shows the span with its format, steps it down once a second (game or real
// time) and raises OnTimerEnd once it reaches 0. A new SetTimer restarts it; disabling stops it
// without the end.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/core/ui/IPublicTimer.h"


class GUITimer : public eng::Component {
    ENG_COMPONENT(GUITimer, eng::Component)
public:
    static void Describe(eng::Schema<GUITimer>& s);

    eng::Event<> OnTimerEnd;
    std::string format = "hh\\:mm\\:ss";

    void SetTimer(TimeSpan span);
    void SetTimer(int seconds) { SetTimer(std::chrono::seconds(seconds)); }
    void SetUnscaled(bool unscaled) { _isUnscaled = unscaled; }
    void SetTextField(eng::ui::Text* text) { _textField = text; }
    bool IsUnscaled() const { return _isUnscaled; }
    TimeSpan Remaining() const { return _timer; }
    bool IsTicking() const { return _coroutine.Running(); }

    // "c" form: [d.]hh:mm:ss, as in 00:00:03.
    static std::string StandardText(TimeSpan span);

protected:
    void OnDisable() override;

private:
    eng::Routine Tick();
    void Show();

    eng::Ref<eng::ui::Text> _textField;
    bool _isUnscaled = false;
    TimeSpan _timer{0};
    eng::RoutineHandle _coroutine;
};
