#pragma once
// The player's leg slot: creates the chosen leg implant from its template (one piece on the hips,
// or a right copy and its mirrored left twin on the legs), hides the body's legs it covers, runs
// it each frame and saves the choice under "equipedLegs". Removing it gives the mover back the
// hover settings recorded at start. Choosing none saves "" so the next start equips nothing.
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "game/player/CharRenderersController.h"
#include "game/player/LegsImplant.h"

class CharacterThirdPerson;

class LegsController : public eng::Component {
    ENG_COMPONENT(LegsController, eng::Component)
public:
    static void Describe(eng::Schema<LegsController>& s);

    static constexpr const char* kSaveKey = "equipedLegs";

    // Settings
    eng::Ref<eng::Transform> _rightLeg;
    eng::Ref<eng::Transform> _leftLeg;
    eng::Ref<eng::Transform> _hips;
    eng::Ref<eng::Transform> Spine;
    eng::Ref<CharRenderersController> _renderersController;
    eng::Ref<eng::GameObject> GrounderObject;
    eng::Ref<CharacterThirdPerson> _character;

    // State
    std::array<eng::Ref<eng::GameObject>, 2> _currentLegImplants;  // 0: main, 1: mirrored left copy
    eng::Ref<LegsImplant> _scriptImplant;
    float _defaultHoverHeight = 0;
    float _defaultHoverSpring = 0;
    float _defaultHoverDamper = 0;
    float _defaultSpherecastRadius = 0;
    float _defaultAirSpeed = 0;

    void SetImplant(eng::GameObject* implantTemplate);
    void RemoveImplants();
    LegsImplant* CurrentImplant() const { return _scriptImplant.Get(); }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void ShowLegs(bool lower, bool upper);
    void RecordDefaults();
    bool _recorded = false;
};
