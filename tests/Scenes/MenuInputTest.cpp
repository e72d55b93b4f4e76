// Menus without a mouse: the pad (or the arrow keys) moves over what can be reached and presses it; the
// stage pauses when the window loses the focus or the pad's Start is pressed. Layouts fit 16:9 and 16:10.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "Engine/Render/Camera.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/Window.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Controls.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Text.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Scenes/StoryList.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/UI/Dialogs/OptionsDialog.h"
#include "Scripts/UI/MenuNavigator.h"
#include "Scripts/UI/ParallaxScroll.h"
#include "tests/Scenes/FrontEndFixture.h"

using namespace FrontEndTest;
using Engine::VirtualButton;

namespace {

UI::MenuNavigator* Navigator(const Engine::World& world) {
    return world.FindObjectOfType<UI::MenuNavigator>();
}

std::string SelectedPath(const Engine::World& world) {
    const Engine::UIControl* c = Navigator(world)->Selected();
    return c ? c->gameObject()->Path() : "<none>";
}

void LoseFocus() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Engine::Window::HandleEvent(&e);
}

void GainFocus() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Engine::Window::HandleEvent(&e);
}

}  // namespace

TEST_F(FrontEnd, ThePadMovesOverTheTitleAndItsDialogs) {
    MakeProfile("阿僵");
    Load("Main");
    ASSERT_NE(Navigator(world), nullptr);
    PressButton(VirtualButton::Down);
    // The first press only shows where the selection is: the top control.
    EXPECT_EQ(SelectedPath(world), "Canvas/Menu/StoryButton");
    EXPECT_TRUE(Shown("Overlay/Highlight"));
    PressButton(VirtualButton::Down);
    const std::string below = SelectedPath(world);
    EXPECT_TRUE(below == "Canvas/Menu/PlayerButton" || below == "Canvas/Menu/OptionsButton") << below;
    PressButton(VirtualButton::Right);
    EXPECT_EQ(SelectedPath(world), "Canvas/Menu/OptionsButton");
    PressButton(VirtualButton::Confirm);
    ASSERT_TRUE(Shown("DialogCanvas/OptionsDialog"));

    // Only the dialog on top can be reached now.
    std::vector<Engine::UIControl*> reachable;
    Navigator(world)->Reachable(reachable);
    ASSERT_FALSE(reachable.empty());
    for (Engine::UIControl* c : reachable)
        EXPECT_EQ(c->gameObject()->Path().rfind("DialogCanvas/OptionsDialog", 0), 0u)
            << c->gameObject()->Path();
    PressButton(VirtualButton::Down);
    EXPECT_EQ(SelectedPath(world).rfind("DialogCanvas/OptionsDialog", 0), 0u);
    PressButton(VirtualButton::Back);
    EXPECT_FALSE(Shown("DialogCanvas/OptionsDialog")) << "Back closes the open dialog";

    // The selection comes back to the menu; Up then Confirm starts story mode.
    PressButton(VirtualButton::Up);
    PressButton(VirtualButton::Up);
    PressButton(VirtualButton::Up);
    EXPECT_EQ(SelectedPath(world), "Canvas/Menu/StoryButton");
    PressButton(VirtualButton::Confirm);
    Frames(1);
    EXPECT_EQ(Scene(), "Gaming");
}

// On the title as in the dialog tests: a key being bound takes Escape (it binds, the key dialog stays
// open), whichever of the navigation and the key dialog runs first in the frame.
TEST_F(FrontEnd, OnTheTitleEscapeBindsWhileAKeyIsAwaited) {
    MakeProfile("阿僵");
    Load("Main");
    auto pressKey = [&](Engine::KeyCode k) {
        Engine::InputState::NewFrame();
        Engine::InputState::Apply(Engine::InputEvent::Key(k, true));
        world.Frame(0.02);
        Engine::InputState::Apply(Engine::InputEvent::Key(k, false));
    };
    Click("Canvas/Menu/OptionsButton");
    Click("DialogCanvas/OptionsDialog/KeyButton");
    Click("DialogCanvas/KeySettingDialog/JumpKeyButton");
    Frames(8);
    pressKey(Engine::KeyCode::Escape);
    EXPECT_EQ(Player::GameSettings::KeyJump(), Engine::KeyCode::Escape);
    EXPECT_TRUE(Shown("DialogCanvas/KeySettingDialog"));
    Frames(8);
    pressKey(Engine::KeyCode::Escape);  // nothing awaited: Escape closes the dialog
    EXPECT_FALSE(Shown("DialogCanvas/KeySettingDialog"));
    EXPECT_TRUE(Shown("DialogCanvas/OptionsDialog"));
}

