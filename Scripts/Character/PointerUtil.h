#pragma once
// Whether the pointer is over an element of the interface, for game controls that must not react to
// presses meant for a button.
namespace Character {

class PointerUtil {
public:
    static bool IsPointerOverUIElement();
};

}  // namespace Character
