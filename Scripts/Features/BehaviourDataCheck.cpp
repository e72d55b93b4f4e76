/*
 * Walks the components of one object and stops at the first whose setup breaks a rule. Check hands
 * each component to CheckOne, which picks the rules by the component's actual type and uses small
 * helpers for common needs such as a body, a box or animator states. They all share one Fault,
 * which writes the message into the caller's string and returns false, so a failed test and its
 * report fit in a single return. The object is only read, and a component type without rules
 * passes.
 */
#include "Scripts/Features/BehaviourDataCheck.h"

#include <string_view>

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/UI/Controls.h"
#include "Scripts/Core/BossAI/BossAIBase.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Entities/GroundLayer.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/Rope.h"
#include "Scripts/Features/ChangeMapAfterKillBoss.h"
#include "Scripts/Features/ClickSound.h"
#include "Scripts/Features/ComeIntoViewSound.h"
#include "Scripts/Features/DestroyByAnimation.h"
#include "Scripts/Features/DestroyCollidedDestroyables.h"
#include "Scripts/Features/DestroyOnCollideEnvironment.h"
#include "Scripts/Features/EscapeWhenCharacterClose.h"
#include "Scripts/Features/GroundRecycle.h"
#include "Scripts/Features/InvisibleWhenCloseToCharacter.h"
#include "Scripts/Features/Leaf.h"
#include "Scripts/Features/LockCharacterAfterTrigger.h"
#include "Scripts/Features/RandomizeAnimation.h"
#include "Scripts/Features/RunAndStop.h"
#include "Scripts/Features/SpriteColorController.h"
#include "Scripts/Features/StayAndCharge.h"
#include "Scripts/Features/TurnAndChaseAfterCharacterCross.h"

namespace Features {

namespace {

using Engine::GameObject;

// Builds the message for one component. It refers to the caller's string and borrows the type
// name, so it must not outlive either. Field blames a named field and Partner something the
// component relies on; both return false so that a check can return their result directly.
struct Fault {
    std::string& problem;
    const char* type = "";