TEST_F(FrontEnd, BackClosesThePreviewThenLeavesTheChapter) {
    MakeProfile("阿僵");
    Load("Chapter");
    PressButton(VirtualButton::Confirm);  // shows the selection
    PressButton(VirtualButton::Right);
    PressButton(VirtualButton::Down);
    EXPECT_EQ(SelectedPath(world), "Canvas/Stages/Chapter1/Stage1") << "locked stages are skipped";
    PressButton(VirtualButton::Confirm);
    ASSERT_TRUE(Shown("Canvas/StagePreviewPanel"));
    // The stage under the preview is not framed over it; the next press frames the preview's own.
    Frames(1);
    EXPECT_FALSE(Shown("Overlay/Highlight")) << "the selection frame is drawn over the preview";
    PressButton(VirtualButton::Down);
    EXPECT_TRUE(Shown("Overlay/Highlight"));
    EXPECT_EQ(SelectedPath(world).rfind("Canvas/StagePreviewPanel/", 0), 0u) << SelectedPath(world);
    PressButton(VirtualButton::Back);
    Frames(12);
    EXPECT_FALSE(Shown("Canvas/StagePreviewPanel"));
    PressButton(VirtualButton::Back);
    Frames(1);
    EXPECT_EQ(Scene(), "Main");
}

TEST_F(FrontEnd, LosingTheFocusPausesTheStageAsThePauseButtonDoes) {
    MakeProfile("阿僵");
    // The trial stage with the hero set down far before its finish line, so the run goes on.
    std::string error;
    const Stage::StageAsset* trial = Stage::StageAsset::Load("Trials/FinishLine", error);
    ASSERT_NE(trial, nullptr) << error;
    std::unique_ptr<Stage::StageAsset> stage = Engine::AssetDatabase::CopyRecord(*trial);
    stage->characterSpawnPosition = {-20, 2};
    Core::GamingManager::SetUsingStage(stage.get());
    Load("Gaming");
    Frames(3);
    ASSERT_FALSE(Core::GamingManager::Instance()->IsWin());
    LoseFocus();
    Frames(1);
    EXPECT_TRUE(Shown("Canvas/PausePanel"));
    EXPECT_EQ(Engine::Time::TimeScale(), 0.f);
    GainFocus();
    Frames(3);
    EXPECT_TRUE(Shown("Canvas/PausePanel")) << "coming back leaves the game paused";
    Click("Canvas/PausePanel/Box/Resume");
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);

    // The pad's Start pauses and resumes; while paused the pad moves over the panel.
    PressButton(VirtualButton::Pause);
    EXPECT_TRUE(Shown("Canvas/PausePanel"));
    PressButton(VirtualButton::Down);
    EXPECT_EQ(SelectedPath(world).rfind("Canvas/PausePanel", 0), 0u);
    EXPECT_TRUE(Shown("Canvas/Panels/Highlight"));
    PressButton(VirtualButton::Pause);
    EXPECT_FALSE(Shown("Canvas/PausePanel"));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(Shown("Canvas/Panels/Highlight"));

    // No pause once the stage is decided.
    Core::GamingManager::Instance()->Hero()->transform().SetPosition({5, 2, 0});
    ASSERT_TRUE(FramesUntil([] { return Core::GamingManager::Instance()->IsWin(); }, 100));
    LoseFocus();
    Frames(1);
    GainFocus();
    EXPECT_FALSE(Shown("Canvas/PausePanel"));
}

