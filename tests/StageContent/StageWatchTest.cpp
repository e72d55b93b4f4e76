// --watch: a stage whose source changes while it runs is rebuilt by the stage tool and restarted, within
// a second of the write; a source the tool refuses leaves the running stage alone and shows why. Played
// in a scratch copy of the assets and the tool, with the frame clock standing in for real time.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/App/Options.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Settings.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/UI/Text.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/StageWatcher.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/UI/Subtitle.h"
#include "tests/Support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
// The asset folder's parent stands for the project root, where SetUp finds
// tools/stages/make_stage.py.
const std::string Repo = std::string(ROTRUNNER_SOURCE_ASSETS) + "/..";

// Builds a stage source in which only the spawn point and the inserted lines vary. `extra` lands
// between "flat 40" and the slope, so it must bring its own newline ("flat 2\n"), or it would run
// into the slope's line.
std::string Course(int spawn, const std::string& extra = "") {
    return "id 0\nname 试验\nfolder Watch\ntheme graveyard\nspawn " + std::to_string(spawn) +
           "\n\ncourse\nflat 40\n" + extra + "slope up 10 rise 3\nflat 20\nend\nflat 14\n";
}

class StageWatch : public ::testing::Test {
protected:
    // Order matters here: the old root is kept before it is replaced, the source is written before
    // the tool reads it, and the tool has built the stage once before the test asks the database
    // for it.
    void SetUp() override {
        if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
        _oldRoot = Engine::AssetDatabase::Root();
        fs::copy(ROTRUNNER_SOURCE_ASSETS, dir.File("Assets"), fs::copy_options::recursive);
        fs::create_directories(dir.File("tools/stages"));
        // The tool is copied to the same place relative to the scratch root, because the watcher
        // is given that root alone and works from there.
        fs::copy_file(Repo + "/tools/stages/make_stage.py", dir.File("tools/stages/make_stage.py"));
        Write(Course(2));
        std::string out;
        ASSERT_TRUE(Core::StageWatcher::RunTool({"python3", dir.File("tools/stages/make_stage.py"), Source()},
                                                out, 20))
            << out;
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetRoot(dir.File("Assets"));
        Engine::Settings::Main().Open(dir.File("settings.json"));
        Player::PlayerManager::SetCurrentPlayer(nullptr);
    }
    // Puts back what is shared by the whole test program: the stage in use, the start position
    // (NaN means the spawn point), the asset root and the time scale. Otherwise a later test in
    // the same process would inherit them.
    void TearDown() override {
        Core::GamingManager::SetUsingStage(nullptr);
        Core::GamingManager::SetStartX(std::numeric_limits<float>::quiet_NaN());
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetRoot(_oldRoot);
        Engine::Time::SetTimeScale(1);
    }
    std::string Source() const { return dir.File("Stages/Watched.stage"); }
    // The first call also makes the Stages folder, since WriteTo creates the parent folders.
    void Write(const std::string& text) const { TestSupport::TempDir::WriteTo(Source(), text); }

    TestSupport::TempDir dir;

private:
    std::string _oldRoot;
};

// Gives NaN when there is no manager or no hero. A comparison with NaN is false, so the EXPECT_GT
// and EXPECT_NEAR checks then fail instead of the test crashing on a null pointer.
float HeroX() {
    Core::GamingManager* gm = Core::GamingManager::Instance();
    return gm && gm->Hero() ? gm->Hero()->transform().Position().x : NAN;
}

}  // namespace

