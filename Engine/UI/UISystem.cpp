/*
 * Runs the interface of one world: input is queued, handled in order at the start of the frame,
 * and the canvases are then laid out and drawn. Build walks the outermost canvases and fills
 * _nodes in drawing order, and hit tests read that list backwards to find the topmost graphic.
 * From the hit object FindHandlerObject climbs to the nearest one with a fitting handler, and
 * Collect gathers that object's handlers into the shared _handlers list. Text and keys skip the
 * hit test and go to the focused component. UITestDriver feeds the same queue and processes it at
 * once.
 */
#include "Engine/UI/UISystem.h"

#include <algorithm>
#include <cmath>

#include "Engine/Render/CanvasDrawList.h"
#include "Engine/UI/Controls.h"
#include "Engine/UI/Graphics.h"

namespace Engine {

namespace {
UISystem* g_current = nullptr;
// Pixels the pointer must move with the button down before a drag starts.
constexpr float DragThreshold = 8;

enum HandlerKind { PressKind, DragKind, ScrollKind, FocusKind };

// The void pointer holds the address of the handler interface, which may differ from the
// component's own address. It must be cast back to the same interface the kind selects, and to no
// other type.
void* HandlerOf(Component* c, int kind) {
    switch (kind) {
        case PressKind:
            return dynamic_cast<PointerPressHandler*>(c);
        case DragKind:
            return dynamic_cast<PointerDragHandler*>(c);
        case ScrollKind:
            return dynamic_cast<ScrollHandler*>(c);
        default:
            return dynamic_cast<FocusHandler*>(c);
    }
}

// All four corners are needed because the matrix may rotate: a square from -1 to 1 turned by 45
// degrees has bounds of about -1.41 to 1.41.
Rect Bounds(const Affine2& m, const Rect& r) {
    Vec2 a = m.Apply(r.Min()), b = m.Apply(r.Max()), c = m.Apply({r.xMin, r.yMax}),
         d = m.Apply({r.xMax, r.yMin});
    return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}), std::max({a.x, b.x, c.x, d.x}),
            std::max({a.y, b.y, c.y, d.y})};
}
}  // namespace

// Keeps the system that was current before, so that the destructor can make it current again.
UISystem::UISystem(World& world) : _world(world), _previous(g_current) {
    g_current = this;
    _world.AddSystem(this);
    _queue.reserve(64);
    _queueText.reserve(256);
    _nodes.reserve(256);
    _handlers.reserve(16);
}

UISystem::~UISystem() {
    _world.RemoveSystem(this);
    if (g_current == this) g_current = _previous;
}

UISystem* UISystem::Current() {
    return g_current;
}

// ---------------- input ----------------

void UISystem::InjectPointer(Vec2 p, bool down) {
    _queue.push_back({QueuedEvent::Pointer, p, down});
}

void UISystem::InjectWheel(Vec2 notches) {
    _queue.push_back({QueuedEvent::Wheel, notches});
}

void UISystem::InjectText(std::string_view utf8) {
    QueuedEvent e{QueuedEvent::Text, {}};
    // Events store byte offsets rather than views, since appending may move the buffer. Queuing
    // "ab" and then "c" gives the ranges 0 to 2 and 2 to 3.
    e.textBegin = static_cast<uint32_t>(_queueText.size());
    _queueText.append(utf8);
    e.textEnd = static_cast<uint32_t>(_queueText.size());
    _queue.push_back(e);
}

void UISystem::InjectComposition(std::string_view utf8) {
    QueuedEvent e{QueuedEvent::Composition, {}};
    e.textBegin = static_cast<uint32_t>(_queueText.size());
    _queueText.append(utf8);
    e.textEnd = static_cast<uint32_t>(_queueText.size());
    _queue.push_back(e);
}

void UISystem::InjectKey(UIKey key) {
    QueuedEvent e{QueuedEvent::Key, {}};
    e.key = key;
    _queue.push_back(e);
}

