#include "Engine/Input/InputSystem.h"

#include <SDL.h>

#include <array>
#include <vector>

#include "Engine/App/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Data/Files.h"
#include "Engine/Input/PadMapping.h"
#include "Engine/Input/SdlEvents.h"
#include "Engine/Input/SdlKeyMap.h"

namespace Engine {

using namespace PadMapping;

// ---- raw event listeners ----

namespace SdlEvents {
namespace {
struct Entry {
    int id;
    Listener fn;
};
std::vector<Entry>& Listeners() {
    static std::vector<Entry> l;
    return l;
}
int g_nextId = 1;
int g_dispatchDepth = 0;
}  // namespace

int AddListener(Listener listener) {
    Listeners().push_back({g_nextId, std::move(listener)});
    return g_nextId++;
}

void RemoveListener(int id) {
    auto& l = Listeners();
    for (auto& e : l)
        if (e.id == id) e.fn = nullptr;  // removed after the dispatch that may be running
    if (g_dispatchDepth == 0) std::erase_if(l, [](const Entry& e) { return !e.fn; });
}

void Dispatch(const SDL_Event& e) {
    auto& l = Listeners();
    ++g_dispatchDepth;
    for (size_t i = 0; i < l.size(); ++i)  // by index: a listener may add listeners
        if (l[i].fn) {
            Listener fn = l[i].fn;  // the entry may move while it runs
            fn(e);
        }
    if (--g_dispatchDepth == 0) std::erase_if(l, [](const Entry& x) { return !x.fn; });
}
}  // namespace SdlEvents

// ---- the system ----

namespace {

InputSystem* g_current = nullptr;
std::string g_recordPath, g_replayPath;

constexpr int PadLimit = 8;
constexpr int FingerLimit = 10;
constexpr int SecondFingerPointer = 16;

struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    uint32_t buttons = 0;  // PadButton bits held
    Vec2 stick;            // left stick, y up
    uint32_t directions = 0;
    bool triggerLeft = false, triggerRight = false;
    uint32_t produced = 0;  // virtual buttons this pad holds
};

struct Finger {
    SDL_FingerID id = 0;
    bool used = false;
};

}  // namespace

struct InputSystem::Impl {
    World* world = nullptr;
    bool started = false;
    bool padsOn = false;
    std::vector<InputEvent> pending;  // this frame's device events, in order
    std::vector<InputEvent> queued;   // QueueDeviceEvent's, for the next frame
    std::array<Pad, PadLimit> pads{};
    std::array<Finger, FingerLimit> fingers{};
    int primaryFinger = -1;

    bool recording = false;
    InputRecording recorded;
    uint32_t recordFrame = 0;
    bool movedThisFrame = false;
    Vec2 lastMove, lastRecordedMove{-1e30f, -1e30f};

    bool headless = true;
    double fixedFrameTime = 1.0 / 60.0;

    bool replaying = false;
    InputRecording replay;
    size_t replayNext = 0;
    uint32_t replayFrame = 0;

    void Translate(const SDL_Event& e);
    Vec2 WindowPoint(Uint32 windowId, float x, float y, bool normalised) const;
    void ReleaseKeysAndMouse();
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID id);
    Pad* FindPad(SDL_JoystickID id);
    void UpdatePad(Pad& p);
    void Deliver();
    void ForgetHeld();
};

Vec2 InputSystem::Impl::WindowPoint(Uint32 windowId, float x, float y, bool normalised) const {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) w = SDL_GetMouseFocus();
    int ww = 0, wh = 0;
    if (w) SDL_GetWindowSize(w, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {x, y};
    int dw = ww, dh = wh;
    if (SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL) SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (normalised) {
        x *= static_cast<float>(ww);
        y *= static_cast<float>(wh);
    }
    float sx = static_cast<float>(dw) / static_cast<float>(ww);
    float sy = static_cast<float>(dh) / static_cast<float>(wh);
    // Rows count from the bottom: the top row of a 600-pixel window is y = 599.
    return {x * sx, static_cast<float>(dh) - 1.f - y * sy};
}