    bool Field(const char* field, const std::string& what) {
        problem = std::string("component ") + type + ", field \"" + field + "\": " + what;
        return false;
    }
    bool Partner(const std::string& what) {
        problem = std::string("component ") + type + ": " + what;
        return false;
    }
};

bool HasState(const Engine::Animator& a, std::string_view state) {
    if (!a.controller) return false;
    // A state in any layer is enough; it need not be in the first one.
    for (const Engine::AnimatorLayer& layer : a.controller->layers)
        if (layer.FindState(state) >= 0) return true;
    return false;
}

// The animator on the object and each of `states` in its controller.
bool NeedsStates(const GameObject& object, Fault& f, std::initializer_list<const char*> states) {
    const auto* a = object.GetComponent<Engine::Animator>();
    // A missing controller is reported here, before the states, so the message names the real
    // cause instead of the first state looked up.
    if (!a || !a->controller) return f.Partner("needs an Animator with a controller on the same object");
    for (const char* s : states)
        if (!HasState(*a, s))
            return f.Partner("the Animator's controller has no state \"" + std::string(s) +
                             "\", which it plays");
    return true;
}

bool NeedsBody(const GameObject& object, Fault& f) {
    if (!object.GetComponent<Engine::Rigidbody2D>())
        return f.Partner("needs a Rigidbody2D on the same object");
    return true;
}

bool NeedsBox(const GameObject& object, Fault& f) {
    if (!object.GetComponent<Engine::BoxCollider2D>())
        return f.Partner("needs a BoxCollider2D on the same object, set as a trigger");
    return true;
}

bool ClipCalls(const Engine::AnimationClip* clip, std::string_view method) {
    // A state or list entry may have no clip, which simply counts as calling nothing.
    if (!clip) return false;
    for (const Engine::ClipEvent& e : clip->events)
        if (e.method == method) return true;
    return false;
}

// Some clip the object can play calls `method`.
bool AnimationCalls(const GameObject& object, std::string_view method) {
    // The Animator is searched first, through the states of each layer. Without a match there, the
    // Animation's main clip and then its clip list are tried, so an object carrying both
    // components passes if either one has the event.
    if (const auto* a = object.GetComponent<Engine::Animator>(); a && a->controller)
        for (const Engine::AnimatorLayer& layer : a->controller->layers)
            for (const Engine::AnimatorState& s : layer.states)
                if (ClipCalls(s.clip, method)) return true;
    if (const auto* a = object.GetComponent<Engine::Animation>()) {
        if (ClipCalls(a->clip, method)) return true;
        for (const Engine::AnimationClip* c : a->clips)
            if (ClipCalls(c, method)) return true;
    }
    return false;
}

// The casts form one chain, so a component is judged by the first type it matches and no other. A
// branch that finds nothing wrong without returning falls through to the final true. A type
// derived from one listed here gets the rules of its base, which is how the boss branch covers the
// different boss AIs.
bool CheckOne(const GameObject& object, const Engine::Component& c, Fault& f) {
    if (auto* boss = dynamic_cast<const BossAI::BossAIBase*>(&c)) {
        std::string phase, what;
        if (!boss->CheckData(phase, what)) {
            const auto* creature = object.GetComponent<Entities::Boss>();
            // The boss's own name is added when there is one, because the component type alone may
            // not tell which boss is meant. A boss named Crusher failing in phase Rage reads: boss
            // (Crusher), phase "Rage": and then the reason.
            const std::string name = creature && !creature->name.empty() ? " (" + creature->name + ")" : "";
            return f.Partner("boss" + name + (phase.empty() ? "" : ", phase \"" + phase + "\"") + ": " +
                             what);
        }
    } else if (dynamic_cast<const DestroyByAnimation*>(&c)) {
        // The component relies on a clip event to be removed, so the event has to be present in a
        // clip the object holds.
        if (!AnimationCalls(object, "Event_Destroy"))
            return f.Partner(
                "no clip of the object's Animator or Animation calls Event_Destroy, so it is never removed");
    } else if (dynamic_cast<const DestroyOnCollideEnvironment*>(&c)) {
        return NeedsBody(object, f);
    } else if (dynamic_cast<const DestroyCollidedDestroyables*>(&c)) {
        return NeedsBody(object, f) && NeedsBox(object, f);
    } else if (auto* fade = dynamic_cast<const InvisibleWhenCloseToCharacter*>(&c)) {
        if (fade->sprites.empty()) return f.Field("sprites", "names no sprite renderer to fade");
        // The index in the message counts from 0: if only the second sprite is missing, it says
        // entry 1.
        for (size_t i = 0; i < fade->sprites.size(); ++i)
            if (!fade->sprites[i])
                return f.Field("sprites", "entry " + std::to_string(i) + " names no sprite renderer");
    } else if (auto* change = dynamic_cast<const ChangeMapAfterKillBoss*>(&c)) {
        // At run time a missing boss or rope makes ChangeMapAfterKillBoss return without a word,
        // so the references are demanded here.
        if (!change->boss) return f.Field("boss", "names no Boss to wait for");
        if (!change->rope) return f.Field("rope", "names no Rope to stretch");
        if (!change->land) return f.Field("land", "names no Land to move");
    } else if (auto* randomize = dynamic_cast<const RandomizeAnimation*>(&c)) {
        // An Animator takes precedence: when there is one, only its controller and the named state
        // count, and an Animation beside it is not looked at. The state name matters only in this
        // case.
        if (const auto* a = object.GetComponent<Engine::Animator>()) {
            if (!a->controller) return f.Partner("the Animator on the same object has no controller");
            if (!HasState(*a, randomize->animationName))
                return f.Field("animationName",
                               "the Animator's controller has no state \"" + randomize->animationName + "\"");
        } else {
            const auto* clipPlayer = object.GetComponent<Engine::Animation>();
            if (!clipPlayer || !clipPlayer->clip)
                return f.Partner("needs an Animator, or an Animation with a clip, on the same object");
        }
    } else if (auto* colours = dynamic_cast<const SpriteColorController*>(&c)) {
        // Unlike the fading sprites above, an empty list is accepted here; only entries without a
        // sprite are refused.
        for (size_t i = 0; i < colours->spriteColors.size(); ++i)
            if (!colours->spriteColors[i].sprite)
                return f.Field("spriteColors", "entry " + std::to_string(i) + " names no sprite renderer");
    } else if (auto* leaf = dynamic_cast<const Leaf*>(&c)) {
        // A leaf that does not react to the hero needs no collider.
        if (leaf->interactWithCharacter && !object.GetComponent<Engine::BoxCollider2D>())
            return f.Partner(
                "a leaf that reacts to the hero needs a BoxCollider2D on the same object, set as a trigger");
    } else if (auto* click = dynamic_cast<const ClickSound*>(&c)) {
        if (!object.GetComponent<Engine::Button>()) return f.Partner("needs a Button on the same object");
        if (!click->sound) return f.Field("sound", "names no sound");
    } else if (auto* view = dynamic_cast<const ComeIntoViewSound*>(&c)) {
        if (!view->sound) return f.Field("sound", "names no sound");
    } else if (auto* recycle = dynamic_cast<const GroundRecycle*>(&c)) {
        const auto* layer = object.GetComponent<Entities::GroundLayer>();
        if (!layer) return f.Partner("needs a GroundLayer on the same object");
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // values; a plain test for 0 or less would let NaN pass. The length below is tested the
        // same way.
        if (!(layer->moveScale.x > 0))
            return f.Partner(
                "the GroundLayer's moveScale x must be above 0, or the strip would never be extended");
        if (!(recycle->length > 0)) return f.Field("length", "must be above 0");
    } else if (dynamic_cast<const StayAndCharge*>(&c)) {
        return NeedsStates(object, f, {"ChargeUp", "Charge"});
    } else if (dynamic_cast<const TurnAndChaseAfterCharacterCross*>(&c) ||
               dynamic_cast<const EscapeWhenCharacterClose*>(&c)) {
        // The body is tested first, and && skips the states when it is missing, so the message
        // describes the first fault and is not overwritten by a second.
        return NeedsBody(object, f) && NeedsStates(object, f, {"Run"});
    } else if (dynamic_cast<const RunAndStop*>(&c)) {
        return NeedsBody(object, f) && NeedsStates(object, f, {"Run", "Idle"});
    } else if (dynamic_cast<const LockCharacterAfterTrigger*>(&c)) {
        return NeedsBody(object, f) && NeedsBox(object, f);
    }
    return true;
}

}  // namespace

// Components are checked in the order the object holds them. When all pass, problem keeps whatever
// text it had, so the return value decides, not the string.
bool BehaviourDataCheck::Check(const GameObject& object, std::string& problem) {
    for (const auto& c : object.Components()) {
        Fault f{problem, c->Type().name.c_str()};
        if (!CheckOne(object, *c, f)) return false;
    }
    return true;
}

}  // namespace Features
