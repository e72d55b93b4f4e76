// Every stage of the story, played from its committed replays in this process: the record sits at its
// place in the story, the stage has a winning run and a run with no input, and each of its replays ends
// with the outcome line it carries and leaves in the profile (every earlier story stage won) the result
// its "# saved:" line names, or nothing at all after a loss.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Data/Files.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/Stage/StageConstants.h"
#include "Scripts/Stage/StageStatus.h"
#include "tests/StageContent/StageReplayFixture.h"

namespace {

using StageContent::ReplayNote;
using StageContent::Replays;

struct StoryStage {
    int place = 0;      // 0..46 over the chapters: the chapter's first id and the place in the chapter
    std::string path;   // as the story list names it: Stages/C1Graves
    std::string error;  // the story list could not be read
};

// The story list's stages in story order. Read when the test program starts, so that each stage is a
// test of its own (the build compiles this file again whenever the list changes).
std::vector<StoryStage> ReadStory() {
    const std::string file = std::string(ROTRUNNER_SOURCE_ASSETS) + "/Records/StoryList.json";
    std::vector<StoryStage> stages;
    try {
        std::ifstream in(file);
        const nlohmann::json list = nlohmann::json::parse(in);
        int c = 0;
        for (const auto& chapter : list.at("chapters")) {
            int i = 0;
            // A slot left empty (null) is a stage not made yet: the chapter scene shows it locked.
            for (const auto& stage : chapter.at("stages")) {
                const int place = Stage::StageConstants::FirstStageOf(c) + i++;
                if (!stage.is_null()) stages.push_back({place, stage.get<std::string>(), ""});
            }
            ++c;
        }
    } catch (const std::exception& e) {
        return {{0, "", file + ": " + e.what()}};
    }
    return stages;
}

// The record's file name: Stages/C1Graves -> C1Graves.
std::string FileName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The StageStatus names of Scripts/Stage/StageStatus.h, by value.
const char* const StatusNames[] = {"CompletedOnly",
                                   "ReachedFirstGoal",
                                   "ReachedSecondGoal",
                                   "ReachedBothGoals",
                                   "NoDamage",
                                   "ReachedFirstGoalsAndNoDamage",
                                   "ReachedSecondGoalAndNoDamage",
                                   "ReachedBothGoalsAndNoDamage"};

// The StageStatus of a "# saved:" line; false for "none" and unknown names.
bool ParseStatus(const std::string& name, Stage::StageStatus& out) {
    for (int i = 0; i < 8; ++i)
        if (name == StatusNames[i]) {
            out = static_cast<Stage::StageStatus>(i);
            return true;
        }
    return false;
}

// The replays of a stage: <Name>*.replay whose "# stage:" line names it (a longer stage name sharing the
// prefix has its own), in name order.
std::vector<std::string> ReplaysOf(const std::string& path) {
    const std::string name = FileName(path);
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(Replays)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind(name, 0) != 0 || entry.path().extension() != ".replay") continue;
        if (ReplayNote(entry.path().string(), "stage") == path) found.push_back(file);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// gtest names the stage when a test fails.
void PrintTo(const StoryStage& s, std::ostream* os) {
    *os << (s.error.empty() ? s.path : s.error);
}

class StoryReplay : public StageContent::StageReplay, public ::testing::WithParamInterface<StoryStage> {};

TEST_P(StoryReplay, EachReplayEndsAndIsSavedAsItSays) {
    const StoryStage& s = GetParam();
    ASSERT_TRUE(s.error.empty()) << s.error;
    std::string error;
    Stage::StageAsset* stage = Stage::StageAsset::Load(s.path, error, false);
    ASSERT_NE(stage, nullptr) << "story stage " << s.place << ": " << error;
    EXPECT_EQ(stage->id, s.place) << s.path << ": the record's id is not its place in the story";

    const std::string name = FileName(s.path);
    for (const char* kind : {"Win", "Idle"})
        EXPECT_TRUE(Engine::Files::IsRegularFile(Replays + name + kind + ".replay"))
            << s.path << ": no " << name << kind << ".replay in tests/StageContent/Replays";

    int run = 0;
    for (const std::string& replay : ReplaysOf(s.path)) {
        SCOPED_TRACE(replay);
        const std::string file = Replays + replay;
        const std::string saved = ReplayNote(file, "saved");
        Stage::StageStatus want{};
        const bool won = ParseStatus(saved, want);
        if (!won && saved != "none") {
            ADD_FAILURE() << replay << ": the '# saved:' line is missing or names no StageStatus (\"" << saved
                          << "\")";
            continue;
        }

        // A profile that has won every stage before this one, and only those.
        const std::string profile = "story" + std::to_string(s.place) + "run" + std::to_string(++run);
        auto player = std::make_unique<Player::PlayerSave>(profile);
        for (int i = 0; i < stage->id; ++i)
            player->stageGoalStatusList.push_back(Stage::StageStatus::CompletedOnly);
        Player::PlayerManager::SetCurrentPlayer(std::move(player));

        const StageContent::Played p = Play(file);
        EXPECT_TRUE(p.ended) << replay << ": no outcome panel within " << frameLimit << " frames";
        EXPECT_EQ(p.outcome, ReplayNote(file, "outcome")) << replay << ": not the outcome line it carries";
        const std::string saveFile = Player::PlayerManager::PlayerFolderPath() + "/" + profile;
        if (won) {
            const Player::PlayerSave kept = SavedProfile(profile);
            EXPECT_EQ(kept.CompletedStoryStage(), stage->id + 1) << replay << ": the win was not saved";
            if (kept.StageCompleted(stage->id)) {
                EXPECT_EQ(StatusNames[static_cast<int>(kept.GetStageStatus(stage->id)) & 7], saved)
                    << replay << ": saved another result than its '# saved:' line";
            }
        } else {
            EXPECT_FALSE(Engine::Files::Exists(saveFile))
                << replay << ": '# saved: none', but the run was saved";
        }
        if (replay == name + "Idle.replay") {
            EXPECT_NE(p.outcome.find("\"outcome\":\"defeat\""), std::string::npos)
                << replay << ": the run with no input does not lose: " << p.outcome;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Story, StoryReplay, ::testing::ValuesIn(ReadStory()),
                         [](const ::testing::TestParamInfo<StoryStage>& stageInfo) {
                             if (!stageInfo.param.error.empty()) return std::string("StoryListUnreadable");
                             std::string n = std::to_string(stageInfo.param.place) + "_";
                             for (char c : FileName(stageInfo.param.path))
                                 if (std::isalnum(static_cast<unsigned char>(c))) n += c;
                             return n;
                         });

}  // namespace
