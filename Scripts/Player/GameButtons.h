#pragma once
// The game's meaning of the engine's action buttons. A pad's A jumps, B dives, X and Y fire the skills
// (the triggers repeat dive and the weapon skill); recordings store them under these names.
#include "Engine/Input/Input.h"

namespace Player::GameButtons {

inline constexpr Engine::VirtualButton Jump = Engine::VirtualButton::Action0;
inline constexpr Engine::VirtualButton Dive = Engine::VirtualButton::Action1;
inline constexpr Engine::VirtualButton WeaponSkill = Engine::VirtualButton::Action2;
inline constexpr Engine::VirtualButton UltimateSkill = Engine::VirtualButton::Action3;

// A bound key (read every frame, so a change in the key dialog applies at once) or the pad's button for
// the same command went down this frame.
bool WentDown(Engine::KeyCode key, Engine::VirtualButton button);

}  // namespace Player::GameButtons
