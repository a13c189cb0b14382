#pragma once
// What the on-screen trackpad and the one-axis stick share: the three behaviour modes, the start
// and last press positions in the canvas, the optional touch area of the dynamic-origin mode, and
// the isolated mode that reads the pointer through actions of its own instead of UI events.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/ui/OnScreenControl.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

enum class OnScreenBehaviour : uint8_t {
    RelativePositionWithStaticOrigin = 0,
    ExactPositionWithStaticOrigin = 1,
    ExactPositionWithDynamicOrigin = 2,
};

template <>
struct eng::EnumNames<OnScreenBehaviour> {
    static constexpr const char* const list[] = {"RelativePositionWithStaticOrigin", "ExactPositionWithStaticOrigin",
                                                 "ExactPositionWithDynamicOrigin"};
    static constexpr const char* const* names = list;
    static constexpr int count = 3;
};

class OnScreenPointerControl : public eng::ui::OnScreenControl,
                               public eng::ui::IPointerDownHandler,
                               public eng::ui::IPointerUpHandler,
                               public eng::ui::IDragHandler {
    ENG_COMPONENT(OnScreenPointerControl, eng::ui::OnScreenControl)
public:
    using Behaviour = OnScreenBehaviour;
    static void Describe(eng::Schema<OnScreenPointerControl>& s);
    ~OnScreenPointerControl() override;

    // Settings
    float m_MovementRange = 50;
    float m_DynamicOriginRange = 100;
    std::string m_ControlPath;
    Behaviour m_Behaviour = Behaviour::RelativePositionWithStaticOrigin;
    bool m_UseIsolatedInputActions = false;

    // State
    std::unique_ptr<eng::input::InputAction> m_PointerDownAction;
    std::unique_ptr<eng::input::InputAction> m_PointerMoveAction;
    eng::Vector3 m_StartPos{0, 0, 0};
    eng::Vector2 m_PointerDownPos{0, 0};
    std::vector<eng::ui::RaycastResult> m_RaycastResults;
    std::unique_ptr<eng::ui::PointerEventData> m_PointerEventData;

    float movementRange() const { return m_MovementRange; }
    void SetMovementRange(float v) { m_MovementRange = v; }
    float dynamicOriginRange() const { return m_DynamicOriginRange; }
    void SetDynamicOriginRange(float v);
    bool useIsolatedInputActions() const { return m_UseIsolatedInputActions; }
    void SetUseIsolatedInputActions(bool v) { m_UseIsolatedInputActions = v; }
    Behaviour behaviour() const { return m_Behaviour; }
    void SetBehaviour(Behaviour b) { m_Behaviour = b; }
    const std::string& controlPathInternal() const override { return m_ControlPath; }
    void SetControlPathInternal(const std::string& p) override { m_ControlPath = p; }

    void OnPointerDown(eng::ui::PointerEventData& e) override;
    void OnDrag(eng::ui::PointerEventData& e) override;
    void OnPointerUp(eng::ui::PointerEventData& e) override;

protected:
    void OnStart() override;

    // The three steps; `screen` is a screen point.
    void BeginInteraction(const eng::Vector2& screen);
    virtual void MoveStep(const eng::Vector2& screen) = 0;
    virtual void EndInteraction() = 0;
    virtual const char* ErrorLine() const = 0;
    virtual bool TurnsDragThresholdOff() const = 0;

    // The canvas rectangle: the first rectangle found upward from the parent; null logs the error line.
    eng::ui::RectTransform* CanvasRect() const;
    bool ToCanvasLocal(const eng::Vector2& screen, eng::Vector2& local) const;
    void PlaceAt(const eng::Vector2& anchored);
    eng::Vector2 Start2() const { return {m_StartPos.x, m_StartPos.y}; }

private:
    void SetupIsolated();
    void OnPointerDownIsolated(const eng::input::CallbackContext& c);
    void OnPointerUpIsolated(const eng::input::CallbackContext& c);
    void OnPointerMoveIsolated(const eng::input::CallbackContext& c);

    eng::Ref<eng::GameObject> _dynamicOrigin;
    bool _moveSubscribed = false;
};
