#pragma once
// An animation clip: keyed values of properties of an object tree over time, and events that call
// operations by name at given times. Loaded by name from Assets/Animations/Clips/<Name>.json (see
// docs/animation.md); clips are shared, the objects they move are bound per player.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Reflection.h"
#include "Engine/Data/Asset.h"

namespace Engine {

// What a curve writes on the object its path leads to.
enum class CurveTarget : uint8_t {
    LocalPositionX,
    LocalPositionY,
    LocalEulerZ,
    LocalScaleX,
    LocalScaleY,
    Active,   // the object's own active flag
    Enabled,  // a component's enabled switch ("SpriteRenderer.enabled")
    Field,    // a registered field of a component ("SpriteRenderer.color")
};

// The kind of value a curve's keys hold. Float, Color and Vec2 keys interpolate linearly unless stepped; the
// others always hold their value until the next key.
enum class CurveValue : uint8_t { Float, Bool, Int, Color, Vec2, Asset };

struct ClipKey {
    float time = 0;
    float value[4] = {};     // Float: [0]; Color: r, g, b, a; Vec2: x, y; Bool: 0 or 1
    int integer = 0;         // Int (and enumeration) fields
    Asset* asset = nullptr;  // Asset fields; null clears the field
};

struct ClipCurve {
    std::string path;      // child path from the animated object, "Body/Arm"; empty: the object itself
    std::string property;  // as written in the data, for messages
    CurveTarget target = CurveTarget::LocalPositionX;
    const TypeInfo* component = nullptr;  // Enabled, Field
    const FieldInfo* field = nullptr;     // Field
    // Field: one channel of a vector or colour field ("BoxCollider2D.size.x", "SpriteRenderer.color.a"),
    // animated as a float; -1 for the whole field.
    int8_t channel = -1;
    CurveValue value = CurveValue::Float;
    bool stepped = false;
    std::vector<ClipKey> keys;  // by time, at least one

    // Parses a property name ("localScale.x", "active", "SpriteRenderer.sprite") into target, component,
    // field and value kind. False with a message for a name no curve can animate.
    bool SetProperty(std::string_view name, std::string& error);

    // The value at `time` (before the first key: the first key's; after the last: the last key's).
    // `hint` (optional) remembers where the last lookup of one player landed: playback mostly moves on by
    // a key at a time, so that spot is tried before a search.
    float SampleFloat(float time, uint32_t* hint = nullptr) const;  // channel 0
    void SampleFloats(float time, float out[4], uint32_t* hint = nullptr) const;
    const ClipKey& KeyAt(float time, uint32_t* hint = nullptr) const;  // the last key at or before `time`
    // The first key strictly after `time` (keys.size() when none).
    size_t KeyIndexAfter(float time, uint32_t* hint) const;
};

struct ClipEvent {
    float time = 0;
    std::string method;  // an operation registered with RR_METHOD on a component of the animated object
    MethodArg arg;       // kind None when the event carries no argument
};

class AnimationClip : public Asset {
    RR_TYPE(AnimationClip)
public:
    AnimationClip() = default;

    float length = 0;  // seconds
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  // by time once prepared

    // Where the clip came from, for messages ("Animations/Clips/Hero/Run.json"); the name for clips made
    // in code.
    std::string source;

    // Checks and orders a clip made in code the way the loader does for files. False with a message.
    bool Prepare(std::string& error);
};

}  // namespace Engine
