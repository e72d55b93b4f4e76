/*
 * Builds a world that runs the game's scenes and lets a test drive it by clicks, button events and
 * hand-stepped frames. SetUp switches the asset root to the source assets and resets state that
 * outlives a test, such as input, the stage in use and the time scale; TearDown resets much of it
 * again and puts the old root back. Load, Click and the waits all end in Frames, so game time
 * moves only when a test asks for it.
 */
#include "tests/Scenes/FrontEndFixture.h"

#include "Engine/Render/Sprite.h"
#include "Engine/Render/Window.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/UI/ActiveHolder.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Entities/EndPoint.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Scenes/ChapterScene.h"
#include "Scripts/Scenes/MainScene.h"
#include "Scripts/Scenes/StoryModeScene.h"

namespace FrontEndTest {

void FrontEnd::SetUp() {
    savedRoot = Engine::AssetDatabase::Root();
    Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    std::string error;
    // One sprite load serves as a probe: the empty loader is registered only when the error says
    // "no loader", so a build with real sprites keeps its own.
    if (!Engine::AssetDatabase::Load<Engine::Sprite>("UI/Panel", error) &&
        error.find("no loader") != std::string::npos) {
        // Built without the drawing module: sprites load as empty rectangles.
        Engine::AssetDatabase::RegisterKind(
            Engine::Sprite::StaticType(), "Sprites", {".png"},
            [](std::string_view, const std::string&, std::string&) -> std::unique_ptr<Engine::Asset> {
                return std::make_unique<Engine::Sprite>();
            });
    }
    world.SetSceneLoader(&Engine::AssetDatabase::BuildScene);
    world.AddSystem(&animation);
    Core::UI::ActiveHolder::Clear();
    Engine::InputState::Reset();
    Core::GamingManager::SetUsingStage(nullptr);
    Scenes::ChapterScene::SelectedChapter = 0;
    Engine::Time::SetTimeScale(1);
}

void FrontEnd::TearDown() {
    // The animation system is a member declared after the world and so is destroyed before it; the
    // world must let go of its pointer first.
    world.RemoveSystem(&animation);
    Core::UI::ActiveHolder::Clear();
    Engine::InputState::Reset();
    Engine::Input::SetMobilePlatform(false);
    Core::GamingManager::SetUsingStage(nullptr);
    Engine::Time::SetTimeScale(1);
    Engine::Window::SetResolution(Engine::Window::DefaultWidth, Engine::Window::DefaultHeight, false);
    Engine::AssetDatabase::SetRoot(savedRoot);
}

void FrontEnd::Load(const std::string& scene) {
    std::string error;
    // A failed ASSERT leaves this helper only, and the calling test runs on.
    ASSERT_TRUE(world.LoadSceneNow(scene, error)) << error;
    Frames(1);
}

void FrontEnd::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        Engine::InputState::NewFrame();
        // Fifty steps make one second, so Frames(100) in a test waits two.
        world.Frame(0.02);
    }
}

void FrontEnd::PressButton(Engine::VirtualButton b) {
    Engine::InputState::NewFrame();
    Engine::InputState::Apply(Engine::InputEvent::Button(b, true));
    world.Frame(0.02);
    // Released after the step, so the world has run one frame with the button held.
    Engine::InputState::Apply(Engine::InputEvent::Button(b, false));
}

void FrontEnd::Click(const std::string& path) {
    std::string error;
    ASSERT_TRUE(driver.Click(path, &error)) << error;
    // A scene the click loads replaces this one at the end of the frame; its first frame follows.
    Frames(2);
}

std::string FrontEnd::Scene() const {
    if (world.FindObjectOfType<Scenes::MainScene>()) return "Main";
    if (world.FindObjectOfType<Scenes::StoryModeScene>()) return "StoryMode";
    if (world.FindObjectOfType<Scenes::ChapterScene>()) return "Chapter";
    if (world.FindObjectOfType<Core::GamingManager>()) return "Gaming";
    return "";
}

Player::PlayerSave& FrontEnd::MakeProfile(const std::string& name,
                                          std::initializer_list<Stage::StageStatus> results) {
    // EXPECT, because ASSERT cannot be used in a function that returns a value. The new profile
    // must also become the current one, which is read next.
    EXPECT_TRUE(Player::PlayerManager::CreatePlayer(name));
    Player::PlayerSave* p = Player::PlayerManager::CurrentPlayer();
    int id = 0;
    // Results fill the stage ids from 0: two results set stages 0 and 1.
    for (Stage::StageStatus s : results) p->SetStageStatus(id++, s);
    return *p;
}

void FrontEnd::WinFirstStage() {
    Load("Chapter");
    Click("Canvas/Stages/Chapter1/Stage1");
    ASSERT_TRUE(Shown("Canvas/StagePreviewPanel"));
    Click("Canvas/StagePreviewPanel/Box/Enter");
    ASSERT_EQ(Scene(), "Gaming");
    Frames(5);
    // The run itself is the stage tests' business: here the hero is set down past the finish line.
    Entities::EndPoint* end = Entities::EndPoint::Instance();
    ASSERT_NE(end, nullptr);
    const Engine::Vec3 finish = end->transform().Position();
    Core::GamingManager::Instance()->Hero()->transform().SetPosition({finish.x + 1, finish.y + 1, 0});
    // At most 400 frames, or 8 s.
    ASSERT_TRUE(FramesUntil([&] { return Shown("Canvas/WinPanel"); }, 400)) << "the first stage was not won";
}

}  // namespace FrontEndTest
