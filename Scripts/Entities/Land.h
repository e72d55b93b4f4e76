#pragma once
// One straight piece of ground whose top edge the hero runs on. The object's position is the left end of
// the running surface, its z rotation the slope, and the width of its box collider the length along the
// slope. The geometry is read from the transform every time, so a moving or turning land is always current.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Engine {
class BoxCollider2D;
}

namespace Entities {

class Rope;

class Land : public Engine::Behaviour {
    RR_TYPE(Land)
public:
    Engine::Ref<Engine::GameObject> runDust;  // the hero's dust on this land, instead of its own
    bool receivesShadow = true;
    bool receivesReflection = false;
    // Which land or rope continues this one at each end (stage data).
    Engine::Ref<Land> leftConnectLand;
    Engine::Ref<Land> rightConnectLand;
    Engine::Ref<Rope> leftConnectRope;
    Engine::Ref<Rope> rightConnectRope;

    void Awake() override;

    // Degrees in -180..180; positive rises to the right.
    float Inclination() const;
    float Length() const;
    float Left() const;
    float LeftY() const;
    Engine::Vec2 LeftPoint() const;
    float Right() const;
    float RightY() const;
    Engine::Vec2 RightPoint() const { return {Right(), RightY()}; }
    float Top() const;
    float Bottom() const;
    // (cos, sin) of the slope's size: never negative.
    Engine::Vec2 SlopeRatio() const;
    // The unit vector along the surface, pointing right.
    Engine::Vec2 SlopeSpeed() const;
    // Height of the surface line at x (the line goes on beyond the land's ends).
    float GetBreakY(float breakX) const;
    Engine::Vec2 GetBreakPoint(float breakX) const { return {breakX, GetBreakY(breakX)}; }

    // Of the size of an angle in degrees.
    static float CalculateSlopeTan(float angle);
    static float CalculateSlopeSin(float angle);
    static float CalculateSlopeCos(float angle);
    static Engine::Vec2 CalculateSlopeVector(float angle);

protected:
    Engine::BoxCollider2D* BoxCollider() const;

private:
    Engine::Ref<Engine::BoxCollider2D> _collider;
};

}  // namespace Entities
