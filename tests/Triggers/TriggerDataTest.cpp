// Triggers in a stage's data: whatever they name must be there, and what they need must be set, or the
// stage is refused on load with the file, the object, the component and the field.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Data/AssetDatabase.h"
#include "Scripts/Stage/StageAsset.h"
#include "tests/Support/TestSupport.h"

using Engine::AssetDatabase;
using Stage::StageAsset;

namespace {

// Writes small stages to a temporary directory, loads them and looks at the error text. Trigger
// wraps one component's JSON in an object with a body and a trigger area; Check puts that object
// in a map template, writes a stage record pointing at it, and returns what loading or validating
// reports. The sound cases must give an empty text, the broken ones a text with the listed words.
// The asset database is static and shared by the tests, so it is cleared around each one.
class TriggerData : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(dir.Path());
        // Gives the cases that name "@Prop" a template to find, so that they can only be refused
        // for some other reason.
        dir.Write("Templates/Prop.json", R"({"object": {"name": "Prop"}})");
    }
    void TearDown() override { AssetDatabase::Clear(); }

    // A stage whose map holds an end point, a box "Box" and the object `trigger` (JSON). The error of
    // loading and checking it, empty when it is sound.
    std::string Check(const std::string& name, const std::string& trigger) {
        // The name is used both for the file and for the map's root object, so inside the map "M4"
        // the box has the path "M4/Box".
        dir.Write("Templates/" + name + ".json", R"({"object": {"name": ")" + name + R"(", "children": [
            {"name": "End", "position": [40, 0], "components": [{"component": "EndPoint"}]},
            {"name": "Box"},
            )" + trigger + "]}}");
        dir.Write("Records/Stages/" + name + ".json",
                  R"({"record": "StageAsset", "id": 3, "name": "T", "map": "@)" + name + R"("})");
        std::string error;
        // A stage can fail in two places: Load returns null when it can't give a stage, and
        // Validate returns false for one that was loaded. Both write to the same error, so the
        // caller doesn't see which step refused it.
        StageAsset* stage = StageAsset::Load(name, error);
        if (!stage) return error;
        if (!stage->Validate(error)) return error;
        return "";
    }
    static std::string Trigger(const std::string& component) {
        // The component goes in last, after the body and the box area, so a case built here fails
        // over its own fields and not for want of an area.
        return R"({"name": "Trigger", "components": [{"component": "Rigidbody2D", "bodyType": "Kinematic"},
                   {"component": "BoxCollider2D", "isTrigger": true}, )" +
               component + "]}";
    }
    TestSupport::TempDir dir;
};

}  // namespace

TEST_F(TriggerData, SoundTriggersLoad) {
    int n = 0;
    // Several of these would be refused but for one field: RideTrigger needs no ride point when
    // ride is false, BGMTrigger no music when it mutes, and TransformTrigger no target when it
    // moves the character.
    for (
        const char* c : {
            R"({"component": "SpawnObjectTrigger", "spawnObject": "@Prop", "spawnPositionType": "CharacterX"})",
            R"({"component": "ObjectActiveTrigger", "targets": ["S/Box"], "active": false})",
            R"({"component": "CallbackTrigger", "callback": [{"target": "S/Box", "method": "SetActive", "arg": false}]})",
            R"({"component": "RideTrigger", "ride": false})",
            R"({"component": "TransformTrigger", "targetIsCharacter": true, "duration": 2})",
            R"({"component": "CameraOffsetTrigger", "offsetToDefault": true, "time": 0.5})",
            R"({"component": "BGMTrigger", "mute": true})",
            R"({"component": "AbilityLockTrigger", "triggerDirection": "Left", "delay": 1})",
        }) {
        const std::string map = "S" + std::to_string(++n);
        std::string object = Trigger(c);
        // Puts the real map name in the paths: in the second case "S/Box" becomes "S2/Box". The
        // new text no longer has the quote, S and slash that are searched for, so the loop ends.
        for (size_t at; (at = object.find("\"S/")) != std::string::npos;) object.replace(at + 1, 1, map);
        EXPECT_EQ(Check(map, object), "") << c;
    }
}

