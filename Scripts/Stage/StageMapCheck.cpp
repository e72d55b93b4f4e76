/*
 * Walks a stage's map and stops at the first piece whose setup does not fit its behaviours. The
 * map and theme are first held against the physics limits; then CheckTree goes through the map
 * depth first, testing each object's triggers, behaviour data, clip events and partner components.
 * Template fields lead back into CheckTree, so what a behaviour copies gets the same tests as what
 * stands in the map. The `where` text grows along the way and becomes the front of the message.
 */
#include "Scripts/Stage/StageMapCheck.h"

#include <set>
#include <vector>

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/PhysicsLimits.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Entities/AttackBall.h"
#include "Scripts/Entities/AttackBallSpawner.h"
#include "Scripts/Entities/DaveHead.h"
#include "Scripts/Entities/ZombieLamp.h"
#include "Scripts/Features/AutoShoot.h"
#include "Scripts/Features/BehaviourDataCheck.h"
#include "Scripts/Features/BounceOnLanding.h"
#include "Scripts/Features/CollisionDamage.h"
#include "Scripts/Features/DropOnTouch.h"
#include "Scripts/Features/MoveController.h"
#include "Scripts/Features/Shooter.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/Triggers/SpawnObjectTrigger.h"
#include "Scripts/Triggers/TriggerBase.h"

namespace Stage {

namespace {

// Climbs from the object and stops below `root`, whose name is left out because the message
// already gives it: a "Lamp" under "Props" gives "Props/Lamp". Asked for a root without a parent,
// it gives that root's own name.
std::string PathOf(const Engine::GameObject& object, const Engine::GameObject& root) {
    std::string path = object.Name();
    for (const Engine::Transform* t = object.transform().Parent(); t && t->gameObject() != &root;
         t = t->Parent())
        path = t->gameObject()->Name() + "/" + path;
    return path;
}

// A trigger that could never fire, or would do nothing or the wrong thing when it did.
bool CheckTriggers(const Engine::GameObject& object, std::string& problem) {
    // An object may hold several triggers, so the loop goes through its components, and the cast
    // picks out whatever derives from TriggerBase.
    for (const auto& c : object.Components()) {
        const auto* trigger = dynamic_cast<const Triggers::TriggerBase*>(c.get());
        if (!trigger) continue;
        const std::string type = trigger->Type().name;
        if (!trigger->autoTrigger && !object.GetComponent<Engine::BoxCollider2D>()) {
            problem = "component " + type +
                      ": a trigger needs a BoxCollider2D on the same object, set as a "
                      "trigger: it is the area the hero runs into (or set \"autoTrigger\")";
            return false;
        }
        std::string field, what;
        // Each trigger class judges its own data and reports the field and the fault; only the
        // component's name is added here.
        if (!trigger->CheckData(field, what)) {
            problem = "component " + type + ", field \"" + field + "\": " + what;
            return false;
        }
    }
    return true;
}

// Every clip the object's animator or clip player can play.
void ClipsOf(const Engine::GameObject& object, std::vector<const Engine::AnimationClip*>& out) {
    // A clip is listed again when several states share it or `clip` also stands in `clips`. The
    // callers only search the list, so repeats do not change their answer.
    if (auto* animator = object.GetComponent<Engine::Animator>(); animator && animator->controller)
        for (const Engine::AnimatorLayer& layer : animator->controller->layers)
            for (const Engine::AnimatorState& state : layer.states)
                if (state.clip) out.push_back(state.clip);
    if (auto* player = object.GetComponent<Engine::Animation>()) {
        if (player->clip) out.push_back(player->clip);
        for (const Engine::AnimationClip* c : player->clips)
            if (c) out.push_back(c);
    }
}

// One event in one clip is enough; whether the state holding that clip is ever entered is not
// looked at.
bool CallsEvent(const Engine::GameObject& object, const char* method) {
    std::vector<const Engine::AnimationClip*> clips;
    ClipsOf(object, clips);
    for (const Engine::AnimationClip* c : clips)
        for (const Engine::ClipEvent& e : c->events)
            if (e.method == method) return true;
    return false;
}

// Faults of the behaviours that would otherwise do nothing at run time without a word: a projectile
// or ball that is not set, a shooter whose animation never calls it, an event no component answers.
class BehaviourCheck {
public:
    // Keeps a reference to the caller's string, which therefore has to outlive the checker.
    BehaviourCheck(std::string& error) : _error(error) {}