void UISystem::ProcessInput() {
    // Handlers may queue more input (tests driving from a callback): take events one at a time.
    for (size_t i = 0; i < _queue.size(); ++i) {
        // A copy, because a handler that queues input may make the vector reallocate. The size is
        // read again on each pass, so such input is handled in this same loop.
        QueuedEvent e = _queue[i];
        switch (e.kind) {
            case QueuedEvent::Pointer:
                PointerTo(e.position, e.down);
                break;
            case QueuedEvent::Wheel: {
                // A wheel event has no position of its own: it goes to whatever lies under the
                // pointer as the events before it left it. Its notches travel in the position
                // field.
                GameObject* target = FindHandlerObject(HitTest(_pointer), ScrollKind);
                if (!target) break;
                PointerEventData d = _event;
                d.position = _pointer;
                d.scrollDelta = e.position;
                Collect(target, ScrollKind);
                for (const Handler& h : _handlers) static_cast<ScrollHandler*>(h.handler)->OnScroll(d);
                break;
            }
            case QueuedEvent::Text:
            case QueuedEvent::Composition:
            case QueuedEvent::Key: {
                FocusHandler* f = Focused();
                // With nothing focused, text and keys are dropped, not kept for a later field.
                if (!f) break;
                std::string_view text(_queueText.data() + e.textBegin, e.textEnd - e.textBegin);
                if (e.kind == QueuedEvent::Text)
                    f->OnTextInput(text);
                else if (e.kind == QueuedEvent::Composition)
                    f->OnComposition(text);
                else
                    f->OnKey(e.key);
                break;
            }
        }
    }
    _queue.clear();
    _queueText.clear();
}

// Replaces the contents of _handlers, so a list gathered earlier is gone after this call. An
// inactive object leaves it empty.
void UISystem::Collect(GameObject* go, int kind) {
    _handlers.clear();
    if (!go || !go->activeInHierarchy()) return;
    for (const auto& c : go->Components())
        if (c->IsActiveAndEnabled())
            if (void* h = HandlerOf(c.get(), kind)) _handlers.push_back({c.get(), h});
}