TEST_F(FrontEnd, LayoutsStayOnScreenAt16By9And16By10) {
    MakeProfile("阿僵");
    struct Screen {
        int w, h;
    } screens[] = {{1280, 720}, {960, 600}, {1920, 1200}};
    for (const Screen& screen : screens) {
        Engine::Window::SetResolution(screen.w, screen.h, false);
        for (const char* scene : {"Main", "StoryMode", "Chapter", "Gaming"}) {
            Core::GamingManager::SetUsingStage(nullptr);
            if (std::string(scene) == "Gaming") {
                std::string error;
                Core::GamingManager::SetUsingStage(Stage::StageAsset::Load("Trials/FinishLine", error));
            }
            Load(scene);
            std::vector<Engine::UIControl*> controls;
            // The stage's panels and the front end's preview are checked as if all were open.
            for (const Engine::Canvas* canvas : Engine::Canvas::Enabled())
                canvas->gameObject()->GetComponentsInChildren(controls, true);
            ASSERT_FALSE(controls.empty()) << scene;
            for (const Engine::UIControl* c : controls) {
                const Engine::Rect r = c->GetComponent<Engine::RectTransform>()->ScreenRect();
                EXPECT_TRUE(r.xMin >= 0 && r.yMin >= 0 && r.xMax <= screen.w + 0.5f &&
                            r.yMax <= screen.h + 0.5f)
                    << scene << " at " << screen.w << "x" << screen.h << ": " << c->gameObject()->Path()
                    << " at (" << r.xMin << ", " << r.yMin << ")-(" << r.xMax << ", " << r.yMax << ")";
            }
        }
    }
}

