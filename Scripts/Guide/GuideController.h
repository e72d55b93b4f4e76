#pragma once
// The tutorial's controller: a guide trigger hands it the ability being taught; it unlocks that ability,
// shows the player what to press (a ring round the on-screen button on phones, the bound key on the
// desktop), slows the game down, and ends the guide when the player acts. A scene holds a phone and a
// desktop controller; the one that does not match the platform removes itself as it wakes.
#include "Engine/Core/Routine.h"
#include "Scripts/Enumerations/GuideType.h"
#include "Scripts/Utils/SingleBehaviour.h"

namespace Guide {

class GuideController : public Utils::SingleBehaviour<GuideController> {
    RR_TYPE(GuideController)
public:
    // The slow-down: the time scale is lowered to 1.0, 0.9, ... 0.2, a step every StepTime seconds of
    // real time, starting at once (0.2 is reached 0.16 s after the start).
    static constexpr float StepTime = 0.02f;
    static constexpr float StepSize = 0.1f;
    static constexpr float LowestStep = 0.1f;  // the loop ends once the counter falls below this

    virtual bool IsMobileGuider() const = 0;

    void Awake() override;
    void OnEnable() override;

    void StartGuide(Enumerations::GuideType type, bool slowTime, bool keepTimeSlowing);
    // Unlocks the taught ability on the current hero's input module; other kinds change nothing.
    static void UnlockAbility(Enumerations::GuideType type);
    void StopGuide();
    // Stops the slow-down where it is, then, unless the guide keeps the game slowed, back to full speed.
    void ResetTimeScale();
    bool KeepTimeSlowing() const { return _keepTimeSlowing; }

protected:
    virtual void OnStartGuide(Enumerations::GuideType type) = 0;
    virtual void OnStopGuide() = 0;
    bool MatchesPlatform() const;

private:
    Engine::Routine FadeSlowTime();

    bool _keepTimeSlowing = false;
};

}  // namespace Guide
