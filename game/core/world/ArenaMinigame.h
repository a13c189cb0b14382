#pragma once
// The arena floor hazard: a stage raises a presenter and a receiver column at their start points
// and slides them to their targets with the death wall stretched between them, its wrong path
// lines shown wide and red; the first column to arrive ends it. In automatic mode a random stage
// follows 20 s after each one ends, until StopGameAuto lets the running stage and pause finish.
// A stage without both columns and both targets would never end, so it refuses to start.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Serde.h"
#include "game/core/world/ArenaPathLine.h"
#include "game/core/world/ArenaPoint.h"
#include "game/core/world/ColumnPresenter.h"
#include "game/core/world/ColumnReceiver.h"

class ArenaMinigame : public eng::Component {
    ENG_COMPONENT(ArenaMinigame, eng::Component)
public:
    struct Stage {
        // Settings
        eng::Ref<ColumnPresenter> _columnPresenter;
        eng::Ref<ColumnReceiver> _columnReceiver;
        eng::Ref<ArenaPoint> _presenterStart;
        eng::Ref<ArenaPoint> _receiverStart;
        eng::Ref<ArenaPoint> _presenterTarget;
        eng::Ref<ArenaPoint> _receiverTarget;
        std::vector<eng::Ref<ArenaPathLine>> _wrongLines;

        // Run-time state
        bool _isStarted = false;
        eng::RoutineHandle _playRoutine;
        eng::Ref<ArenaMinigame> _owner;
        eng::Event<> OnStageEnded;

        // False (and nothing changed) when the stage lacks a column or a target.
        bool Start(ArenaMinigame* owner);
        eng::Routine Play();
        void End();

    private:
        void ForEachPoint(void (ArenaPoint::*op)());
    };

    static void Describe(eng::Schema<ArenaMinigame>& s);

    // Settings
    std::vector<Stage> _stages;
    bool _autoOnStart = false;

    // Run-time state
    bool _isStarted = false;
    bool _isProcessing = false;

    void StartGameAuto();
    void StopGameAuto();
    void StartGame();
    void StartGame(int stage);

protected:
    void OnStart() override;

private:
    void AutoStep();
    eng::Routine PauseThenNext();
    bool TryStart(int stage);
};

template <>
struct eng::Serde<ArenaMinigame::Stage> {
    static void Read(const Json& j, ArenaMinigame::Stage& m, LoadContext& ctx);
    static Json Write(const ArenaMinigame::Stage& m, SaveContext& ctx);
    static void Copy(const ArenaMinigame::Stage& s, ArenaMinigame::Stage& d, CopyContext& ctx);
};