void InputSystem::Impl::ReleaseKeysAndMouse() {
    std::array<KeyCode, 32> held{};
    int n = InputState::HeldKeys(held.data(), static_cast<int>(held.size()));
    for (int i = 0; i < n; ++i) {
        KeyCode k = held[static_cast<size_t>(i)];
        if (k >= KeyCode::Mouse0 && k <= KeyCode::Mouse6)
            pending.push_back(InputEvent::Pointer(static_cast<int>(k) - static_cast<int>(KeyCode::Mouse0),
                                                  false, Input::MousePosition()));
        else
            pending.push_back(InputEvent::Key(k, false));
    }
    for (int f = 0; f < FingerLimit; ++f)
        if (fingers[static_cast<size_t>(f)].used) {
            if (f != primaryFinger)
                pending.push_back(
                    InputEvent::Pointer(SecondFingerPointer + f, false, Input::MousePosition()));
            fingers[static_cast<size_t>(f)].used = false;
        }
    primaryFinger = -1;
}

Pad* InputSystem::Impl::FindPad(SDL_JoystickID id) {
    for (Pad& p : pads)
        if (p.controller && p.id == id) return &p;
    return nullptr;
}

void InputSystem::Impl::OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (FindPad(id)) return;  // the start-up scan and the added event both report a pad
    for (Pad& p : pads)
        if (!p.controller) {
            p = Pad{};
            p.controller = SDL_GameControllerOpen(deviceIndex);
            if (!p.controller) {
                Log::Warning(std::string("game pad cannot be opened: ") + SDL_GetError());
                return;
            }
            p.id = id;
            const char* name = SDL_GameControllerName(p.controller);
            Log::Info(std::string("game pad connected: ") + (name ? name : "(unnamed)"));
            return;
        }
    Log::Warning("more than 8 game pads; the new one is ignored");
}

void InputSystem::Impl::ClosePad(SDL_JoystickID id) {
    Pad* p = FindPad(id);
    if (!p) return;
    p->buttons = 0;
    p->stick = {};
    p->triggerLeft = p->triggerRight = false;
    UpdatePad(*p);  // lets go of what it held
    SDL_GameControllerClose(p->controller);
    *p = Pad{};
}

void InputSystem::Impl::UpdatePad(Pad& p) {
    uint32_t now = 0;
    for (int b = 0; b < PadButtonCount; ++b)
        if (p.buttons & (1u << b)) now |= ButtonTargets(static_cast<PadButton>(b));
    p.directions = StickDirections(p.stick, p.directions);
    now |= p.directions;
    if (p.triggerLeft) now |= TriggerTargets(PadAxis::TriggerLeft);
    if (p.triggerRight) now |= TriggerTargets(PadAxis::TriggerRight);
    uint32_t changed = now ^ p.produced;
    for (int b = 0; b < VirtualButtonCount; ++b)
        if (changed & (1u << b))
            pending.push_back(InputEvent::Button(static_cast<VirtualButton>(b), (now & (1u << b)) != 0));
    p.produced = now;
}