    // Checks `object` (and, once each, the templates its behaviours copy); false with the message.
    bool Check(const Engine::GameObject& object, const std::string& where) {
        // Comes before the tests for single behaviours and covers every object, whichever
        // components it has.
        if (!CheckEvents(object, where)) return false;
        if (object.GetComponent<Features::MoveController>() && !object.GetComponent<Engine::Rigidbody2D>())
            return Fail(where, "MoveController", "",
                        "needs a Rigidbody2D on the same object: it moves the body");
        if (auto* s = object.GetComponent<Features::Shooter>()) {
            if (!Template(s->projectile.Get(), where, "Shooter", "projectile")) return false;
            auto* animator = object.GetComponent<Engine::Animator>();
            // FindParameter gives a negative number for a name the controller lacks. The
            // controller is tested first because it is followed here.
            if (!animator || !animator->controller || animator->controller->FindParameter("Shoot") < 0)
                return Fail(
                    where, "Shooter", "",
                    "needs an Animator whose controller has a \"Shoot\" switch: its clip fires the shots");
            if (!CallsEvent(object, "Event_Shoot"))
                return Fail(where, "Shooter", "", "no clip of the object's animator calls \"Event_Shoot\"");
        }
        if (auto* a = object.GetComponent<Features::AutoShoot>()) {
            if (!Template(a->projectile.Get(), where, "AutoShoot", "projectile")) return false;
            // Template has just returned true, which it does not do for null, so the pointer can
            // be followed.
            const Engine::GameObject& p = *a->projectile.Get();
            // What AutoShoot needs of its projectile is tested here and not in the template's own
            // walk: that walk does not know who uses the template, and it is skipped when another
            // behaviour named the same template earlier.
            if (!p.GetComponent<Features::MoveController>() || !p.GetComponent<Features::CollisionDamage>())
                return Fail(where, "AutoShoot", "projectile",
                            "the template \"" + p.Name() + "\" needs a MoveController and a CollisionDamage");
            // The collider is asked for only when `autoFind` is set.
            if (a->autoFind && !object.GetComponent<Engine::Collider2D>())
                return Fail(where, "AutoShoot", "autoFind",
                            "searching needs a collider on the object: its area");
        }
        if (auto* b = object.GetComponent<Entities::AttackBall>()) {
            if (!Template(b->projectile.Get(), where, "AttackBall", "projectile")) return false;
            if (!b->projectile.Get()->GetComponent<Features::MoveController>())
                return Fail(where, "AttackBall", "projectile",
                            "the template \"" + b->projectile.Get()->Name() + "\" needs a MoveController");
        }
        // The ball's template is walked like a map object, so the AttackBall test above then looks
        // at the ball's own projectile: spawner, ball and projectile are followed in one chain.
        if (auto* s = object.GetComponent<Entities::AttackBallSpawner>())
            if (!Template(s->attackBall.Get(), where, "AttackBallSpawner", "attackBall")) return false;
        // What a trigger brings in later (a boss that enters mid-stage) is checked with the map.
        if (auto* s = object.GetComponent<Triggers::SpawnObjectTrigger>(); s && s->spawnObject)
            if (!Template(s->spawnObject.Get(), where, "SpawnObjectTrigger", "spawnObject")) return false;
        if (object.GetComponent<Entities::DaveHead>()) {
            if (!object.GetComponent<Engine::Rigidbody2D>())
                return Fail(where, "DaveHead", "", "needs a Rigidbody2D on the same object");
            // CallsEvent looks through Animator states and Animation clips alike, so either kind
            // of player can supply the roll event.
            if (!CallsEvent(object, "Event_StartRoll"))
                return Fail(where, "DaveHead", "",
                            "no clip of the object's animation calls \"Event_StartRoll\"");
        }
        // These five behaviours share one requirement, so the first one found is enough to name in
        // the message, even if the object holds two of them.
        const char* triggered = object.GetComponent<Features::BounceOnLanding>() ? "BounceOnLanding"
                                : object.GetComponent<Features::DropOnTouch>()   ? "DropOnTouch"
                                : object.GetComponent<Entities::ZombieLamp>()    ? "ZombieLamp"
                                : object.GetComponent<Entities::AttackBall>()    ? "AttackBall"
                                : object.GetComponent<Entities::DaveHead>()      ? "DaveHead"
                                                                                 : nullptr;
        if (triggered && !object.GetComponent<Engine::Collider2D>())
            return Fail(where, triggered, "", "needs a trigger collider on the same object");
        return true;
    }

private:
    // Returns false every time, so a test can report and leave in one statement. An empty `field`
    // drops that part of the message, for faults that concern the whole component.
    bool Fail(const std::string& where, const char* component, const std::string& field,
              const std::string& what) {
        _error = where + ", component " + component + (field.empty() ? "" : ", field \"" + field + "\"") +
                 ": " + what;
        return false;
    }

