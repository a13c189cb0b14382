// The desktop window on SDL2 and OpenGL 3.3: device events into the input layer, the frame loop
// at the display's rate (vsync, 60 fps when vsync is missing), F11 for fullscreen, and
// `--screenshot` both in the window and without any display through an off-screen context.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "app/AppModules.h"
#include "app/CursorRelease.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Devices.h"
#include "engine/render/RenderModule.h"
#include "engine/render/gl/Offscreen.h"

namespace {

namespace in = eng::input;

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
constexpr double kTargetFrame = 1.0 / 60.0;
constexpr float kCaptureDelta = 1.0f / 60.0f;  // screenshots step fixed frames so they repeat

// Letters, 1 to 9 and F1 to F12 are mapped by their distance from the first of each run, so
// in::Key must list them in the same unbroken order: SDL_SCANCODE_C is 2 past A and gives the key
// 2 past Key::A. Scancodes stand for positions on the keyboard, not for the letters of a layout. A
// key without a match gives None, which PollEvents drops.
in::Key KeyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<in::Key>(static_cast<int>(in::Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<in::Key>(static_cast<int>(in::Key::Digit1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<in::Key>(static_cast<int>(in::Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL puts 0 after 9, outside the run that starts at 1, so it needs its own case.
        case SDL_SCANCODE_0: return in::Key::Digit0;
        case SDL_SCANCODE_SPACE: return in::Key::Space;
        case SDL_SCANCODE_RETURN: return in::Key::Enter;
        case SDL_SCANCODE_KP_ENTER: return in::Key::Enter;
        case SDL_SCANCODE_ESCAPE: return in::Key::Escape;
        case SDL_SCANCODE_TAB: return in::Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return in::Key::Backspace;
        case SDL_SCANCODE_LSHIFT: return in::Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return in::Key::RightShift;
        case SDL_SCANCODE_LCTRL: return in::Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return in::Key::RightCtrl;
        case SDL_SCANCODE_LALT: return in::Key::LeftAlt;
        case SDL_SCANCODE_RALT: return in::Key::RightAlt;
        case SDL_SCANCODE_UP: return in::Key::UpArrow;
        case SDL_SCANCODE_DOWN: return in::Key::DownArrow;
        case SDL_SCANCODE_LEFT: return in::Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return in::Key::RightArrow;
        default: return in::Key::None;
    }
}

// On false, out is left unset and must not be read; PollEvents then ignores the button.
bool PadButtonOf(uint8_t b, in::GamepadButton& out) {
    using GB = in::GamepadButton;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = GB::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GB::East; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GB::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GB::North; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GB::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GB::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GB::LeftStickPress; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GB::RightStickPress; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GB::Start; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GB::Select; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GB::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GB::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GB::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GB::DpadRight; return true;
        default: return false;
    }
}

// Owns the SDL window, the OpenGL context and the open gamepad until it is destroyed. Each turn of
// Run feeds the device events to the input layer, settles who holds the mouse and then lets the
// engine run one frame, so a frame sees the input that came in before it.
class Window {
public:
    Window(eng::Engine& engine, const AppConfig& cfg) : _engine(engine), _cfg(cfg) {}
    ~Window() { Close(); }

    // Each stage needs the one before it. On a failure the handles made so far stay set and the
    // destructor gives them back; Run must not follow a false, since _window or _render may be
    // null.
    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
            eng::Log::Info("No window: {}", SDL_GetError());
            return false;
        }
        _sdl = true;
        // SDL reads these attributes while it creates the window and the context, so they have to
        // be set first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (_cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        _window = SDL_CreateWindow("Ragdoll Sandbox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                                   kDefaultHeight, flags);
        if (!_window) {
            eng::Log::Info("No window: {}", SDL_GetError());
            return false;
        }
        _gl = SDL_GL_CreateContext(_window);
        if (!_gl) {
            eng::Log::Info("No OpenGL 3.3 context: {}", SDL_GetError());
            return false;
        }
        // SDL returns 0 when it accepts the interval; otherwise Run keeps the pace by sleeping.
        _vsync = SDL_GL_SetSwapInterval(1) == 0;
        _render = _engine.GetModule<eng::RenderModule>();
        // Has to come after SDL_GL_CreateContext, which also makes the new context current.
        if (!_render || !_render->AttachGl()) return false;
        // Sets the sizes and scales for the first frame without waiting for a size event; on a
        // high-density display the drawable can be larger than 1280 by 720.
        Resized();
        return true;
    }

    void Run() {
        const bool capture = !_cfg.screenshot.empty();
        // A screenshot without --seconds is taken after the first frame (limit 0). A plain run
        // gets -1, which the test in the loop reads as no limit.
        const double limit = _cfg.seconds.value_or(capture ? 0.0 : -1.0);
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        while (!_engine.QuitRequested() && !QuitSignalled()) {
            Uint64 start = SDL_GetPerformanceCounter();
            PollEvents();
            // A window closed during PollEvents ends the loop here, without one more frame.
            if (_engine.QuitRequested()) break;
            SyncCursorLock();
            // A plain run tests the time before the frame, a screenshot after it, because it needs
            // at least one rendered frame. The 1e-9 lets a clock that rounding left a hair short
            // count as having arrived.
            if (!capture && limit >= 0 && eng::Time::UnscaledTime() + 1e-9 >= limit) break;
            // Measured from start to start, so the swap and the sleep of the last turn count too.
            // After a stall of 2 seconds the cap below lets the game move on by 0.1.
            float dt = capture ? kCaptureDelta : static_cast<float>((start - last) / freq);
            last = start;
            if (dt > 0.1f) dt = 0.1f;  // a stall (window dragged, debugger) is not a time jump
            _engine.RunFrame(dt);
            if (capture && eng::Time::UnscaledTime() + 1e-9 >= limit) {
                // The back buffer still holds this frame.
                _render->WriteScreenshot(_cfg.screenshot);
                break;
            }
            SDL_GL_SwapWindow(_window);
            if (!_vsync) {
                double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
                // The cast cuts to whole milliseconds: 5 ms of work leaves 11.67 ms and asks for a
                // sleep of 11, so the request doesn't exceed the time left.
                if (spent < kTargetFrame) SDL_Delay(static_cast<Uint32>((kTargetFrame - spent) * 1000.0));
            }
        }
    }

private:
    // Also runs after an Open that stopped half way, so each handle is tested first. The order
    // matters: the renderer lets go of the context, the context goes before its window, and SDL
    // itself goes last.
    void Close() {
        if (_render) _render->DetachGl();  // while the context is still current
        if (_pad) SDL_GameControllerClose(_pad);
        if (_gl) SDL_GL_DeleteContext(_gl);
        if (_window) SDL_DestroyWindow(_window);
        if (_sdl) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        _pad = nullptr;
        _gl = nullptr;
        _window = nullptr;
        _sdl = false;
        _render = nullptr;
    }

    void Resized() {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(_window, &ww, &wh);
        SDL_GL_GetDrawableSize(_window, &_w, &_h);
        // Mouse events come in window points while the game works in drawable pixels: 1280 points
        // over 2560 pixels give a scale of 2. The max keeps a window of zero width from dividing
        // by zero.
        _scaleX = static_cast<float>(_w) / static_cast<float>(std::max(ww, 1));
        _scaleY = static_cast<float>(_h) / static_cast<float>(std::max(wh, 1));
        // The renderer and the input layer must get the same size, or pointer positions would not
        // match what is drawn.
        _render->SetScreenFramebuffer(0, _w, _h);
        in::SetScreenSize({static_cast<float>(_w), static_cast<float>(_h)});
    }

    // Window points (top-left origin) to screen pixels (bottom-left origin).
    eng::Vector2 ToScreen(float x, float y) const {
        // With _h at 1440 and a scale of 2, a pointer 100 points below the top lands at 1440 - 200
        // = 1240.
        return {x * _scaleX, static_cast<float>(_h) - y * _scaleY};
    }

    void ToggleFullscreen() {
        bool full = SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        // Takes the new size right away, so the scales don't depend on when the size event
        // arrives.
        Resized();
    }

    void SyncCursorLock() {
        // Hold has to be asked each frame, even when nothing changed: it compares the request with
        // that of the last frame to notice a new one.
        bool want = _release.Hold(in::CursorLocked(), SDL_GetWindowFlags(_window) & SDL_WINDOW_INPUT_FOCUS);
        if (want != _locked) {
            SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
            _locked = want;
        }
    }

    // Lets go at once, not at the next SyncCursorLock, so mouse events later in the same poll
    // already count as positions. Telling _release as well keeps that next sync from taking the
    // mouse straight back.
    void GiveMouseBack() {
        _release.Escape();
        if (_locked) {
            SDL_SetRelativeMouseMode(SDL_FALSE);
            _locked = false;
        }
    }

    // Runs when the window loses focus: the key-up may go to another window, and the game would go
    // on seeing the key as held.
    void ReleaseAllKeys() {
        for (size_t i = 0; i < _keysDown.size(); ++i)
            if (_keysDown[i]) {
                in::PressKey(static_cast<in::Key>(i), false);
                _keysDown[i] = false;
            }
    }

    // Maps SDL's finger ids to the slots 0 to kMaxTouches - 1 of the input layer. A finger that
    // goes down takes the lowest free slot and keeps it until it is lifted. With create false an
    // unknown id gives -1; so does a new finger when the slots are full, and its moves are then
    // dropped as well.
    int FingerSlot(SDL_FingerID id, bool create) {
        for (int i = 0; i < in::kMaxTouches; ++i)
            if (_fingerUsed[static_cast<size_t>(i)] && _fingers[static_cast<size_t>(i)] == id) return i;
        if (!create) return -1;
        for (int i = 0; i < in::kMaxTouches; ++i)
            if (!_fingerUsed[static_cast<size_t>(i)]) {
                _fingerUsed[static_cast<size_t>(i)] = true;
                _fingers[static_cast<size_t>(i)] = id;
                return i;
            }
        return -1;
    }

    void PollEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: _engine.RequestQuit(); break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized();
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAllKeys();
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    if (e.key.repeat) break;
                    bool down = e.type == SDL_KEYDOWN;
                    // F11 and Escape are acted on here and still go on to the game as ordinary
                    // keys.
                    if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) ToggleFullscreen();
                    if (down && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) GiveMouseBack();
                    in::Key k = KeyOf(e.key.keysym.scancode);
                    if (k == in::Key::None) break;
                    _keysDown[static_cast<size_t>(k)] = down;
                    in::PressKey(k, down);
                    break;
                }
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as touches
                    // A held mouse sends movement instead of a position. It is scaled like a
                    // position, and y is turned over because SDL counts downwards.
                    if (_locked)
                        in::MoveMouseBy({static_cast<float>(e.motion.xrel) * _scaleX, -static_cast<float>(e.motion.yrel) * _scaleY});
                    else
                        in::MoveMouse(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    // Stands before the button mapping, so a side button that the game doesn't get
                    // also ends the effect of Escape.
                    if (e.type == SDL_MOUSEBUTTONDOWN) _release.Click();
                    in::MouseButton b;
                    if (e.button.button == SDL_BUTTON_LEFT) b = in::MouseButton::Left;
                    else if (e.button.button == SDL_BUTTON_RIGHT) b = in::MouseButton::Right;
                    else if (e.button.button == SDL_BUTTON_MIDDLE) b = in::MouseButton::Middle;
                    else break;
                    // The position goes first, so that the press lands where the click was.
                    if (!_locked) in::MoveMouse(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                    in::PressMouse(b, e.type == SDL_MOUSEBUTTONDOWN);
                    break;
                }
                case SDL_MOUSEWHEEL: {
                    if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                    // SDL marks reversed scrolling as FLIPPED; the factor of -1 undoes the
                    // reversal, so the game gets the same direction either way.
                    float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    in::ScrollMouse({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
                    break;
                }
                case SDL_CONTROLLERDEVICEADDED:
                    // One gamepad is used at a time; another one plugged in meanwhile is ignored.
                    // In this event which is a device index, in the removal event an instance id,
                    // hence the lookup there.
                    if (!_pad) {
                        _pad = SDL_GameControllerOpen(e.cdevice.which);
                        if (_pad) in::ConnectGamepad(true);
                    }
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    if (_pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_pad)) == e.cdevice.which) {
                        SDL_GameControllerClose(_pad);
                        _pad = nullptr;
                        in::ConnectGamepad(false);
                    }
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP: {
                    in::GamepadButton b;
                    if (PadButtonOf(e.cbutton.button, b)) in::PressGamepad(b, e.type == SDL_CONTROLLERBUTTONDOWN);
                    break;
                }
                case SDL_CONTROLLERAXISMOTION: {
                    // SDL's sticks run from -32768 to 32767, so the lowest value divides to just
                    // under -1 and is clamped. Triggers start at 0 and give 0 to 1.
                    float v = static_cast<float>(e.caxis.value) / 32767.0f;
                    v = v < -1.0f ? -1.0f : v;
                    using GA = in::GamepadAxis;
                    switch (e.caxis.axis) {
                        case SDL_CONTROLLER_AXIS_LEFTX: in::SetGamepadAxis(GA::LeftX, v); break;
                        case SDL_CONTROLLER_AXIS_LEFTY: in::SetGamepadAxis(GA::LeftY, -v); break;  // up is +
                        case SDL_CONTROLLER_AXIS_RIGHTX: in::SetGamepadAxis(GA::RightX, v); break;
                        case SDL_CONTROLLER_AXIS_RIGHTY: in::SetGamepadAxis(GA::RightY, -v); break;
                        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: in::SetGamepadAxis(GA::LeftTrigger, v); break;
                        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: in::SetGamepadAxis(GA::RightTrigger, v); break;
                        default: break;
                    }
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                    if (slot < 0) break;
                    // SDL gives fingers as fractions of the window from the top left: (0.25, 0.25)
                    // in 1280 by 720 becomes (320, 540).
                    eng::Vector2 p{e.tfinger.x * static_cast<float>(_w), (1.0f - e.tfinger.y) * static_cast<float>(_h)};
                    in::TouchPhase ph = e.type == SDL_FINGERDOWN   ? in::TouchPhase::Began
                                        : e.type == SDL_FINGERUP ? in::TouchPhase::Ended
                                                                 : in::TouchPhase::Moved;
                    in::Touch(slot, ph, p);
                    // The slot is freed after its last event is sent; the next finger may then
                    // take it.
                    if (ph == in::TouchPhase::Ended) _fingerUsed[static_cast<size_t>(slot)] = false;
                    break;
                }
                default: break;
            }
        }
    }

    // The engine and the config are held by reference and must outlive the Window.
    eng::Engine& _engine;
    const AppConfig& _cfg;
    bool _sdl = false;
    SDL_Window* _window = nullptr;
    SDL_GLContext _gl = nullptr;
    SDL_GameController* _pad = nullptr;
    // Borrowed from the engine; set in Open and dropped in Close, not deleted.
    eng::RenderModule* _render = nullptr;
    bool _vsync = false;
    // The mouse mode last given to SDL, which can differ from what the game asks for.
    bool _locked = false;
    CursorRelease _release;
    // Drawable size in pixels, not in window points.
    int _w = kDefaultWidth, _h = kDefaultHeight;
    float _scaleX = 1, _scaleY = 1;
    // Indexed by in::Key: the keys the game has been told are down, for ReleaseAllKeys.
    std::array<bool, static_cast<size_t>(in::Key::Count)> _keysDown{};
    // An id counts where _fingerUsed is true at the same index; what a free slot holds means
    // nothing.
    std::array<SDL_FingerID, in::kMaxTouches> _fingers{};
    std::array<bool, in::kMaxTouches> _fingerUsed{};
};

}  // namespace

