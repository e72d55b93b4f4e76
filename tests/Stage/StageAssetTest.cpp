// Stage records: their fields from data, finding a stage by id or name, goal texts, and the messages of
// stages that cannot be played.
#include <gtest/gtest.h>

#include "Engine/Data/AssetDatabase.h"
#include "Scripts/Stage/StageAsset.h"
#include "tests/Support/TestSupport.h"

using Engine::AssetDatabase;
using Stage::StageAsset;
using Stage::StageGoalType;

namespace {

// Writes a small set of stage records and map templates into a temporary directory, points the
// shared asset database at it and loads stages from there. The tests follow a stage through its
// steps: finding the record by a key, loading the map it refers to, and validating that it can be
// played. Each step can fail on its own and reports through the error string, whose wording is
// checked for the file and the cause. The database is static, so it is cleared before and after
// every test.
class StageAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the new root is set, so that records held from an earlier root cannot
        // answer for the same names.
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(dir.Path());
        // The end point sits on a child of the map, so validation has to look below the root
        // object.
        dir.Write("Templates/Map.json", R"({"object": {"name": "Map", "children": [
            {"name": "End", "position": [40, 0], "components": [{"component": "EndPoint"}]}]}})");
        // An arena without an end point: enough for the boss stage, but not for the ordinary NoEnd
        // stage written later.
        dir.Write("Templates/Arena.json", R"({"object": {"name": "Arena"}})");
        dir.Write("Records/Stages/Graveyard1.json", R"({"record": "StageAsset", "id": 0, "name": "墓园",
            "map": "@Map", "characterSpawnPosition": [1, 2], "endGameTime": 3,
            "goals": [{"type": "CollectCoins", "number": 30}, {"type": "Kill", "number": 2, "unit": "食人花"}]})");
        dir.Write("Records/Stages/Graveyard2.json", R"({"record": "StageAsset", "id": 1, "name": "月下",
            "map": "@Map", "goals": [{"type": "NumberOfInjures", "number": 3}]})");
        dir.Write("Records/Stages/Boss1.json", R"({"record": "StageAsset", "id": 6, "name": "僵尸君",
            "map": "@Arena", "isBossStage": true, "freezeCameraAfterKillBoss": true})");
    }
    // Runs before the fixture's members are destroyed, so the database lets go of its records
    // while the directory object still exists.
    void TearDown() override { AssetDatabase::Clear(); }
    TestSupport::TempDir dir;
};

}  // namespace

TEST_F(StageAssetTest, FoundByIdRecordNameOrStageName) {
    std::string error;
    StageAsset* byId = StageAsset::Load("1", error);
    ASSERT_NE(byId, nullptr) << error;
    EXPECT_EQ(byId->name, "月下");
    // Compares pointers: two different keys for one stage must give the same object, not equal
    // copies.
    EXPECT_EQ(StageAsset::Load("Graveyard1", error), StageAsset::Load("0", error)) << "records are shared";
    EXPECT_EQ(StageAsset::Load("Stages/Boss1", error)->id, 6);
    EXPECT_EQ(StageAsset::Load("僵尸君", error)->id, 6);
    EXPECT_EQ(StageAsset::Load("Graveyard2", error)->SourceFile(), "Records/Stages/Graveyard2.json");

    // A numeric key is reported as a missing id and other text as a missing name, so the message
    // fits what was asked for.
    EXPECT_EQ(StageAsset::Load("7", error), nullptr);
    EXPECT_NE(error.find("no stage record with id 7"), std::string::npos) << error;
    EXPECT_EQ(StageAsset::Load("../Secrets", error), nullptr);
    EXPECT_NE(error.find("no stage record named"), std::string::npos) << error;
}

TEST_F(StageAssetTest, FieldsDefaultsAndGoalTexts) {
    std::string error;
    StageAsset* s = StageAsset::Load("0", error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->characterSpawnPosition, Engine::Vec2(1, 2));
    EXPECT_FLOAT_EQ(s->endGameTime, 3);
    // The record leaves this field out, so 5 is the default, whereas endGameTime above comes from
    // the data.
    EXPECT_FLOAT_EQ(s->cameraFreezeDelay, 5);
    EXPECT_FALSE(s->isBossStage);
    EXPECT_EQ(s->bgm, nullptr);
    ASSERT_EQ(s->goals.size(), 2u);
    EXPECT_EQ(s->goals[1].type, StageGoalType::Kill);
    EXPECT_EQ(s->Goal1Text(), "收集 <style=LevelGoalNumber>30</style> 僵币");
    // A kill goal puts the record's unit after the number, while the coin goal has a fixed noun.
    EXPECT_EQ(s->Goal2Text(), "消灭 <style=LevelGoalNumber>2</style> 个食人花");
    StageAsset* one = StageAsset::Load("1", error);
    EXPECT_EQ(one->Goal1Text(), "受伤次数不大于 <style=LevelGoalNumber>3</style> 次");
    // This stage has one goal and the boss stage has none. Every missing goal reads as simply
    // finishing the stage.
    EXPECT_EQ(one->Goal2Text(), "通关");
    StageAsset* none = StageAsset::Load("6", error);
    EXPECT_EQ(none->Goal1Text(), "通关");
    EXPECT_EQ(none->Goal2Text(), "通关");
    EXPECT_TRUE(s->Validate(error)) << error;
    EXPECT_TRUE(none->Validate(error)) << "a boss stage needs no end point";
}

