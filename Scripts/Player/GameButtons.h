#pragma once
// The game's meaning of the engine's action buttons. A pad's A jumps, B dives, X and Y fire the skills
// (the triggers repeat dive and the weapon skill); recordings store them under these names.
#include "Engine/Input/Input.h"
#include "Scripts/Enumerations/GuideType.h"

namespace Player::GameButtons {

inline constexpr Engine::VirtualButton Jump = Engine::VirtualButton::Action0;
inline constexpr Engine::VirtualButton Dive = Engine::VirtualButton::Action1;
inline constexpr Engine::VirtualButton WeaponSkill = Engine::VirtualButton::Action2;
inline constexpr Engine::VirtualButton UltimateSkill = Engine::VirtualButton::Action3;

// A bound key (read every frame, so a change in the key dialog applies at once) or the pad's button for
// the same command went down this frame.
bool WentDown(Engine::KeyCode key, Engine::VirtualButton button);

// The key bound now and the pad's button for the command a guide teaches; false (key None) for the kinds
// that teach none.
bool CommandOf(Enumerations::GuideType type, Engine::KeyCode& key, Engine::VirtualButton& button);
// The key bound now to the command (None for the kinds that teach none).
Engine::KeyCode KeyOf(Enumerations::GuideType type);

}  // namespace Player::GameButtons
