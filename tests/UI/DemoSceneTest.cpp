// The demo scene's interface panel loads from data and its controls answer the driver.
#include <gtest/gtest.h>

#include "Engine/Data/AssetDatabase.h"
#include "Engine/Render/CanvasDrawList.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Controls.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UISystem.h"

using namespace Engine;

// Loads the Demo scene from the source assets and works its panel through the test driver, by
// object path, as a player would. The first four controls report through the shared status line,
// toggle or field state, and the slider comes last, before the drawn quads are checked. Steps
// build on each other, since the status text holds whatever the latest control wrote.
TEST(DemoScene, PanelLoadsAndItsControlsWork) {
    std::string saved = AssetDatabase::Root();
    AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    std::string error;
    if (!AssetDatabase::Load<Sprite>("UI/Panel", error) && error.find("no loader") != std::string::npos) {
        // Built without the drawing module: sprites load as empty rectangles.
        AssetDatabase::RegisterKind(
            Sprite::StaticType(), "Sprites", {".png"},
            [](std::string_view, const std::string&, std::string&) -> std::unique_ptr<Asset> {
                return std::make_unique<Sprite>();
            });
    }
    {
        // The inner scope destroys the driver, the interface and the world before the asset root
        // is put back.
        World world;
        world.SetSceneLoader(&AssetDatabase::BuildScene);
        UISystem ui(world);
        UITestDriver driver(ui);
        ASSERT_TRUE(world.LoadSceneNow("Demo", error)) << error;
        world.Frame(1.0 / 60);

        auto* status = world.Find("Canvas/Panel/Status")->GetComponent<UIText>();
        ASSERT_TRUE(driver.Click("Canvas/Panel/OkButton", &error)) << error;
        EXPECT_EQ(status->Text(), "你按下了 <style=Key>确定</style>");
        ASSERT_TRUE(driver.Click("Canvas/Panel/CancelButton/Label", &error)) << error;
        EXPECT_EQ(status->Text(), "你按下了 <style=Key>取消</style>");

        // The name field refuses the characters file names cannot hold, and ends its edit on Return.
        ASSERT_TRUE(driver.Click("Canvas/Panel/Name"));
        EXPECT_FALSE(world.Find("Canvas/Panel/Name/Placeholder") == nullptr);
        // Of the five characters typed, the hyphen and the slash are dropped, which leaves 僵尸君 for
        // the status line after Return.
        driver.Type("僵尸-君/");
        EXPECT_EQ(world.Find("Canvas/Panel/Name/Placeholder"), nullptr);
        driver.Key(UIKey::Return);
        EXPECT_EQ(status->Text(), "僵尸君");

        auto* toggle = world.Find("Canvas/Panel/Fullscreen")->GetComponent<Toggle>();
        EXPECT_TRUE(toggle->IsOn());
        ASSERT_TRUE(driver.Click("Canvas/Panel/Fullscreen"));
        EXPECT_FALSE(toggle->IsOn());
        EXPECT_EQ(world.Find("Canvas/Panel/Fullscreen/Checkmark"), nullptr);

        auto* slider = world.Find("Canvas/Panel/Music")->GetComponent<Slider>();
        EXPECT_FLOAT_EQ(slider->Value(), 0.6f);
        // The drag goes far past the left end, so the value must stop at 0 and not turn negative.
        ASSERT_TRUE(driver.Drag("Canvas/Panel/Music/HandleArea/Handle", {-2000, 0}));
        EXPECT_FLOAT_EQ(slider->Value(), 0.f);

        world.Frame(1.0 / 60);
        const auto& quads = Render::UiDrawList().Quads();
        EXPECT_GT(quads.size(), 50u);
        for (const CanvasQuad& q : quads) {
            // One unit of slack at each end of 0 to 960; only the horizontal extent is checked.
            EXPECT_GE(q.x0, -1.f);
            EXPECT_LE(q.x1, 961.f);
        }
    }
    AssetDatabase::SetRoot(saved);
}
