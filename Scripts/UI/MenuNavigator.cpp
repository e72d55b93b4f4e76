#include "Scripts/UI/MenuNavigator.h"

#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/CanvasDrawList.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Controls.h"
#include "Engine/UI/UISystem.h"

namespace UI {

RR_REGISTER(MenuNavigator, Engine::Behaviour) {
    RR_FIELD(root);
    RR_FIELD(highlight);
    RR_FIELD(cancelControls);
    RR_FIELD(onlyWhilePaused);
    RR_FIELD(sliderStep);
}

Engine::UIControl* MenuNavigator::Selected() const {
    return _selected.Get();
}

using Engine::Input;
using Engine::VirtualButton;

void MenuNavigator::Start() {
    _scratch.reserve(64);
    if (Engine::RectTransform* h = highlight.Get()) h->gameObject()->SetActive(false);
}

bool MenuNavigator::IsReachable(Engine::UIControl* c, Engine::UISystem& ui) const {
    if (!c->IsInteractable()) return false;
    const auto* rect = c->GetComponent<Engine::RectTransform>();
    if (!rect) return false;
    Engine::GameObject* hit = ui.HitTest(rect->ScreenRect().Center());
    return hit && hit->transform().IsChildOf(&c->gameObject()->transform());
}

bool MenuNavigator::WasReachable(Engine::UIControl* c, const Engine::UISystem& ui) const {
    if (!c->IsInteractable()) return false;
    const auto* rect = c->GetComponent<Engine::RectTransform>();
    return rect && ui.HitsUnderBuilt(rect->ScreenRect().Center(), *c->gameObject());
}

void MenuNavigator::Reachable(std::vector<Engine::UIControl*>& out) const {
    out.clear();
    Engine::UISystem* ui = Engine::UISystem::Current();
    if (!ui) return;
    std::vector<Engine::UIControl*>& all = _scratch;
    all.clear();
    if (const Engine::GameObject* top = root.Get()) {
        top->GetComponentsInChildren(all);
    } else {
        // Every canvas of the scene: dialogs live on a canvas of their own.
        for (const Engine::Canvas* canvas : Engine::Canvas::Enabled())
            canvas->gameObject()->GetComponentsInChildren(all);
    }
    for (Engine::UIControl* c : all)
        if (IsReachable(c, *ui)) out.push_back(c);
}

void MenuNavigator::Move(Engine::Vec2 direction) {
    std::vector<Engine::UIControl*> candidates;
    Reachable(candidates);
    if (candidates.empty()) {
        _selected = nullptr;
        return;
    }
    Engine::UIControl* current = _selected.Get();
    bool currentReachable = false;
    for (Engine::UIControl* c : candidates) currentReachable |= c == current;
    if (!currentReachable) {
        // The first press only shows where the selection is: the top-most, then left-most control.
        Engine::UIControl* best = candidates.front();
        for (Engine::UIControl* c : candidates) {
            const Engine::Vec2 p = c->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
            const Engine::Vec2 b = best->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
            if (p.y > b.y + 1 || (std::fabs(p.y - b.y) <= 1 && p.x < b.x)) best = c;
        }
        _selected = best;
        return;
    }
    const Engine::Rect from = current->GetComponent<Engine::RectTransform>()->ScreenRect();
    const bool horizontal = direction.x != 0;
    Engine::UIControl* best = nullptr;
    float bestScore = 0, bestDistance = 0;
    for (Engine::UIControl* c : candidates) {
        if (c == current) continue;
        const Engine::Rect to = c->GetComponent<Engine::RectTransform>()->ScreenRect();
        const Engine::Vec2 d = to.Center() - from.Center();
        if (d.x * direction.x + d.y * direction.y <= 1) continue;
        // Gaps between the two rectangles along the move and across it (0 where they overlap): the
        // control right under a wide button wins over one straight under its centre but further away.
        auto gap = [](float aMin, float aMax, float bMin, float bMax) {
            return bMin > aMax ? bMin - aMax : (aMin > bMax ? aMin - bMax : 0.f);
        };
        const float along = horizontal ? gap(from.xMin, from.xMax, to.xMin, to.xMax)
                                       : gap(from.yMin, from.yMax, to.yMin, to.yMax);
        const float across = horizontal ? gap(from.yMin, from.yMax, to.yMin, to.yMax)
                                        : gap(from.xMin, from.xMax, to.xMin, to.xMax);
        const float score = along + 2 * across;
        const float distance = d.x * d.x + d.y * d.y;
        if (!best || score < bestScore || (score == bestScore && distance < bestDistance)) {
            best = c;
            bestScore = score;
            bestDistance = distance;
        }
    }
    if (best) _selected = best;
}

void MenuNavigator::Confirm() {
    Engine::UIControl* c = _selected.Get();
    Engine::UISystem* ui = Engine::UISystem::Current();
    // A control that a dialog opened over since cannot be pressed, as it cannot be clicked.
    if (!c || !ui || !IsReachable(c, *ui)) return;
    if (auto* button = dynamic_cast<Engine::Button*>(c))
        button->onClick.Invoke();
    else if (auto* toggle = dynamic_cast<Engine::Toggle*>(c))
        toggle->SetIsOn(!toggle->IsOn());
    else if (auto* field = dynamic_cast<Engine::InputField*>(c))
        field->Focus();
}

namespace {
// A button that closes what it stands on: a dialog's close, cancel or no button, a panel's close.
bool ClosesSomething(const Engine::Button& b) {
    for (const Engine::PersistentCall& call : b.onClick.calls)
        if (call.method && (call.method->name == "HideSelf" || call.method->name == "OnClick_Negative" ||
                            call.method->name == "OnClick_Close"))
            return true;
    return false;
}
}  // namespace

void MenuNavigator::Back() {
    Engine::UISystem* ui = Engine::UISystem::Current();
    if (!ui) return;
    for (const auto& ref : cancelControls)
        if (Engine::Button* b = ref.Get(); b && b->gameObject()->activeInHierarchy() && IsReachable(b, *ui)) {
            b->onClick.Invoke();
            return;
        }
    std::vector<Engine::UIControl*> candidates;
    Reachable(candidates);
    for (Engine::UIControl* c : candidates)
        if (auto* b = dynamic_cast<Engine::Button*>(c); b && ClosesSomething(*b)) {
            b->onClick.Invoke();
            return;
        }
}

void MenuNavigator::Update() {
    if (onlyWhilePaused && Engine::Time::TimeScale() > 0) {
        if (_showing) {
            _showing = false;
            if (Engine::RectTransform* h = highlight.Get()) h->gameObject()->SetActive(false);
        }
        return;
    }
    if (Input::GetMouseButtonDown(0) && _showing) {
        _showing = false;
        if (Engine::RectTransform* h = highlight.Get()) h->gameObject()->SetActive(false);
    }
    // The keyboard may belong to a control: a key being bound takes every key, a text field its arrows
    // and Return (Escape still closes its dialog). A pad goes on moving the selection.
    Engine::UISystem* ui = Engine::UISystem::Current();
    const bool fromKeyboard = Input::CurrentEventKey() != Engine::KeyCode::None;
    const bool keysCaptured = fromKeyboard && ui && ui->KeysCaptured();
    const bool typing = fromKeyboard && ui && ui->Focused();
    auto pressed = [&](VirtualButton b) {
        if (keysCaptured || (typing && b != VirtualButton::Back)) return false;
        return Input::GetButtonDown(b);
    };
    Engine::Vec2 direction{0, 0};
    if (pressed(VirtualButton::Up)) direction = {0, 1};
    if (pressed(VirtualButton::Down)) direction = {0, -1};
    if (pressed(VirtualButton::Left)) direction = {-1, 0};
    if (pressed(VirtualButton::Right)) direction = {1, 0};
    const bool confirm = pressed(VirtualButton::Confirm);
    const bool back = pressed(VirtualButton::Back);
    if (direction.x != 0 || direction.y != 0) {
        auto* slider = dynamic_cast<Engine::Slider*>(_selected.Get());
        if (slider && _showing && direction.x != 0 && slider->IsInteractable())
            slider->SetNormalizedValue(slider->NormalizedValue() + direction.x * sliderStep);
        else
            Move(_showing ? direction : Engine::Vec2{0, 0});
        _showing = true;
    } else if (confirm) {
        // A first Confirm shows the selection rather than pressing something unseen; so does one whose
        // selection a dialog has covered since.
        Engine::UIControl* c = _selected.Get();
        if (_showing && c && ui && IsReachable(c, *ui))
            Confirm();
        else
            Move({0, 0});
        _showing = true;
    } else if (back) {
        Back();
    }
    PlaceHighlight();
}

void MenuNavigator::PlaceHighlight() {
    Engine::RectTransform* h = highlight.Get();
    if (!h) return;
    Engine::UIControl* c = _selected.Get();
    // A selection that a dialog or panel has covered since (the preview a Confirm opened) is not framed
    // over it; the next press moves the selection to what is on top.
    Engine::UISystem* ui = Engine::UISystem::Current();
    const bool show = _showing && c && c->gameObject()->activeInHierarchy() && ui && WasReachable(c, *ui);
    if (h->gameObject()->activeSelf() != show) h->gameObject()->SetActive(show);
    if (!show) return;
    const Engine::Canvas* canvas = h->gameObject()->GetComponentInParent<Engine::Canvas>();
    const float scale = canvas ? canvas->ScaleFor(Engine::Render::ScreenSize()) : 1.f;
    if (scale <= 0) return;
    const Engine::Rect r = c->GetComponent<Engine::RectTransform>()->ScreenRect();
    constexpr float Pad = 10;
    h->anchorMin = h->anchorMax = h->pivot = {0, 0};
    h->anchoredPosition = {r.xMin / scale - Pad, r.yMin / scale - Pad};
    h->sizeDelta = {r.Width() / scale + 2 * Pad, r.Height() / scale + 2 * Pad};
}

}  // namespace UI
