#pragma once
// What the game asks of the application beyond the frame loop.
#include <functional>
#include <string>

namespace Engine::App {

// "Rotrunner 0.1.0".
std::string VersionText();
// Ends the main loop after this frame.
void Quit();
// Opens an http:// or https:// address in the desktop's browser (xdg-open, started without a shell).
// Any other address, or a failure to start the opener, gives false.
bool OpenURL(const std::string& url);
// The check OpenURL makes: scheme http or https, something after it, no spaces or control characters.
bool IsOpenableURL(const std::string& url);
// Tests: what OpenURL hands a checked address to instead of the desktop's opener (none: xdg-open).
void SetURLOpener(std::function<bool(const std::string&)> opener);

}  // namespace Engine::App