void InputSystem::Impl::Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat || SdlEvents::IsFullScreenShortcut(e)) return;
            KeyCode k = KeyCodeFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
            if (k != KeyCode::None) pending.push_back(InputEvent::Key(k, e.type == SDL_KEYDOWN));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // fingers come as finger events
            int b = -1;
            switch (e.button.button) {
                case SDL_BUTTON_LEFT:
                    b = 0;
                    break;
                case SDL_BUTTON_RIGHT:
                    b = 1;
                    break;
                case SDL_BUTTON_MIDDLE:
                    b = 2;
                    break;
                case SDL_BUTTON_X1:
                    b = 3;
                    break;
                case SDL_BUTTON_X2:
                    b = 4;
                    break;
                default:
                    return;
            }
            Vec2 p = WindowPoint(e.button.windowID, static_cast<float>(e.button.x),
                                 static_cast<float>(e.button.y), false);
            pending.push_back(InputEvent::Pointer(b, e.type == SDL_MOUSEBUTTONDOWN, p));
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            pending.push_back(InputEvent::Move(WindowPoint(e.motion.windowID, static_cast<float>(e.motion.x),
                                                           static_cast<float>(e.motion.y), false)));
            return;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            pending.push_back(InputEvent::Scroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip}));
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            Vec2 p = WindowPoint(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true);
            int slot = -1;
            for (int f = 0; f < FingerLimit; ++f)
                if (fingers[static_cast<size_t>(f)].used &&
                    fingers[static_cast<size_t>(f)].id == e.tfinger.fingerId)
                    slot = f;
            if (e.type == SDL_FINGERDOWN) {
                if (slot >= 0) return;
                for (int f = 0; f < FingerLimit && slot < 0; ++f)
                    if (!fingers[static_cast<size_t>(f)].used) slot = f;
                if (slot < 0) return;  // more fingers than anyone has
                fingers[static_cast<size_t>(slot)] = {e.tfinger.fingerId, true};
                bool primary = primaryFinger < 0;
                if (primary) primaryFinger = slot;
                pending.push_back(InputEvent::Pointer(primary ? 0 : SecondFingerPointer + slot, true, p));
            } else if (e.type == SDL_FINGERUP) {
                if (slot < 0) return;
                fingers[static_cast<size_t>(slot)].used = false;
                bool primary = slot == primaryFinger;
                if (primary) primaryFinger = -1;
                pending.push_back(InputEvent::Pointer(primary ? 0 : SecondFingerPointer + slot, false, p));
            } else if (slot >= 0 && slot == primaryFinger) {
                pending.push_back(InputEvent::Move(p));
            }
            return;
        }
        case SDL_WINDOWEVENT:
            // Keys released while another window has focus never reach us.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseKeysAndMouse();
            return;
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(e.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* p = FindPad(e.cbutton.which);
            if (!p || e.cbutton.button >= PadButtonCount) return;
            uint32_t bit = 1u << e.cbutton.button;
            p->buttons = e.type == SDL_CONTROLLERBUTTONDOWN ? (p->buttons | bit) : (p->buttons & ~bit);
            UpdatePad(*p);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* p = FindPad(e.caxis.which);
            if (!p) return;
            float v = AxisValue(e.caxis.value);
            switch (static_cast<PadAxis>(e.caxis.axis)) {
                case PadAxis::LeftX:
                    p->stick.x = v;
                    break;
                case PadAxis::LeftY:
                    p->stick.y = -v;
                    break;  // SDL's y points down
                case PadAxis::TriggerLeft:
                    p->triggerLeft = TriggerHeld(v, p->triggerLeft);
                    break;
                case PadAxis::TriggerRight:
                    p->triggerRight = TriggerHeld(v, p->triggerRight);
                    break;
                default:
                    return;
            }
            UpdatePad(*p);
            return;
        }
        default:
            return;
    }
}

void InputSystem::Impl::Deliver() {
    if (replaying) {
        // The devices' events are dropped; the recording's for this frame are applied instead.
        const auto& ev = replay.events;
        while (replayNext < ev.size() && ev[replayNext].frame <= replayFrame)
            InputState::Apply(ev[replayNext++].event);
        ++replayFrame;
        pending.clear();
        return;
    }
    for (const InputEvent& e : pending) {
        InputState::Apply(e);
        if (!recording) continue;
        if (e.kind == InputEventKind::PointerMove) {
            movedThisFrame = true;
            lastMove = e.position;
        } else {
            recorded.events.push_back({recordFrame, e});
        }
    }
    pending.clear();
    if (recording) {
        // Moves are kept once a frame, where the pointer ended up.
        if (movedThisFrame && !(lastMove == lastRecordedMove)) {
            recorded.events.push_back({recordFrame, InputEvent::Move(lastMove)});
            lastRecordedMove = lastMove;
        }
        movedThisFrame = false;
        ++recordFrame;
    }
}

void InputSystem::Impl::ForgetHeld() {
    InputState::Reset();
    for (Pad& p : pads) {
        p.buttons = p.directions = p.produced = 0;
        p.triggerLeft = p.triggerRight = false;
    }
    for (Finger& f : fingers) f.used = false;
    primaryFinger = -1;
}

InputSystem::InputSystem() : _impl(std::make_unique<Impl>()) {
    _impl->pending.reserve(256);
    _impl->queued.reserve(64);
}

InputSystem::~InputSystem() {
    Stop();
}

InputSystem* InputSystem::Current() {
    return g_current;
}

void InputSystem::AddOptions(Options& options) {
    options.Add("--record", "FILE", "record the player's input into FILE (written on exit)",
                [](const std::string& v, std::string&) {
                    g_recordPath = v;
                    return true;
                });
    options.Add("--replay", "FILE", "play the input recorded in FILE instead of the devices",
                [](const std::string& v, std::string&) {
                    g_replayPath = v;
                    return true;
                });
}