TEST_F(StageAssetTest, BadStagesNameTheirFileAndWhatIsWrong) {
    // Three different faults: a map that does not exist stops the load itself, while a map without
    // an end point and a map never set both load and are caught by Validate.
    dir.Write("Records/Stages/Broken.json", R"({"record": "StageAsset", "id": 9, "map": "@NoSuchMap"})");
    dir.Write("Records/Stages/NoEnd.json", R"({"record": "StageAsset", "id": 10, "map": "@Arena"})");
    dir.Write("Records/Stages/NoMap.json", R"({"record": "StageAsset", "id": 11})");
    std::string error;
    EXPECT_EQ(StageAsset::Load("Broken", error), nullptr);
    EXPECT_NE(error.find("Records/Stages/Broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("map"), std::string::npos) << error;
    EXPECT_NE(error.find("NoSuchMap"), std::string::npos) << error;
    // Looking up by id has to get past the broken record in the same folder without giving up.
    EXPECT_NE(StageAsset::Load("1", error), nullptr) << "the other stages are still found";
    // No stage can be returned for id 9, but the message must still lead to the broken file and
    // not just say that the id is unknown.
    EXPECT_EQ(StageAsset::Load("9", error), nullptr);
    EXPECT_NE(error.find("Broken.json"), std::string::npos) << "the broken record is named: " << error;

    struct Case {
        const char* record;
        const char* mentions;
    };
    for (const Case& c : {Case{"NoEnd", "holds no EndPoint"}, Case{"NoMap", "field \"map\" is not set"}}) {
        StageAsset* s = StageAsset::Load(c.record, error);
        // Loading must succeed here, since it is Validate that has to report these two.
        ASSERT_NE(s, nullptr) << error;
        EXPECT_FALSE(s->Validate(error));
        EXPECT_NE(error.find(std::string("Records/Stages/") + c.record + ".json"), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST_F(StageAssetTest, ARecordLoadsItsMapOnlyWhenTheStageIsAskedFor) {
    dir.Write("Templates/BrokenMap.json",
              R"({"object": {"name": "BrokenMap", "components": [{"component": "NoSuchType"}]}})");
    dir.Write("Records/Stages/Damaged.json", R"({"record": "StageAsset", "id": 12, "map": "@BrokenMap"})");
    std::string error;
    // As a list of stages (or a scene's field) loads them: the record, not its map.
    auto* listed = AssetDatabase::Load<StageAsset>("Stages/Graveyard1", error);
    ASSERT_NE(listed, nullptr) << error;
    // The map template exists and is sound, so null means it was not loaded yet rather than that
    // it failed. This has to be checked before LoadContent, which fills the same field.
    EXPECT_EQ(listed->map.Get(), nullptr);
    auto* damaged = AssetDatabase::Load<StageAsset>("Stages/Damaged", error);
    ASSERT_NE(damaged, nullptr) << "a list shows a stage whose map is broken: " << error;
    // Played, the map comes with it, and a broken one is named every time it is asked for.
    ASSERT_TRUE(listed->LoadContent(error)) << error;
    ASSERT_NE(listed->map.Get(), nullptr);
    EXPECT_EQ(listed->map.Get()->Name(), "Map");
    // Asked twice because a failed load must not be remembered as done: the second attempt has to
    // fail as well and name the record and the unknown component.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(damaged->LoadContent(error));
        EXPECT_NE(error.find("Records/Stages/Damaged.json"), std::string::npos) << error;
        EXPECT_NE(error.find("NoSuchType"), std::string::npos) << error;
    }
    // The record itself is readable, as shown above, but StageAsset::Load also loads the content,
    // so the broken map makes it return null.
    EXPECT_EQ(StageAsset::Load("12", error), nullptr) << "asked for by key, its content must load";
}
