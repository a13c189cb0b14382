#pragma once
// The player's input: reads "Move" and "Jump" of the shared input map each frame into the record
// the mover reads. The static Player is the player handle of the whole game; the newest instance
// wins and destroys the older one's object. A jump press stays set until the mover uses it, so a
// tap shorter than a physics step still jumps and a held button keeps jumping.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/input/InputAction.h"

class GameControls;

class UserControlThirdPerson : public eng::Component {
    ENG_COMPONENT(UserControlThirdPerson, eng::Component)
public:
    static void Describe(eng::Schema<UserControlThirdPerson>& s);

    struct State {
        eng::Vector2 input{0, 0};
        eng::Vector3 move{0, 0, 0};
        bool jump = false;
    };

    // Settings
    bool walkByDefault = false;
    bool canJump = true;

    // State
    bool _isJumpProcessed = false;
    State state;
    eng::Ref<eng::Transform> cam;

    static inline eng::Ref<UserControlThirdPerson> Player;
    static inline GameControls* _gameControls = nullptr;

    // True while "Jump" of the shared map is pressed.
    static bool IsJumpHolding();
    // Marks the current jump press as used.
    void JumpProcessed() { _isJumpProcessed = true; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void JumpPerformed(const eng::input::CallbackContext& context);
    void JumpCanceled(const eng::input::CallbackContext& context);
    eng::Routine ReleaseWhenProcessed();
    eng::RoutineHandle _release;
};
