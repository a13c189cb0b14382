#pragma once
// Zooms the player's follow camera in while the player aims: ToggleZoom(true) sets the zoomed
// distance, tracked-object height and field of view at once, ToggleZoom(false) puts back the
// values the camera had when this was created. It follows the player's aim toggle.
#include "engine/camera/FollowFraming.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"

class GameControls;

class ViewToggler : public eng::Component {
    ENG_COMPONENT(ViewToggler, eng::Component)
public:
    static void Describe(eng::Schema<ViewToggler>& s);

    // Settings
    eng::Ref<eng::VirtualCamera> _3rdPersonCam;
    float _zoomedDistance = 2.2f;
    float _zoomedYOffset = 0.3f;
    float _zoomedFOV = 35.0f;
    int _3rdPersonMask = -1;              // read by nothing
    int _1stPersonMask = -1;              // read by nothing
    eng::Ref<eng::Component> character;  // the player's mover; read by nothing

    // State
    eng::Ref<eng::FollowFraming> _3rdPersonCamFraming;
    float _unzoomedDistance = 0;
    float _unzoomedYOffset = 0;
    float _unzoomedFOV = 0;
    eng::Ref<eng::Camera> _camera;

    // Kept for other code; nothing reads or raises them.
    static inline bool IsFP = false;
    static inline eng::Event<bool> OnViewChanged;
    static inline ::GameControls* _gameControls = nullptr;

    void ToggleZoom(bool isZoomed);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
