/*
 * Connects the interface system to SDL. Start loads the font and the style sheet, makes the
 * UISystem and, unless headless, registers an event listener and a text input callback. SDL events
 * pass through Deliver, which turns window positions into picture pixels and queues them on the
 * system. In the other direction TextInput switches the platform's text input as the focus
 * changes. KeepRunning counts frames, so a request made during the first frame is held until the
 * second begins.
 */
#include "Engine/UI/UIModule.h"

#include <SDL.h>

#include "Engine/Core/Log.h"
#include "Engine/Input/SdlEvents.h"
#include "Engine/Render/CanvasDrawList.h"
#include "Engine/UI/Font.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UISystem.h"

namespace Engine {

namespace {

// Window points (top-left origin) to pixels of the drawn picture (bottom-left origin). The
// picture is centred in the window's drawable area when its aspect differs (letterbox).
struct Mapping {
    // sx and sy are drawable pixels per window point; ox and oy are the margins left and below the
    // picture, in drawable pixels.
    float sx = 1, sy = 1, ox = 0, oy = 0, drawableH = 0;
    bool ok = false;
};
// Example: a window of 800x600 points with a 1600x1200 drawable and a 1600x900 picture gives sx =
// sy = 2, ox = 0 and oy = 150. With no window, or one of zero size, ok stays false and the other
// fields must not be used.
Mapping MappingFor(SDL_Window* w) {
    Mapping m;
    if (!w) return m;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    // Without a usable drawable size the window size stands in, which makes both scales 1.
    if (dw <= 0 || dh <= 0) {
        dw = ww;
        dh = wh;
    }
    if (ww <= 0 || wh <= 0) return m;
    Vec2 screen = Render::ScreenSize();
    m.sx = static_cast<float>(dw) / ww;
    m.sy = static_cast<float>(dh) / wh;
    m.ox = (dw - screen.x) * 0.5f;
    m.oy = (dh - screen.y) * 0.5f;
    m.drawableH = static_cast<float>(dh);
    m.ok = true;
    return m;
}
Vec2 ToScreen(Uint32 windowId, int x, int y) {
    Mapping m = MappingFor(SDL_GetWindowFromID(windowId));
    if (!m.ok) return {static_cast<float>(x), Render::ScreenSize().y - static_cast<float>(y)};
    // The flip needs the drawable's height, not the picture's, and the margin comes off
    // afterwards. With the numbers above, window point (400, 300) becomes (800, 1200 - 600 - 150)
    // = (800, 450), the picture's centre.
    return {x * m.sx - m.ox, (m.drawableH - y * m.sy) - m.oy};
}

void Deliver(UISystem* ui, const SDL_Event* e) {
    switch (e->type) {
        case SDL_MOUSEMOTION:
            ui->InjectPointer(ToScreen(e->motion.windowID, e->motion.x, e->motion.y),
                              (e->motion.state & SDL_BUTTON_LMASK) != 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button drives the interface's pointer; presses of the others are
            // dropped.
            if (e->button.button == SDL_BUTTON_LEFT)
                ui->InjectPointer(ToScreen(e->button.windowID, e->button.x, e->button.y),
                                  e->type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its values with the opposite sign, so they are turned back
            // here.
            float k = e->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            ui->InjectWheel({e->wheel.preciseX * k, e->wheel.preciseY * k});
            break;
        }
        case SDL_TEXTINPUT:
            ui->InjectText(e->text.text);
            break;
        case SDL_TEXTEDITING:
            ui->InjectComposition(e->edit.text);
            break;
        case SDL_KEYDOWN:
            // The full-screen shortcut must not also reach a focused field as an editing key.
            if (SdlEvents::IsFullScreenShortcut(*e)) break;
            switch (e->key.keysym.sym) {
                case SDLK_BACKSPACE:
                    ui->InjectKey(UIKey::Backspace);
                    break;
                case SDLK_DELETE:
                    ui->InjectKey(UIKey::Delete);
                    break;
                case SDLK_LEFT:
                    ui->InjectKey(UIKey::Left);
                    break;
                case SDLK_RIGHT:
                    ui->InjectKey(UIKey::Right);
                    break;
                case SDLK_HOME:
                    ui->InjectKey(UIKey::Home);
                    break;
                case SDLK_END:
                    ui->InjectKey(UIKey::End);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    ui->InjectKey(UIKey::Return);
                    break;
                case SDLK_ESCAPE:
                    ui->InjectKey(UIKey::Escape);
                    break;
                case SDLK_TAB:
                    ui->InjectKey(UIKey::Tab);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void TextInput(bool on, Rect r) {
    if (!on) {
        SDL_StopTextInput();
        return;
    }
    // Where the candidate window goes: just under the field, in window points.
    if (SDL_Window* w = SDL_GetKeyboardFocus()) {
        Mapping m = MappingFor(w);
        if (m.ok) {
            SDL_Rect rect;
            rect.x = static_cast<int>((r.xMin + m.ox) / m.sx);
            // The inverse of ToScreen: screen y grows upwards, so the field's top edge is yMax. In
            // the example above, yMax = 450 gives (1200 - 600) / 2 = 300 window points.
            rect.y = static_cast<int>((m.drawableH - (r.yMax + m.oy)) / m.sy);
            rect.w = static_cast<int>(r.Width() / m.sx);
            rect.h = static_cast<int>(r.Height() / m.sy);
            SDL_SetTextInputRect(&rect);
        }
    }
    SDL_StartTextInput();
}

}  // namespace

UIModule::UIModule() = default;
UIModule::~UIModule() = default;

bool UIModule::Start(World& world, const Options& options, std::string& error) {
    if (!UIFont::Init(error)) return false;
    TextStyleSheet::Default();
    if (!TextStyleSheet::DefaultError().empty()) {
        error = TextStyleSheet::DefaultError();
        return false;
    }
    _system = std::make_unique<UISystem>(world);
    if (!options.headless) {
        SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
        _listener = SdlEvents::AddListener([this](const SDL_Event& e) {
            UISystem* ui = _system.get();
            if (!ui) return;
            if (!_textInputChecked) {
                // SDL turns text input on with the video system; keep the input method away until a
                // field takes the focus.
                _textInputChecked = true;
                // A field focused before the first event arrives keeps its text input.
                if (!ui->Focused() && SDL_IsTextInputActive()) SDL_StopTextInput();
            }
            Deliver(ui, &e);
        });
        _system->textInputHost = [this](bool on, Rect r) {
            // Starting text input makes Xlib read the locale's input tables: a field focused on the
            // first frame gets its input method once that frame is on screen.
            if (_framesBegun == 1) {
                // The latest request wins: focus gained and lost again within the first frame
                // leaves nothing to start.
                _textInputWaiting = on;
                _textInputRect = r;
                return;
            }
            TextInput(on, r);
        };
    }
    return true;
}

bool UIModule::KeepRunning() {
    // The count goes from 1 to 2 just once, so a held request is carried out a single time.
    if (++_framesBegun == 2 && _textInputWaiting) {
        _textInputWaiting = false;
        TextInput(true, _textInputRect);
    }
    return true;
}

void UIModule::Stop() {
    // The listener goes first, because it reaches into the system that is destroyed next; -1 means
    // none was registered, as in headless runs.
    if (_listener >= 0) SdlEvents::RemoveListener(_listener);
    _listener = -1;
    _system.reset();
    UIFont::Shutdown();
}

}  // namespace Engine