// The menus' backdrop is a scene the camera draws at the window's own shape: at every shape the game
// fills (16:10 to 21:9) each sliding layer covers the view wherever it is in its slide, no picture is
// drawn out of its own shape (only the flat fills and the sky's one-column gradient are spread), each
// has a texel for every pixel of the default window (the far hills half that), and it moves: the layers
// slide and the hero runs.
TEST_F(FrontEnd, TheMenuBackdropFillsTheViewAtEveryShapeUnstretchedAndMoves) {
    MakeProfile("阿僵");
    for (Engine::Resolution screen : {Engine::Resolution{960, 600}, Engine::Resolution{1280, 720},
                                      Engine::Resolution{1920, 1200}, Engine::Resolution{2560, 1080}}) {
        Engine::Window::SetResolution(screen.width, screen.height, false);
        for (const char* scene : {"Main", "StoryMode", "Chapter"}) {
            Load(scene);
            const std::string at = std::string(scene) + " at " + std::to_string(screen.width) + "x" +
                                   std::to_string(screen.height);
            const Engine::Camera* camera = world.Find("Main Camera")->GetComponent<Engine::Camera>();
            const float halfWidth = camera->orthographicSize * screen.width / screen.height;
            const float halfHeight = camera->orthographicSize;
            Engine::GameObject* backdrop = world.Find("Scenery");
            ASSERT_NE(backdrop, nullptr) << at;
            std::vector<UI::ParallaxScroll*> layers;
            backdrop->GetComponentsInChildren(layers);
            ASSERT_GE(layers.size(), 3u) << at;
            std::vector<Engine::SpriteRenderer*> pictures;
            backdrop->GetComponentsInChildren(pictures);
            for (const Engine::SpriteRenderer* r : pictures) {
                const Engine::Vec3 s = r->transform().LossyScale();
                const std::string what = at + ": " + r->gameObject()->Path();
                const bool spread = r->sprite->PixelWidth() <= 16 || r->gameObject()->Name() == "Fill" ||
                                    r->gameObject()->Name() == "Deep";
                if (!spread) {
                    EXPECT_FLOAT_EQ(std::fabs(s.x), std::fabs(s.y)) << what << ": stretched";
                    // The far hills, a soft silhouette, may have half that.
                    const bool far = r->transform().Parent() &&
                                     r->transform().Parent()->gameObject()->Name() == "FarHills";
                    EXPECT_GE(r->sprite->PixelsPerUnit() / std::fabs(s.y), far ? 30.f : 60.f)
                        << what << ": blurred";
                }
            }
            // Each layer once through its whole slide (sped up: the cover depends on where it is, not
            // how fast it gets there), checked at every frame.
            std::vector<float> starts;
            for (UI::ParallaxScroll* layer : layers) {
                ASSERT_GT(layer->period, 0) << at << ": " << layer->gameObject()->Path();
                layer->speed = layer->period * 50 / 40;
                starts.push_back(layer->transform().Position().x);
            }
            for (int frame = 0; frame < 41; ++frame) {
                Frames(1);
                for (UI::ParallaxScroll* layer : layers) {
                    std::vector<Engine::SpriteRenderer*> own;
                    layer->gameObject()->GetComponentsInChildren(own);
                    for (const Engine::SpriteRenderer* r : own) {
                        Engine::Vec2 min, max;
                        r->Bounds(min, max);
                        EXPECT_TRUE(min.x <= -halfWidth && max.x >= halfWidth)
                            << at << ", frame " << frame << ": " << r->gameObject()->Path() << " spans "
                            << min.x << " to " << max.x << " of " << -halfWidth << " to " << halfWidth;
                        EXPECT_LE(min.y, halfHeight) << r->gameObject()->Path();
                    }
                }
            }
            for (size_t i = 0; i < layers.size(); ++i)
                EXPECT_NE(layers[i]->transform().Position().x, starts[i]) << at << ": stands still";
        }
    }
    Engine::Window::SetResolution(960, 600, false);
    // The title's hero runs: its picture changes as the frames go by.
    Load("Main");
    const Engine::SpriteRenderer* body =
        world.Find("Scenery/Hero/Body")->GetComponent<Engine::SpriteRenderer>();
    std::set<const Engine::Sprite*> seen;
    for (int i = 0; i < 30; ++i, Frames(1)) seen.insert(body->sprite);
    EXPECT_GE(seen.size(), 8u) << "the hero stands still on the title";

    // 减少动态: everything stands still, from the scene's first frame and at once when chosen on it.
    auto still = [&](const char* when) {
        const Engine::Vec3 ground = world.Find("Scenery/Ground")->transform().Position();
        const Engine::Sprite* frame = body->sprite;
        Frames(20);
        EXPECT_EQ(world.Find("Scenery/Ground")->transform().Position().x, ground.x) << when;
        EXPECT_EQ(body->sprite, frame) << when;
    };
    // The title's options dialog turns it on and off, as the player does.
    auto choose = [&](bool on) {
        UI::Dialogs::OptionsDialog::Show();
        std::vector<UI::Dialogs::OptionsDialog*> dialogs;
        world.FindObjectsOfType(dialogs);
        ASSERT_EQ(dialogs.size(), 1u);
        Engine::Toggle* toggle = dialogs[0]->toggleReduceMotion.Get();
        ASSERT_NE(toggle, nullptr);
        toggle->SetIsOn(on);
        UI::Dialogs::OptionsDialog::Hide();
        ASSERT_EQ(Player::GameSettings::ReduceMotion(), on);
    };
    choose(true);
    Frames(1);
    still("chosen on the title");
    Load("Main");
    body = world.Find("Scenery/Hero/Body")->GetComponent<Engine::SpriteRenderer>();
    still("a scene loaded with it");
    choose(false);
    const float x = world.Find("Scenery/Ground")->transform().Position().x;
    Frames(5);
    EXPECT_NE(world.Find("Scenery/Ground")->transform().Position().x, x) << "still after 减少动态 is off";
}