    // A template field: set, and the template itself sound (checked once).
    bool Template(const Engine::GameObject* t, const std::string& where, const char* component,
                  const char* field) {
        if (!t) return Fail(where, component, field, "no template set");
        // The template is marked before it is walked, so one that leads back to itself ends here
        // instead of recursing without end. Answering true for a repeat is right because a fault
        // found the first time would already have ended the whole check.
        if (!_seen.insert(t).second) return true;
        // The template is its own root: object paths start afresh inside it, while the extended
        // `where` tells which field led there.
        return CheckTree(
            *t, *t,
            where + ", component " + component + ", field \"" + field + "\": template \"" + t->Name() + "\"");
    }

    // Only components on the same object count as answering; a method of that name on a parent or
    // child does not help. The message gives the clip's source as well, since the event is stored
    // in the clip.
    bool CheckEvents(const Engine::GameObject& object, const std::string& where) {
        std::vector<const Engine::AnimationClip*> clips;
        ClipsOf(object, clips);
        for (const Engine::AnimationClip* c : clips)
            for (const Engine::ClipEvent& e : c->events) {
                bool answered = false;
                for (const auto& component : object.Components())
                    if (component->Type().FindMethod(e.method)) answered = true;
                if (!answered) {
                    _error = where + ": " + c->source + ", event \"" + e.method +
                             "\": no component of the object has this operation";
                    return false;
                }
            }
        return true;
    }

public:
    // Tests the object itself before its children, so a fault in a parent is reported ahead of
    // those below it.
    bool CheckTree(const Engine::GameObject& object, const Engine::GameObject& root,
                   const std::string& where) {
        const std::string here = where + ", object \"" + PathOf(object, root) + "\"";
        if (std::string problem; !CheckTriggers(object, problem)) {
            _error = here + ", " + problem;
            return false;
        }
        if (std::string problem; !Features::BehaviourDataCheck::Check(object, problem)) {
            _error = here + ", " + problem;
            return false;
        }
        if (!Check(object, here)) return false;
        const Engine::Transform& t = object.transform();
        // Children receive `where` and not `here`: PathOf already spells the whole way from the
        // root, so passing `here` would pile up the parents' paths in the message.
        for (size_t i = 0; i < t.ChildCount(); ++i)
            if (!CheckTree(*t.GetChild(i)->gameObject(), root, where)) return false;
        return true;
    }

private:
    std::string& _error;
    // Templates already walked, by address and not owned. The set lives as long as one checker, so
    // a template shared by many objects of a map is walked once per stage check.
    std::set<const Engine::GameObject*> _seen;
};

}  // namespace

bool StageMapCheck::Check(const StageAsset& stage, std::string& error) {
    // A record with no source file noted is named by its display name instead.
    const std::string file = stage.SourceFile().empty() ? "stage \"" + stage.name + "\"" : stage.SourceFile();
    // Box2D ends the game on shapes and places it cannot take, so they are refused here.
    for (const auto& [field, tree] :
         {std::pair{"map", stage.map.Get()}, std::pair{"theme", stage.theme.Get()}})
        if (std::string why; tree && !Engine::PhysicsLimits::CheckTree(*tree, why)) {
            error = file + ": " + field + " \"" + tree->Name() + "\", " + why;
            return false;
        }
    const Engine::GameObject* map = stage.map.Get();
    if (!map) return true;  // whether a map is needed at all is the record's own check
    // From here on only the map is examined; the theme gets the physics test above and nothing
    // more.
    BehaviourCheck check(error);
    return check.CheckTree(*map, *map, file + ": map \"" + map->Name() + "\"");
}

}  // namespace Stage