// False means that Open failed and no frame has run. The Window is closed on return, while the
// engine lives on with the caller.
bool RunWindowed(eng::Engine& engine, const AppConfig& cfg) {
    Window w(engine, cfg);
    if (!w.Open()) return false;
    w.Run();
    return true;
}

bool CaptureOffscreen(eng::Engine& engine, const AppConfig& cfg) {
    std::string why;
    // Has to stay alive until DetachGl at the end, since the renderer works in this context.
    auto context = eng::render::OffscreenContext::Create(why);
    if (!context) {
        eng::Log::Error("No off-screen OpenGL context for the screenshot: {}", why);
        return false;
    }
    auto* render = engine.GetModule<eng::RenderModule>();
    if (!render || !render->AttachGl() || !render->UseOffscreenScreen(kDefaultWidth, kDefaultHeight)) {
        eng::Log::Error("The screenshot could not be rendered");
        return false;
    }
    in::SetScreenSize({static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)});
    const double limit = cfg.seconds.value_or(0.0);
    // One frame runs even with a limit of 0, or there would be no picture to write. With steps of
    // 1/60, a limit of 1 second takes about 60 frames, however fast the machine is.
    do {
        engine.RunFrame(kCaptureDelta);
    } while (!engine.QuitRequested() && eng::Time::UnscaledTime() + 1e-9 < limit);
    bool ok = render->WriteScreenshot(cfg.screenshot);
    render->DetachGl();
    return ok;
}
