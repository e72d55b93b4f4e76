#pragma once
// Moves a selection over the controls of a menu with a pad or the arrow keys and presses the selected one
// with Confirm. Only controls the pointer could reach count: whatever a dialog's board or a panel covers
// is skipped, so the open dialog or panel on top is what the pad moves over. Back presses the first
// reachable control of `cancelControls` (a scene's back button), else a reachable button that closes a
// dialog or panel (one that calls HideSelf, OnClick_Negative or OnClick_Close). A frame (`highlight`) marks
// the selection while the pad is in use; a mouse press hides it.
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Engine {
class Button;
class RectTransform;
class UIControl;
class UISystem;
}  // namespace Engine

namespace UI {

class MenuNavigator : public Engine::Behaviour {
    RR_TYPE(MenuNavigator)
public:
    // Controls below this object are navigated; none: those of every canvas.
    Engine::Ref<Engine::GameObject> root;
    // Marks the selection; a child of the canvas, drawn last.
    Engine::Ref<Engine::RectTransform> highlight;
    std::vector<Engine::Ref<Engine::Button>> cancelControls;
    // Only while the game is stopped (the panels of a stage), so play keeps its buttons to itself.
    bool onlyWhilePaused = false;
    // Slider step per press of Left or Right.
    float sliderStep = 0.1f;

    Engine::UIControl* Selected() const;
    // The controls the pointer could reach now, in tree order.
    void Reachable(std::vector<Engine::UIControl*>& out) const;
    // Moves the selection to the reachable control nearest in `direction` (screen axes).
    void Move(Engine::Vec2 direction);
    void Confirm();
    void Back();

    void Start() override;
    void Update() override;

private:
    bool IsReachable(Engine::UIControl* c, Engine::UISystem& ui) const;
    // The same test against the layout the last frame drew, for the highlight every frame.
    bool WasReachable(Engine::UIControl* c, const Engine::UISystem& ui) const;
    void PlaceHighlight();
    Engine::Ref<Engine::UIControl> _selected;
    bool _showing = false;
    mutable std::vector<Engine::UIControl*> _scratch;
};

}  // namespace UI
