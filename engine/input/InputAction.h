#pragma once
// Input actions: named, typed inputs bound to device controls through paths, composites,
// processors and interactions, with started / performed / canceled notifications. Maps and assets
// are read from a description file, so several independent instances of one map can exist, each
// enabled on its own and all reading the same devices.
//
// Choices where devices disagree:
// - Several bindings of one action: the most actuated control drives it (largest magnitude after
//   processors; the earlier binding on a tie). A resting stick never masks a pressed key and two
//   devices never add up beyond their range.
// - 2D-vector composites normalise diagonals by default ("DigitalNormalized"), so keys are never
//   faster than a full stick; "2DVector(mode=1)" keeps the raw (±1, ±1), "mode=2" reads analog parts.
// - The Tap interaction performs on a release within 0.2 s of unscaled time (so it works while the
//   game is paused) and cancels once the press is held longer.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/input/ControlPath.h"

namespace eng::input {

class InputAction;
class InputActionMap;

enum class InputActionType : uint8_t { Value, Button, PassThrough };
enum class InputActionPhase : uint8_t { Disabled, Waiting, Started, Performed, Canceled };

struct InputMapError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    double time = 0;       // unscaled seconds
    double startTime = 0;  // when the current press or actuation began
    ControlSource control;
    Vector2 value{0, 0};
    bool tap = false;  // raised by the Tap interaction

    template <class T>
    T ReadValue() const;
    bool ReadValueAsButton() const;
    bool started() const { return phase == InputActionPhase::Started; }
    bool performed() const { return phase == InputActionPhase::Performed; }
    bool canceled() const { return phase == InputActionPhase::Canceled; }
};
template <>
inline float CallbackContext::ReadValue<float>() const { return value.x; }
template <>
inline Vector2 CallbackContext::ReadValue<Vector2>() const { return value; }

struct InputProcessor {
    enum class Kind : uint8_t { Scale, ScaleVector2, Invert, InvertVector2, NormalizeVector2, Clamp } kind;
    float a = 1, b = 1;
};

struct InputInteraction {
    enum class Kind : uint8_t { None, Tap } kind = Kind::None;
    float duration = 0.2f;
    float pressPoint = 0.5f;
};

// One binding as the description lists it (composites and their parts are entries of their own).
struct InputBinding {
    std::string name;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;
};

class InputAction {
public:
    InputAction(std::string name, InputActionType type = InputActionType::Value, std::string expectedControlType = "",
                bool initialStateCheck = false);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return _name; }
    InputActionType type() const { return _type; }
    const std::string& expectedControlType() const { return _expectedControlType; }
    bool initialStateCheck() const { return _initialStateCheck; }
    InputActionMap* actionMap() const { return _map; }

    // Adds a plain binding; throws InputMapError on a bad path, processor or interaction.
    void AddBinding(const std::string& path, const std::string& interactions = "", const std::string& processors = "");
    // Adds a composite ("2DVector", "1DAxis") and then its parts (role, path) in order.
    void AddComposite(const std::string& composite, const std::vector<std::pair<std::string, std::string>>& parts,
                      const std::string& processors = "");
    const std::vector<InputBinding>& bindings() const { return _bindingEntries; }

    void Enable();
    void Disable();
    bool enabled() const { return _phase != InputActionPhase::Disabled; }
    InputActionPhase phase() const { return _phase; }

    template <class T>
    T ReadValue() const;
    bool IsPressed() const;
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;
    bool triggered() const { return WasPerformedThisFrame(); }
    // The control that drives the action now.
    const ControlSource& activeControl() const { return _value.source; }

    Event<const CallbackContext&> started;
    Event<const CallbackContext&> performed;
    Event<const CallbackContext&> canceled;

    // The input step runs this for every enabled action, in the order they were enabled.
    void Update();

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    struct Part {
        int role = 0;  // composite part index
        ControlPath path;
        std::vector<InputProcessor> processors;
    };
    struct Resolved {
        enum class Composite : uint8_t { None, Vector2D, Axis1D } composite = Composite::None;
        int mode = 0;  // 2D: 0 digital normalised, 1 digital, 2 analog
        ControlPath path;
        std::vector<Part> parts;
        std::vector<InputProcessor> processors;
        InputInteraction interaction;
        // interaction state
        bool pressed = false;
        bool timedOut = false;
        double pressTime = 0;
    };

    void AddEntry(const InputBinding& b, const std::string& where);
    ControlSample Evaluate(const Resolved& r) const;
    void UpdateDefault(const ControlSample& s, bool quickTap);
    void UpdateTap(Resolved& r, const ControlSample& s, double now);
    void Start(const ControlSample& s);
    void Perform(const ControlSample& s, bool backToWaiting, bool tap);
    void Cancel(const ControlSample& s);
    void Raise(const Event<const CallbackContext&>& e, InputActionPhase phase, const ControlSample& s, bool tap);

    std::string _name;
    InputActionType _type;
    std::string _expectedControlType;
    bool _initialStateCheck;
    InputActionMap* _map = nullptr;
    std::vector<InputBinding> _bindingEntries;
    std::vector<Resolved> _resolved;
    int _openComposite = -1;

    InputActionPhase _phase = InputActionPhase::Disabled;
    ControlSample _value;       // the most actuated binding this frame
    Vector2 _lastValue{0, 0};   // last value reported by a value action
    bool _defaultPressed = false;
    bool _ignoreUntilChange = false;
    double _startTime = 0;
    uint64_t _pressedFrame = UINT64_MAX, _releasedFrame = UINT64_MAX, _performedFrame = UINT64_MAX;
};
template <>
inline float InputAction::ReadValue<float>() const { return _value.value.x; }
template <>
inline Vector2 InputAction::ReadValue<Vector2>() const { return _value.value; }

class InputActionMap {
public:
    explicit InputActionMap(std::string name) : _name(std::move(name)) {}
    const std::string& name() const { return _name; }
    InputAction& AddAction(std::string name, InputActionType type, std::string expectedControlType = "",
                           bool initialStateCheck = false);
    InputAction* FindAction(std::string_view name) const;
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return _actions; }
    void Enable();
    void Disable();
    bool enabled() const;

private:
    std::string _name;
    std::vector<std::unique_ptr<InputAction>> _actions;
};

class InputActionAsset {
public:
    // Builds from a description: {"name", "maps": [{"name", "actions": [...], "bindings": [...]}]}.
    // Throws InputMapError naming `label` and the entry at fault.
    static std::unique_ptr<InputActionAsset> FromJson(const Json& description, const std::string& label);
    // Reads the file (cached per path, so every instance parses it once); throws InputMapError.
    static std::unique_ptr<InputActionAsset> FromFile(const std::string& path);

    const std::string& name() const { return _name; }
    InputActionMap* FindActionMap(std::string_view name) const;
    // "Map/Action" or the first action of that name in any map.
    InputAction* FindAction(std::string_view name) const;
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return _maps; }
    // Every action of every map, in description order.
    std::vector<InputAction*> actions() const;
    void Enable();
    void Disable();

private:
    std::string _name;
    std::vector<std::unique_ptr<InputActionMap>> _maps;
};

// Parsers shared with on-screen controls and tests; throw InputMapError with a short reason.
std::vector<InputProcessor> ParseProcessors(std::string_view text);
InputInteraction ParseInteractions(std::string_view text);

}  // namespace eng::input
