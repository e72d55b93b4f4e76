/*
 * Translates an SDL key event's symbol and scancode into a KeyCode. The symbol, which follows the
 * keyboard layout, is tried first: ASCII values pass straight through if the key table lists them,
 * and other keys go through a switch and the function key ranges. Only when that gives None does
 * the scancode, which names a place on the keyboard, decide as if the layout were US. Unknown keys
 * end as None.
 */
#include "Engine/Input/SdlKeyMap.h"

namespace Engine {

namespace {

KeyCode FromSymbol(SDL_Keycode sym) {
    // Printable keys and the ASCII control keys share numbers with SDL's symbols.
    if (sym >= 'A' && sym <= 'Z') sym += 'a' - 'A';
    // Values the table lacks become None here, which sends the caller on to the scancode. Delete
    // is 127 and so is handled here, as are Backspace, Tab, Return and Escape.
    if (sym > 0 && sym < 128) return IsKeyCode(sym) ? static_cast<KeyCode>(sym) : KeyCode::None;
    // SDL builds the symbols of keys without a character from the scancode plus a high bit, so
    // they share no numbers with KeyCode and need a case each.
    switch (sym) {
        case SDLK_CLEAR:
            return KeyCode::Clear;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_1:
            return KeyCode::Keypad1;
        case SDLK_KP_2:
            return KeyCode::Keypad2;
        case SDLK_KP_3:
            return KeyCode::Keypad3;
        case SDLK_KP_4:
            return KeyCode::Keypad4;
        case SDLK_KP_5:
            return KeyCode::Keypad5;
        case SDLK_KP_6:
            return KeyCode::Keypad6;
        case SDLK_KP_7:
            return KeyCode::Keypad7;
        case SDLK_KP_8:
            return KeyCode::Keypad8;
        case SDLK_KP_9:
            return KeyCode::Keypad9;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS:
            return KeyCode::KeypadEquals;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_NUMLOCKCLEAR:
            return KeyCode::Numlock;
        case SDLK_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDLK_SCROLLLOCK:
            return KeyCode::ScrollLock;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        // On Linux the GUI keys are the Windows keys; the Command codes stay for Apple keyboards.
        case SDLK_LGUI:
            return KeyCode::LeftWindows;
        case SDLK_RGUI:
            return KeyCode::RightWindows;
        // AltGr comes only from SDL's mode key; a right Alt reported as SDLK_RALT stays RightAlt.
        case SDLK_MODE:
            return KeyCode::AltGr;
        case SDLK_HELP:
            return KeyCode::Help;
        case SDLK_PRINTSCREEN:
            return KeyCode::Print;
        case SDLK_SYSREQ:
            return KeyCode::SysReq;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::Menu;
        default:
            break;
    }
    // Three ranges are needed because SDL's symbols break between F12 and F13, and the KeyCode
    // numbers between F15 and F16. F5 gives 282 + 4 = 286, F13 gives 294 and F24 gives 670 + 8 =
    // 678. The literals must match the numbers in KeyCode.h.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(282 + (sym - SDLK_F1));
    if (sym >= SDLK_F13 && sym <= SDLK_F15) return static_cast<KeyCode>(294 + (sym - SDLK_F13));
    if (sym >= SDLK_F16 && sym <= SDLK_F24) return static_cast<KeyCode>(670 + (sym - SDLK_F16));
    return KeyCode::None;
}

// Covers just the keys whose printed character depends on the layout: letters, digits and
// punctuation. A Cyrillic letter on the key where a US keyboard has A has no symbol match, so it
// becomes KeyCode::A and bindings still work.
KeyCode FromPosition(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>('a' + (sc - SDL_SCANCODE_A));
    // SDL orders the digit row 1 to 9 and then 0, so 0 has its own case below; stretching this
    // range over it would give 49 + 9 = 58, which is Colon.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_MINUS:
            return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS:
            return KeyCode::Equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDL_SCANCODE_BACKSLASH:
            return KeyCode::Backslash;
        case SDL_SCANCODE_SEMICOLON:
            return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return KeyCode::Quote;
        case SDL_SCANCODE_GRAVE:
            return KeyCode::BackQuote;
        case SDL_SCANCODE_COMMA:
            return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD:
            return KeyCode::Period;
        case SDL_SCANCODE_SLASH:
            return KeyCode::Slash;
        default:
            return KeyCode::None;
    }
}

}  // namespace

// Because the symbol wins, a key that types A is A wherever the layout puts it. Two physical keys
// can share a code: if one types an apostrophe and another types an accented letter from the US
// apostrophe position, both give Quote.
KeyCode KeyCodeFromSdl(SDL_Keycode sym, SDL_Scancode scancode) {
    KeyCode k = FromSymbol(sym);
    return k != KeyCode::None ? k : FromPosition(scancode);
}

}  // namespace Engine