TEST_F(TriggerData, AMissingOrUnsetTargetTemplateClipOrOperationIsALoadErrorNamingFileObjectAndField) {
    struct Case {
        const char* what;
        std::string object;
        // Each of these must occur somewhere in the error; the rest of the wording is free.
        std::vector<const char*> mentions;
    };
    // A target can be named but absent, or not set at all, and the two are separate cases. The
    // last case writes its object by hand, because Trigger would add the BoxCollider2D whose
    // absence it tests.
    const Case cases[] = {
        {"a missing template",
         Trigger(R"({"component": "SpawnObjectTrigger", "spawnObject": "@NoSuchProp"})"),
         {"spawnObject", "NoSuchProp"}},
        {"no template",
         Trigger(R"({"component": "SpawnObjectTrigger"})"),
         {"component SpawnObjectTrigger", "field \"spawnObject\"", "not set"}},
        {"no place for a Transform spawn",
         Trigger(
             R"({"component": "SpawnObjectTrigger", "spawnObject": "@Prop", "spawnPositionType": "Transform"})"),
         {"field \"targetTransform\""}},
        {"a missing target",
         Trigger(R"({"component": "ObjectActiveTrigger", "target": "M/NoSuchBox"})"),
         {"target", "NoSuchBox"}},
        {"nothing to show",
         Trigger(R"({"component": "ObjectActiveTrigger"})"),
         {"field \"targets\"", "empty"}},
        {"a missing clip",
         Trigger(R"({"component": "SoundTrigger", "sound": "NoSuchSound"})"),
         {"sound", "NoSuchSound"}},
        {"no clip",
         Trigger(R"({"component": "SoundTrigger"})"),
         {"component SoundTrigger", "field \"sound\""}},
        {"no music", Trigger(R"({"component": "BGMTrigger"})"), {"field \"bgm\""}},
        {"a missing operation",
         Trigger(
             R"({"component": "CallbackTrigger", "callback": [{"target": "M/Box", "method": "NoSuchOperation"}]})"),
         {"callback", "NoSuchOperation"}},
        {"no call", Trigger(R"({"component": "CallbackTrigger"})"), {"field \"callback\""}},
        {"no ride point", Trigger(R"({"component": "RideTrigger"})"), {"field \"ridePoint\""}},
        {"nothing to move",
         Trigger(R"({"component": "TransformTrigger", "duration": 1})"),
         {"field \"target\""}},
        {"a timed transform that is never entered",
         Trigger(
             R"({"component": "TransformTrigger", "targetIsCharacter": true, "duration": 1, "autoTrigger": true})"),
         {"field \"autoTrigger\"", "never move"}},
        {"nothing to push",
         Trigger(R"({"component": "VelocityTrigger", "velocity": [1, 0]})"),
         {"field \"target\""}},
        {"nobody to send away",
         Trigger(R"({"component": "OtherCharacterJumpLeaveTrigger"})"),
         {"field \"otherCharacters\""}},
        {"nothing to animate",
         Trigger(R"({"component": "AnimationTrigger", "animation": "Open"})"),
         {"component AnimationTrigger"}},
        {"no animator to switch on",
         Trigger(R"({"component": "EnableComponentTrigger", "target": "M/Box",
            "enableAnimator": true})"),
         {"field \"target\"", "no Animator"}},
        {"a camera move of no time",
         Trigger(R"({"component": "CameraOffsetTrigger", "time": 0})"),
         {"component CameraOffsetTrigger", "field \"time\""}},
        {"a zoom to nothing",
         Trigger(R"({"component": "CameraScaleTrigger", "scale": 0})"),
         {"field \"scale\""}},
        {"no ultimate to give", Trigger(R"({"component": "UltimateSkillTrigger"})"), {"field \"skill\""}},
        {"an unknown field", Trigger(R"({"component": "RunSpeedTrigger", "speed": 5})"), {"speed"}},
        {"no area",
         R"({"name": "Trigger", "components": [{"component": "RunSpeedTrigger"}]})",
         {"component RunSpeedTrigger", "BoxCollider2D"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each stage a map of its own: loaded records and templates are kept by name.
        const std::string map = "M" + std::to_string(++n);
        std::string object = c.object;
        // In the fourth case "M/NoSuchBox" becomes "M4/NoSuchBox": the map part is right, so only
        // the box is missing.
        for (size_t at; (at = object.find("\"M/")) != std::string::npos;) object.replace(at + 1, 1, map);
        const std::string error = Check(map, object);
        ASSERT_NE(error, "");
        // The map template and the stage record share this file name, so an error naming either
        // one passes.
        EXPECT_NE(error.find(map + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find("Trigger"), std::string::npos) << "the object: " << error;
        for (const char* m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << m << " in: " << error;
    }
}