bool InputSystem::Start(World& world, const Options& options, std::string& error) {
    Impl& m = *_impl;
    if (!g_replayPath.empty()) {
        InputRecording r;
        if (!r.Load(g_replayPath, error)) return false;
        StartReplay(std::move(r));
    }
    std::string why;
    if (!g_recordPath.empty() && !Files::CanWriteAtomic(g_recordPath, &why)) {
        error = "--record: the recording cannot be written: " + why;
        return false;
    }
    m.world = &world;
    world.AddSystem(this);
    m.started = true;
    m.headless = options.headless;
    m.fixedFrameTime = options.frameTime;
    g_current = this;
    Input::SetMobilePlatform(options.touch);
    if (!options.headless) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            m.padsOn = true;
            // Pads already plugged in also arrive as "added" events; opening twice is harmless.
            for (int i = 0; i < SDL_NumJoysticks(); ++i) m.OpenPad(i);
        } else {
            Log::Warning(std::string("game pads are not available: ") + SDL_GetError());
        }
    }
    if (!g_recordPath.empty()) StartRecording();
    return true;
}

void InputSystem::Stop() {
    Impl& m = *_impl;
    if (!m.started) return;
    if (m.recording && !g_recordPath.empty()) {
        std::string error;
        if (m.recorded.Save(g_recordPath, error))
            Log::Info("input recorded into " + g_recordPath);
        else if (Application* app = Application::Current())
            app->ReportFailure("--record: the input recording cannot be written: " + error);
        else
            Log::Error("--record: the input recording cannot be written: " + error);
    }
    if (m.padsOn) {
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
            for (Pad& p : m.pads)
                if (p.controller) SDL_GameControllerClose(p.controller);
        m.pads = {};
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        m.padsOn = false;
    }
    if (m.world) m.world->RemoveSystem(this);
    m.world = nullptr;
    m.started = false;
    if (g_current == this) g_current = nullptr;
}

void InputSystem::BeginFrame() {
    Impl& m = *_impl;
    InputState::NewFrame();
    for (const InputEvent& e : m.queued) m.pending.push_back(e);
    m.queued.clear();
    if (m.padsOn || SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            SdlEvents::Dispatch(e);
            m.Translate(e);
        }
    }
    m.Deliver();
}

void InputSystem::QueueDeviceEvent(const InputEvent& e) {
    _impl->queued.push_back(e);
}

void InputSystem::StartRecording() {
    Impl& m = *_impl;
    m.recording = true;
    m.recorded.events.clear();
    m.recorded.values.clear();
    m.recorded.events.reserve(4096);
    m.recorded.frameTimes.clear();
    // Ten minutes of frames before the list has to grow.
    if (!m.headless) m.recorded.frameTimes.reserve(36000);
    m.recordFrame = 0;
    m.movedThisFrame = false;
    m.lastRecordedMove = {-1e30f, -1e30f};
}

void InputSystem::StopRecording() {
    _impl->recording = false;
}
bool InputSystem::IsRecording() const {
    return _impl->recording;
}
const InputRecording& InputSystem::Recording() const {
    return _impl->recorded;
}

void InputSystem::StartReplay(InputRecording recording) {
    Impl& m = *_impl;
    m.replay = std::move(recording);
    m.replaying = true;
    m.replayNext = 0;
    m.replayFrame = 0;
    m.ForgetHeld();
}

void InputSystem::StopReplay() {
    Impl& m = *_impl;
    if (!m.replaying) return;
    m.replaying = false;
    m.ForgetHeld();
}

void InputSystem::NoteValue(const std::string& key, const std::string& value) {
    Impl& m = *_impl;
    if (!m.recording) return;
    auto& values = m.recorded.values;
    if (!values.empty() && values.back().frame == m.recordFrame && values.back().key == key)
        values.back().value = value;
    else
        values.push_back({m.recordFrame, key, value});
}

bool InputSystem::ReplayedValue(std::string_view key, std::string& out) const {
    const Impl& m = *_impl;
    return m.replaying && m.replay.ValueAt(key, m.replayFrame, out);
}

double InputSystem::FrameTime(double measured) {
    Impl& m = *_impl;
    if (m.replaying) {
        const auto& times = m.replay.frameTimes;
        return m.replayFrame < times.size() ? times[m.replayFrame] : m.fixedFrameTime;
    }
    if (m.recording && !m.headless && m.recorded.frameTimes.size() == m.recordFrame)
        m.recorded.frameTimes.push_back(measured);
    return measured;
}

bool InputSystem::IsReplaying() const {
    return _impl->replaying;
}
bool InputSystem::ReplayFinished() const {
    return _impl->replaying && _impl->replayNext >= _impl->replay.events.size();
}

int InputSystem::PadCount() const {
    int n = 0;
    for (const Pad& p : _impl->pads)
        if (p.controller) ++n;
    return n;
}

}  // namespace Engine