// The title's notice line ("按键重复" from the key dialog) lies on its own panel and over none of the
// title's buttons or the key dialog, at 16:9 and 16:10.
TEST_F(FrontEnd, TheTitlesNoticeLineHasItsOwnPanelAndCoversNoControl) {
    MakeProfile("阿僵");
    for (Engine::Resolution screen : {Engine::Resolution{1280, 720}, Engine::Resolution{960, 600}}) {
        Engine::Window::SetResolution(screen.width, screen.height, false);
        Load("Main");
        Engine::Transform* dialogs = &world.Find("DialogCanvas")->transform();
        Engine::Transform* notice = dialogs->Find("Subtitle");
        ASSERT_NE(notice, nullptr);
        auto* backing = notice->gameObject()->GetComponent<Engine::UIImage>();
        ASSERT_NE(backing, nullptr) << "the notice needs a panel behind its text";
        EXPECT_NE(backing->sprite, nullptr);
        EXPECT_EQ(backing->color.a, 1.f);
        const Engine::Rect line = notice->gameObject()->GetComponent<Engine::RectTransform>()->ScreenRect();
        auto overlaps = [&](const Engine::Rect& r) {
            return line.xMin < r.xMax && r.xMin < line.xMax && line.yMin < r.yMax && r.yMin < line.yMax;
        };
        std::vector<Engine::UIControl*> controls;
        world.Find("Canvas")->GetComponentsInChildren(controls, true);
        ASSERT_FALSE(controls.empty());
        for (const Engine::UIControl* c : controls) {
            const Engine::Rect r = c->GetComponent<Engine::RectTransform>()->ScreenRect();
            EXPECT_FALSE(overlaps(r))
                << c->gameObject()->Path() << " at " << screen.width << "x" << screen.height;
        }
        Engine::Transform* keys = dialogs->Find("KeySettingDialog");
        ASSERT_NE(keys, nullptr);
        EXPECT_FALSE(overlaps(keys->gameObject()->GetComponent<Engine::RectTransform>()->ScreenRect()));
    }
    Engine::Window::SetResolution(960, 600, false);
}

TEST(StoryListData, TheListHoldsEveryStageRecordAtItsIdAndRefusesMisplacedOnes) {
    const std::string saved = Engine::AssetDatabase::Root();
    Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    std::string error;
    auto* list = Engine::AssetDatabase::Load<Scenes::StoryList>("StoryList", error);
    ASSERT_NE(list, nullptr) << error;
    EXPECT_TRUE(list->Validate(error)) << error;
    ASSERT_NE(list->StageAt(0, 0), nullptr);
    EXPECT_EQ(list->StageAt(0, 0)->id, 0);
    // Beyond a chapter's list, beyond its count or beyond the chapters there is no stage.
    EXPECT_EQ(list->StageAt(0, 7), nullptr);
    EXPECT_EQ(list->StageAt(5, 0), nullptr);
    EXPECT_EQ(list->StageAt(0, -1), nullptr);
    Scenes::StoryList oneMade;
    oneMade.chapters.resize(2);
    oneMade.chapters[0].stages.push_back(list->StageAt(0, 0));
    EXPECT_EQ(oneMade.StageAt(0, 0), list->StageAt(0, 0));
    EXPECT_EQ(oneMade.StageAt(0, 1), nullptr);
    EXPECT_EQ(oneMade.StageAt(1, 0), nullptr);
    ASSERT_NE(list->StageAt(4, 9), nullptr) << "the story's last stage";
    EXPECT_EQ(list->StageAt(4, 9)->id, 46);

    Scenes::StoryList misplaced;
    misplaced.chapters.resize(2);
    misplaced.chapters[1].stages.push_back(list->StageAt(0, 0));  // id 0 where id 7 belongs
    EXPECT_FALSE(misplaced.Validate(error));
    EXPECT_NE(error.find("chapters[1].stages[0]"), std::string::npos) << error;
    EXPECT_NE(error.find("id 7"), std::string::npos) << error;
    Scenes::StoryList tooLong;
    tooLong.chapters.resize(1);
    tooLong.chapters[0].stages.resize(8);
    EXPECT_FALSE(tooLong.Validate(error));
    EXPECT_NE(error.find("chapter 1 has 7 stages"), std::string::npos) << error;
    Engine::AssetDatabase::SetRoot(saved);
}
