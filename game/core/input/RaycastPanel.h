#pragma once
// The tap panel: a tap on the screen casts a ray from the main camera into the world and
// activates the RaycastInteractionTarget on the collider it hits (doors, switches, pickups).
#include <memory>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/ui/PointerEvents.h"
#include "game/core/input/Controls.h"

namespace eng {
class Camera;
}

class RaycastPanel : public Controls {
    ENG_COMPONENT(RaycastPanel, Controls)
public:
    static void Describe(eng::Schema<RaycastPanel>& s);

    // Settings
    float _raycastDistance = 50;
    int _layerMask = -1;
    // Kept for scene files; nothing reads them.
    eng::Ref<eng::GameObject> _graphicRaycaster;
    eng::Vector2 _clickPosition{0, 0};
    int touchFramesInterval = 4;

    // State
    eng::Ref<eng::Camera> _camera;
    std::unique_ptr<eng::ui::PointerEventData> _clickData;
    std::vector<eng::ui::RaycastResult> _raycastResults;
    eng::Vector2 _clickPos{0, 0};

    void SetPoint(const eng::input::CallbackContext& context);
    void SetPoint(eng::Vector2 position);
    void OnClick(const eng::input::CallbackContext& context);
    void OnClick(eng::Vector2 position);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    bool _subscribed = false;
};
