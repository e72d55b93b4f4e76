#pragma once
// The interface system: each frame it lays out every canvas of its world, routes pointer, wheel,
// text and key input to the controls, and emits the quads of the interface into the renderer's
// interface draw list.
//
// Order: children are drawn in list order (later on top) and hit in reverse; a press goes to the
// topmost object whose graphic takes hits, and from there to the nearest object at or above it that
// handles presses. Inactive objects take no hits; a graphic with no handler above it swallows the
// press (click blockers). Canvases with a higher sortOrder lie above the others.
//
// Input is queued (Inject...) and handled at the start of the next frame, or at once with
// ProcessInput; the same path serves the mouse, touches, the input module and tests.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/World.h"
#include "Engine/UI/Canvas.h"

namespace Engine {

class UISystem final : public WorldSystem {
public:
    explicit UISystem(World& world);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The most recently made system still alive.
    static UISystem* Current();
    World& world() const { return _world; }

    // ---- input ----
    // The pointer's position (screen pixels, origin bottom left) and whether its button is down.
    void InjectPointer(Vec2 screenPos, bool down);
    void InjectWheel(Vec2 notches);
    void InjectText(std::string_view utf8);
    // The input method's text being composed (shown at the caret, not yet typed); empty to clear.
    void InjectComposition(std::string_view utf8);
    void InjectKey(UIKey key);
    // Handles every queued input event now.
    void ProcessInput();

    Vec2 PointerPosition() const { return _pointer; }
    bool PointerDown() const { return _down; }
    // True while the pointer is over an interface graphic that takes hits (the game ignores such
    // presses for its own controls).
    bool IsPointerOverUI() const;
    // The topmost object whose graphic takes a hit at the point, or none.
    GameObject* HitTest(Vec2 screenPos);
    // Whether that topmost object is `root` or under it, read from the nodes the last Build laid out
    // (normally the frame's drawing) without laying every canvas out again: for checks made every frame,
    // which may see the layout of the frame before. The nodes' objects are only compared, never touched,
    // so one destroyed since is harmless.
    bool HitsUnderBuilt(Vec2 screenPos, const GameObject& root) const;

    // ---- focus ----
    FocusHandler* Focused() const;
    // A component that is a FocusHandler, or null (the keeper then takes the focus, if there is one).
    void SetFocus(Component* c);
    // Gives the focus up when `c` holds it, also while `c` is being disabled.
    void Unfocus(Component* c);
    // While it is active, the keeper gets the focus whenever the focus would go nowhere: a press on
    // something that takes no focus, Return or Escape ending an edit. A modal dialog's text field keeps
    // the keyboard that way. None: the focus can go nowhere.
    void SetFocusKeeper(Component* c);
    Component* FocusKeeper() const { return _keeper.Get(); }
    // A component that takes every key for itself while it is active (a key being bound); menus leave
    // the keyboard alone meanwhile. Released, it counts to the end of the frame, so the key that ended
    // the capture does not act twice.
    void CaptureKeys(Component* c);
    void ReleaseKeys(Component* c);
    bool KeysCaptured() const;
    // Called when a field takes or loses the focus: the module turns the platform's text input
    // (and its candidate window) on and off here.
    std::function<void(bool on, Rect screenRect)> textInputHost;

    // ---- layout and drawing ----
    // Lays out every canvas; with a list, also emits the quads into it (in draw order).
    void Build(CanvasDrawList* list);
    const std::vector<UINode>& Nodes() const { return _nodes; }
    const UINode* FindNode(const GameObject* go) const;

    // WorldSystem
    void BeginFrame() override;
    void Draw() override;

private:
    struct QueuedEvent {
        enum Kind { Pointer, Wheel, Text, Composition, Key } kind;
        Vec2 position;
        bool down = false;
        UIKey key = UIKey::Return;
        uint32_t textBegin = 0, textEnd = 0;
    };
    struct Handler {
        Component* component;
        void* handler;
    };

    void Walk(GameObject& go, const Affine2& m, const Rect& rect, const Rect& clip, float scale,
              UIEmitContext& ctx);
    void PointerTo(Vec2 pos, bool down);
    GameObject* FindHandlerObject(GameObject* from, int kind);
    // The topmost built node whose graphic takes a hit at the point, or none.
    const UINode* TopHit(Vec2 p) const;
    void Collect(GameObject* go, int kind);

    World& _world;
    UISystem* _previous = nullptr;
    std::vector<QueuedEvent> _queue;
    std::string _queueText;
    std::vector<UINode> _nodes;
    std::vector<Canvas*> _canvases;
    std::vector<Handler> _handlers;
    std::vector<Component*> _components;
    Vec2 _pointer{-1, -1};
    bool _down = false;
    bool _dragging = false;
    PointerEventData _event;
    Ref<GameObject> _pressObject, _dragObject;
    Ref<Component> _focus, _keeper, _capture;
    uint64_t _captureEndFrame = ~uint64_t(0);
};

// Drives the interface from tests through the same event path a pointer takes.
class UITestDriver {
public:
    explicit UITestDriver(UISystem& ui) : _ui(ui) {}

    // The screen-space centre of the object at `path` ("Canvas/Panel/OkButton"); false when there is
    // no active object there or it is under no canvas.
    bool CenterOf(std::string_view path, Vec2& out, std::string* error = nullptr) const;
    // Pointer down and up at the object's centre, handled at once.
    bool Click(std::string_view path, std::string* error = nullptr);
    bool Press(std::string_view path, std::string* error = nullptr);
    bool Release(std::string_view path, std::string* error = nullptr);
    // Press at the object's centre, move by `delta` pixels in `steps`, release.
    bool Drag(std::string_view path, Vec2 delta, int steps = 4, std::string* error = nullptr);
    void ClickAt(Vec2 screen);
    void Type(std::string_view utf8);
    void Key(UIKey key);
    void Wheel(std::string_view path, float notches);

private:
    UISystem& _ui;
};

}  // namespace Engine