TEST_F(StageWatch, AnEditedSourceRestartsTheStageWithinASecondAndABrokenOneIsShownAndIgnored) {
    Engine::World world;
    Engine::PhysicsSystem physics(world);
    Engine::AnimationSystem animation(world);
    world.AddSystem(&animation);
    world.SetSceneLoader(&Engine::AssetDatabase::BuildScene);
    std::string error;
    Stage::StageAsset* stage = Stage::StageAsset::Load("Watch/Watched", error);
    ASSERT_NE(stage, nullptr) << error;
    Core::GamingManager::SetUsingStage(stage);
    ASSERT_TRUE(world.LoadSceneNow("Gaming", error)) << error;
    Core::StageWatcher watcher("Watch/Watched", dir.Path());
    Engine::Options options;
    options.headless = true;
    ASSERT_TRUE(watcher.Start(world, options, error)) << error;
    EXPECT_EQ(watcher.SourceFile(), Source());
    const double frame = 1.0 / 60;
    // Frames until `done`, at most two seconds of them; -1 when it never happened.
    auto framesUntil = [&](const std::function<bool()>& done) {
        // Counting from 1 means a frame has always run before `done` is asked, and leaves -1
        // unmistakable as the timeout. 120 frames of 1/60 s are the two seconds.
        for (int f = 1; f <= 120; ++f) {
            world.Frame(frame);
            if (done()) return f;
        }
        return -1;
    };
    // Half a second of frames. The first source spawns the hero at 2, so passing 4 takes a real
    // run of more than two units.
    for (int f = 0; f < 30; ++f) world.Frame(frame);
    EXPECT_GT(HeroX(), 4.f) << "the first run runs";

    struct Step {
        const char* what;
        std::string source;
        float startX;  // NaN: the spawn point
        bool reloads;
        float heroNear;  // where the hero stands right after the reload
    };
    const float spawn = std::numeric_limits<float>::quiet_NaN();
    // The steps build on one another, and each source differs from the one before it, so each
    // write is a real change. The second inserts a slope without the "rise" the other slope has;
    // the third replaces that line and starts at 30 although its spawn point is still 6.
    const Step steps[] = {
        {"the spawn point moved", Course(6), spawn, true, 6},
        {"a piece the tool refuses", Course(6, "slope up 4\n"), spawn, false, 0},
        {"fixed again, started from --from 30", Course(6, "flat 2\n"), 30, true, 30},
    };
    // Reloads expected so far. The watcher's own count runs over the whole test, so each reloading
    // step waits for it to exceed this number.
    int reloads = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Set before the frames run, because the restart happens inside them and has to find the
        // new start position.
        Core::GamingManager::SetStartX(s.startX);
        Core::GamingManager* before = Core::GamingManager::Instance();
        const float xBefore = HeroX();
        Write(s.source);
        if (s.reloads) {
            const int frames = framesUntil([&] { return watcher.Reloads() > reloads; });
            ASSERT_GT(frames, 0) << "no reload: " << watcher.LastError();
            // 60 frames of 1/60 s make one second; the wait itself allows two, so a late reload is
            // told apart from none at all.
            EXPECT_LE(frames, 60) << "the reload came later than a second after the write";
            ++reloads;
            world.Frame(frame);  // the new scene's first frame
            EXPECT_NE(Core::GamingManager::Instance(), before);
            // The margin leaves room for the short run in the frames since the restart.
            EXPECT_NEAR(HeroX(), s.heroNear, 0.5f);
            EXPECT_TRUE(watcher.LastError().empty());
            continue;
        }
        // Waiting for any error text works because the step before this one ended with LastError
        // empty.
        const int frames = framesUntil([&] { return !watcher.LastError().empty(); });
        ASSERT_GT(frames, 0);
        EXPECT_LE(frames, 60);
        // The message has to name the source file and the word missing from the slope line, so
        // that it can be acted on.
        EXPECT_NE(watcher.LastError().find("Watched.stage:"), std::string::npos) << watcher.LastError();
        EXPECT_NE(watcher.LastError().find("rise"), std::string::npos) << watcher.LastError();
        // The old stage goes on, and the player reads why on the screen.
        for (int f = 0; f < 10; ++f) world.Frame(frame);
        // The same manager shows that no restart took place, and a larger x that the hero kept
        // running through the refusal.
        EXPECT_EQ(Core::GamingManager::Instance(), before);
        EXPECT_GT(HeroX(), xBefore);
        UI::Subtitle* line = UI::Subtitle::Instance();
        ASSERT_TRUE(line && line->gameObject()->activeInHierarchy());
        ASSERT_TRUE(line->text);
        EXPECT_NE(line->text->Text().find("Watched.stage:"), std::string::npos) << line->text->Text();
    }
    // Two of the three steps reload; the refused source must not be counted.
    EXPECT_EQ(watcher.Reloads(), 2);
    watcher.Stop();
    // The animation system is declared after the world and so is destroyed before it. It is taken
    // out first, so the world is not left holding a dead pointer.
    world.RemoveSystem(&animation);
}

// The tool runs from an argument vector: words with spaces, quotes and shell signs reach it as they are.
TEST(StageWatchTool, ArgumentsReachTheToolAsTheyAreAndFailuresAreTold) {
    std::string out;
    // printf repeats its format until the arguments are used up, so each word comes back closed by
    // a bar. A shell in between would have expanded $(echo x) or stumbled over the lone quote.
    EXPECT_TRUE(Core::StageWatcher::RunTool({"printf", "%s|", "a b", "$(echo x)", "'; exit 3"}, out, 5));
    EXPECT_EQ(out, "a b|$(echo x)|'; exit 3|");
    EXPECT_FALSE(Core::StageWatcher::RunTool({"sh", "-c", "echo bad source >&2; exit 1"}, out, 5));
    // Error output is captured as well, and the whole string is compared, so text left from the
    // call before would show.
    EXPECT_EQ(out, "bad source\n");
    EXPECT_FALSE(Core::StageWatcher::RunTool({"no-such-program-here"}, out, 5));
    EXPECT_NE(out.find("no-such-program-here"), std::string::npos) << out;
    // A five second sleep against a limit of one second: the call has to give up and say so.
    EXPECT_FALSE(Core::StageWatcher::RunTool({"sleep", "5"}, out, 1));
    EXPECT_NE(out.find("did not finish"), std::string::npos) << out;
}
