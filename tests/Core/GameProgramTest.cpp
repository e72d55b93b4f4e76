// The program's body run twice in one process, as the soak does: a run takes nothing from the options of
// the run before it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Data/AssetDatabase.h"
#include "Scripts/Core/GameProgram.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Player/GameSettings.h"
#include "tests/Support/TestSupport.h"

namespace {

int RunWith(std::vector<std::string> args, std::string& outcome) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return Core::GameProgram::Run(static_cast<int>(args.size()), argv.data(), &outcome);
}

}  // namespace

TEST(GameProgram, ARunTakesNothingFromTheOptionsOfTheRunBefore) {
    TestSupport::TempDir dir;
    const std::string oldRoot = Engine::AssetDatabase::Root();
    const std::vector<std::string> common = {"rotrunner", "--headless", "--frames",
                                             "2",         "--datadir",  ROTRUNNER_SOURCE_ASSETS,
                                             "--userdir", dir.Path()};
    std::string outcome;
    std::vector<std::string> first = common;
    for (const char* a : {"--stage", "Stages/Meadow", "--from", "30", "--show-fps"}) first.push_back(a);
    EXPECT_EQ(RunWith(first, outcome), 0) << outcome;
    // Without --stage a --from left over would be refused as "--from needs --stage".
    EXPECT_EQ(RunWith(common, outcome), 0);
    EXPECT_TRUE(std::isnan(Core::GamingManager::StartX()));
    EXPECT_FALSE(Player::GameSettings::ShowFPS());
    Engine::AssetDatabase::Clear();
    Engine::AssetDatabase::SetRoot(oldRoot);
}