GameObject* UISystem::FindHandlerObject(GameObject* from, int kind) {
    for (GameObject* g = from; g;
         g = g->transform().Parent() ? g->transform().Parent()->gameObject() : nullptr) {
        for (const auto& c : g->Components())
            if (c->IsActiveAndEnabled() && HandlerOf(c.get(), kind)) return g;
        // The climb ends at the nearest canvas, nested ones included, but only after that canvas's
        // own object has had its chance.
        if (g->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// Movement is dealt with before a change of the button, so a release at a new position first
// delivers OnDrag there and then ends the drag. An event that changes neither position nor button
// calls no handler.
void UISystem::PointerTo(Vec2 pos, bool down) {
    Vec2 delta = pos - _pointer;
    bool moved = delta.x != 0 || delta.y != 0;
    _event.delta = delta;
    _event.position = pos;
    _pointer = pos;

    if (_down && moved) {
        if (!_dragging && _dragObject) {
            auto* first = [&]() -> PointerDragHandler* {
                Collect(_dragObject.Get(), DragKind);
                return _handlers.empty() ? nullptr : static_cast<PointerDragHandler*>(_handlers[0].handler);
            }();
            // The object's first drag handler decides for all of them. Distance is measured from
            // the press and compared squared: a move of (6, 6) gives 72, at least 64, and starts
            // the drag; (5, 6) gives 61 and does not.
            bool start =
                first && (!first->UsesDragThreshold() ||
                          (pos - _event.pressPosition).SqrMagnitude() >= DragThreshold * DragThreshold);
            if (start) {
                _dragging = true;
                _event.dragging = true;
                // A drag handled by another object takes the click away from the pressed one.
                if (_pressObject != _dragObject) _event.eligibleForClick = false;
                for (const Handler& h : _handlers)
                    static_cast<PointerDragHandler*>(h.handler)->OnBeginDrag(_event);
            }
        }
        // The move that starts a drag also counts as its first step, so OnBeginDrag is followed at
        // once by OnDrag.
        if (_dragging) {
            Collect(_dragObject.Get(), DragKind);
            for (const Handler& h : _handlers) static_cast<PointerDragHandler*>(h.handler)->OnDrag(_event);
        }
    }

    if (down && !_down) {
        _down = true;
        _dragging = false;
        _event.pressPosition = pos;
        _event.delta = {};
        _event.dragging = false;
        _event.eligibleForClick = true;
        GameObject* hit = HitTest(pos);
        GameObject* press = FindHandlerObject(hit, PressKind);
        _pressObject = press;
        _dragObject = FindHandlerObject(hit, DragKind);
        // The keyboard focus goes to what was pressed, or nowhere.
        GameObject* focusObject = FindHandlerObject(hit, FocusKind);
        Component* focus = nullptr;
        if (focusObject) {
            Collect(focusObject, FocusKind);
            if (!_handlers.empty()) focus = _handlers[0].component;
        }
        // Focus moves before OnPointerDown, so press handlers already see the new focus. A null
        // here still lets an active keeper take it.
        SetFocus(focus);
        if (press) {
            Collect(press, PressKind);
            for (const Handler& h : _handlers)
                static_cast<PointerPressHandler*>(h.handler)->OnPointerDown(_event);
        }
        // A drag that needs no threshold starts with the press.
        if (GameObject* drag = _dragObject.Get()) {
            Collect(drag, DragKind);
            if (!_handlers.empty() &&
                !static_cast<PointerDragHandler*>(_handlers[0].handler)->UsesDragThreshold()) {
                _dragging = true;
                _event.dragging = true;
                for (const Handler& h : _handlers)
                    static_cast<PointerDragHandler*>(h.handler)->OnBeginDrag(_event);
            }
        }
    } else if (!down && _down) {
        _down = false;
        GameObject* press = _pressObject.Get();
        if (press) {
            // The order on release is OnPointerUp, then OnPointerClick, then OnEndDrag. The list
            // is collected anew for the click because OnPointerUp may have enabled or disabled
            // components.
            Collect(press, PressKind);
            for (const Handler& h : _handlers)
                static_cast<PointerPressHandler*>(h.handler)->OnPointerUp(_event);
            // Released over what was pressed: a click.
            if (_event.eligibleForClick && press->activeInHierarchy() &&
                FindHandlerObject(HitTest(pos), PressKind) == press) {
                Collect(press, PressKind);
                for (const Handler& h : _handlers)
                    static_cast<PointerPressHandler*>(h.handler)->OnPointerClick(_event);
            }
        }
        if (_dragging) {
            Collect(_dragObject.Get(), DragKind);
            for (const Handler& h : _handlers) static_cast<PointerDragHandler*>(h.handler)->OnEndDrag(_event);
        }
        _dragging = false;
        _event.dragging = false;
        _pressObject = nullptr;
        _dragObject = nullptr;
    }
}

// The bounds checks are cheap and reject most nodes; the inverse transform then settles rotated
// ones. For the square turned by 45 degrees, (1.3, 1.3) is inside the bounds but outside the
// square.
const UINode* UISystem::TopHit(Vec2 p) const {
    for (size_t i = _nodes.size(); i-- > 0;) {
        const UINode& n = _nodes[i];
        if (!n.raycast || !n.clip.Contains(p) || !n.screenBounds.Contains(p)) continue;
        if (n.rect.Contains(n.toScreen.Inverse().Apply(p))) return &n;
    }
    return nullptr;
}

GameObject* UISystem::HitTest(Vec2 p) {
    // Lays everything out again, so the answer reflects changes handlers made since the last
    // drawing. Node pointers obtained earlier do not survive this call.
    Build(nullptr);
    const UINode* n = TopHit(p);
    return n ? n->gameObject : nullptr;
}

namespace {
// Searches down from the root instead of climbing from `go`, since climbing would have to read an
// object that may no longer exist.
bool InTree(const GameObject& root, const GameObject* go) {
    if (&root == go) return true;
    const Transform& t = root.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (InTree(*t.GetChild(i)->gameObject(), go)) return true;
    return false;
}
}  // namespace

bool UISystem::HitsUnderBuilt(Vec2 p, const GameObject& root) const {
    const UINode* n = TopHit(p);
    return n && InTree(root, n->gameObject);
}

// Reads the nodes of the last Build without a new layout.
bool UISystem::IsPointerOverUI() const {
    return TopHit(_pointer) != nullptr;
}

// ---------------- focus ----------------

FocusHandler* UISystem::Focused() const {
    Component* c = _focus.Get();
    // A disabled component may still be stored as the focus, but it counts as none and receives no
    // input.
    if (!c || !c->IsActiveAndEnabled()) return nullptr;
    return dynamic_cast<FocusHandler*>(c);
}

void UISystem::SetFocus(Component* c) {
    if (!c)
        if (Component* k = _keeper.Get(); k && k->IsActiveAndEnabled()) c = k;
    FocusHandler* next = c ? dynamic_cast<FocusHandler*>(c) : nullptr;
    if (!next) c = nullptr;
    Component* old = _focus.Get();
    // Pressing the field that already has the focus causes no OnBlur, OnFocus or host call.
    if (old == c) return;
    // Stored before the callbacks, so that OnBlur already sees the new focus and an Unfocus call
    // for the old component does nothing.
    _focus = c;
    if (old)
        if (auto* f = dynamic_cast<FocusHandler*>(old)) f->OnBlur();
    if (next) next->OnFocus();
    if (textInputHost) textInputHost(next != nullptr, next ? next->TextInputRect() : Rect{});
}

void UISystem::Unfocus(Component* c) {
    // If `c` is itself the active keeper, SetFocus picks it again and the focus stays where it is.
    if (c && _focus.Get() == c) SetFocus(nullptr);
}

// Does not move the focus by itself; the keeper is consulted the next time SetFocus receives null.
void UISystem::SetFocusKeeper(Component* c) {
    _keeper = c;
}

void UISystem::CaptureKeys(Component* c) {
    _capture = c;
}

void UISystem::ReleaseKeys(Component* c) {
    // Only the current holder can release, so a component whose capture was replaced cannot end
    // the newer one.
    if (!c || _capture.Get() != c) return;
    _capture = nullptr;
    _captureEndFrame = _world.clock().frameCount;
}

bool UISystem::KeysCaptured() const {
    const Component* c = _capture.Get();
    // The second test keeps the answer true for the rest of the frame in which the capture was
    // released.
    return (c && c->IsActiveAndEnabled()) || _captureEndFrame == _world.clock().frameCount;
}

// ---------------- layout and drawing ----------------

void UISystem::Build(CanvasDrawList* list) {
    Vec2 screen = Render::ScreenSize();
    _canvases.clear();
    for (Canvas* c : Canvas::Enabled()) {
        GameObject* g = c->gameObject();
        // The list of enabled canvases may include those of other worlds, so each is checked
        // against this one.
        if (g->world() != &_world || !c->IsActiveAndEnabled() || g->IsDestroying()) continue;
        // Only outermost canvases start a tree; inner ones are laid out as ordinary children.
        bool nested = false;
        for (Transform* p = g->transform().Parent(); p && !nested; p = p->Parent())
            nested = p->gameObject()->GetComponent<Canvas>() != nullptr;
        if (!nested) _canvases.push_back(c);
    }
    // By sort order, keeping the enabling order among equals (insertion: a handful of canvases, and
    // std::stable_sort would take a buffer from the heap).
    for (size_t i = 1; i < _canvases.size(); ++i)
        for (size_t j = i; j > 0 && _canvases[j - 1]->sortOrder > _canvases[j]->sortOrder; --j)
            std::swap(_canvases[j - 1], _canvases[j]);
    // Ends the life of every node pointer handed out by FindNode or TopHit.
    _nodes.clear();
    UIEmitContext ctx;
    ctx.list = list;
    // Layout for hit tests can run several times in a frame; a zero time step keeps components
    // that ease or blink by this value from advancing then.
    ctx.realDeltaTime = list ? _world.clock().unscaledDeltaTime : 0.f;
    Rect screenRect{0, 0, screen.x, screen.y};
    for (Canvas* c : _canvases) {
        float s = c->ScaleFor(screen);
        ctx.canvasScale = s;
        // The root matrix scales canvas units to pixels: with s = 2, canvas point (100, 50) lands
        // on pixel (200, 100). The clip starts as the whole screen, so points outside it hit
        // nothing.
        Walk(*c->gameObject(), Affine2{s, 0, 0, s, 0, 0}, c->RectFor(screen), screenRect, s, ctx);
    }
}

void UISystem::Walk(GameObject& go, const Affine2& m, const Rect& rect, const Rect& clip, float scale,
                    UIEmitContext& ctx) {
    // An index, not a reference: walking the children appends nodes and may move the vector's
    // storage.
    size_t index = _nodes.size();
    UINode node;
    node.gameObject = &go;
    node.toScreen = m;
    node.rect = rect;
    node.clip = clip;
    node.screenBounds = Bounds(m, rect);
    node.canvasScale = scale;
    // Added before the children, which keeps _nodes in drawing order; TopHit depends on that.
    _nodes.push_back(node);

    // The object's interface components, found once (by registered type: cheaper than casts).
    constexpr int MaxParts = 16;
    UIComponent* parts[MaxParts];
    int count = 0;
    const TypeInfo& uiType = UIComponent::StaticType();
    for (const auto& c : go.Components())
        if (c->enabled() && count < MaxParts && c->Type().IsA(uiType))
            parts[count++] = static_cast<UIComponent*>(c.get());

    ctx.node = &_nodes[index];
    bool clips = false, raycast = false;
    // Every part runs PreLayout before the children are placed below, so the positions it gives
    // them take effect in this same pass.
    for (int i = 0; i < count; ++i) {
        parts[i]->PreLayout(ctx);
        raycast = raycast || parts[i]->IsRaycastTarget();
        clips = clips || parts[i]->ClipsChildren();
    }
    _nodes[index].raycast = raycast;
    if (ctx.list) {
        for (int i = 0; i < count; ++i) {
            ctx.node = &_nodes[index];
            parts[i]->Emit(ctx);
        }
    }
    // Clipping uses the upright screen bounds, and nested clips only ever shrink. It applies to
    // the children; this object's own node keeps the clip it was given.
    Rect childClip = clips ? clip.Intersect(_nodes[index].screenBounds) : clip;
    const Transform& t = go.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        GameObject* child = t.GetChild(i)->gameObject();
        // Checking the child's own flag is enough, because the walk only descends through active
        // parents. Skipping a child leaves its whole subtree out of both drawing and hit tests.
        if (!child->activeSelf() || child->IsDestroying()) continue;
        Affine2 cm;
        Rect cr;
        UILayout::PlaceChild(*child, m, rect, cm, cr);
        Walk(*child, cm, cr, childClip, scale, ctx);
    }
    if (ctx.list) {
        for (int i = 0; i < count; ++i) {
            // Set again because the children's walks pointed ctx.node at their own nodes and may
            // have moved the storage.
            ctx.node = &_nodes[index];
            parts[i]->EmitOverlay(ctx);
        }
    }
}

// A linear search; null when the object was not part of the last Build. The pointer holds only
// until the next Build, which HitTest also triggers.
const UINode* UISystem::FindNode(const GameObject* go) const {
    for (const UINode& n : _nodes)
        if (n.gameObject == go) return &n;
    return nullptr;
}

void UISystem::BeginFrame() {
    ProcessInput();
}

void UISystem::Draw() {
    CanvasDrawList& list = Render::UiDrawList();
    list.Clear();
    Build(&list);
}

// ---------------- test driver ----------------

bool UITestDriver::CenterOf(std::string_view path, Vec2& out, std::string* error) const {
    GameObject* go = _ui.world().Find(path);
    if (!go) {
        if (error) *error = "no active object at \"" + std::string(path) + "\"";
        return false;
    }
    Affine2 m;
    Rect r;
    float s;
    // Works the placement out from the object itself, without needing nodes from an earlier Build.
    if (!UILayout::Resolve(*go, Render::ScreenSize(), m, r, s)) {
        if (error) *error = "\"" + std::string(path) + "\" is under no canvas";
        return false;
    }
    out = m.Apply(r.Center());
    return true;
}

void UITestDriver::ClickAt(Vec2 p) {
    // The first event brings the pointer there with the button up, so the second is a fresh press
    // even if the button was held before.
    _ui.InjectPointer(p, false);
    _ui.InjectPointer(p, true);
    _ui.InjectPointer(p, false);
    _ui.ProcessInput();
}

bool UITestDriver::Click(std::string_view path, std::string* error) {
    Vec2 p;
    if (!CenterOf(path, p, error)) return false;
    ClickAt(p);
    return true;
}

// Leaves the button down after returning; Release or another button-up event ends the press.
bool UITestDriver::Press(std::string_view path, std::string* error) {
    Vec2 p;
    if (!CenterOf(path, p, error)) return false;
    _ui.InjectPointer(p, false);
    _ui.InjectPointer(p, true);
    _ui.ProcessInput();
    return true;
}

bool UITestDriver::Release(std::string_view path, std::string* error) {
    Vec2 p;
    if (!CenterOf(path, p, error)) return false;
    // The pointer moves to this object's centre before letting go, so naming another object than
    // the pressed one can drag, and gives no click unless both share the same press handler.
    _ui.InjectPointer(p, false);
    _ui.ProcessInput();
    return true;
}

bool UITestDriver::Drag(std::string_view path, Vec2 delta, int steps, std::string* error) {
    Vec2 p;
    if (!CenterOf(path, p, error)) return false;
    _ui.InjectPointer(p, false);
    _ui.InjectPointer(p, true);
    // At least one step avoids a division by zero. A delta of (40, 0) in 4 steps moves to 10, 20,
    // 30 and 40 pixels from the centre; the first already passes the drag threshold. The release
    // repeats the last position, so it adds no movement.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) _ui.InjectPointer(p + delta * (static_cast<float>(i) / steps), true);
    _ui.InjectPointer(p + delta, false);
    _ui.ProcessInput();
    return true;
}

// Goes to the focused component as one piece of text, so a field has to be focused first, for
// example with Click.
void UITestDriver::Type(std::string_view utf8) {
    _ui.InjectText(utf8);
    _ui.ProcessInput();
}

void UITestDriver::Key(UIKey key) {
    _ui.InjectKey(key);
    _ui.ProcessInput();
}

void UITestDriver::Wheel(std::string_view path, float notches) {
    Vec2 p;
    if (!CenterOf(path, p)) return;
    // The pointer has to be moved first, because the wheel event is aimed by the pointer's
    // position. An unknown path does nothing and reports nothing.
    _ui.InjectPointer(p, false);
    _ui.InjectWheel({0, notches});
    _ui.ProcessInput();
}

}  // namespace Engine
