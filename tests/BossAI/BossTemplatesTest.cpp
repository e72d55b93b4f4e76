// What the three bosses' templates share: every picture of the boss flashes when it is hurt and settles
// back, the sword arm included, and a copy named otherwise by its stage still finds its own pictures.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Render/ColorMath.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/BossAI/PeaRaider.h"
#include "Scripts/BossAI/Shikigami.h"
#include "Scripts/BossAI/StoryPeaRaider.h"
#include "Scripts/Entities/Boss.h"
#include "tests/BossAI/BossRig.h"

using namespace Engine;

namespace {

TEST(BossTemplates, EveryPictureOfABossFlashesWhenItIsHurt) {
    struct Case {
        const char* templateName;
        std::vector<const char*> pictures;  // child paths under the boss
    };
    const Case cases[] = {{"Bosses/PeaRaider", {"Body", "Body/Arm"}},
                          {"Bosses/StoryPeaRaider", {"Body", "Body/Arm"}},
                          {"Bosses/Shikigami", {"Body"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        BossRig::RigWorld w;
        w.MakeLand({-50, 0}, 400);
        w.MakeHero({0, 0});
        GameObject* boss = w.world.Instantiate(*BossRig::ShippedTemplate(c.templateName), Vec3(10, 0, 0), 0);
        boss->SetName("RenamedByTheStage");
        w.Steps(2);
        std::vector<const SpriteRenderer*> renderers;
        for (const char* path : c.pictures) {
            Transform* t = boss->transform().Find(path);
            ASSERT_NE(t, nullptr) << path;
            const auto* r = t->gameObject()->GetComponent<SpriteRenderer>();
            ASSERT_NE(r, nullptr) << path;
            EXPECT_EQ(r->SharedMaterial()->ShaderName(), "HSV") << path;
            EXPECT_EQ(r->color, ColorMath::NormalHSV) << path << " is drawn as it is until hurt";
            renderers.push_back(r);
        }
        boss->GetComponent<Entities::Boss>()->GetDamage(5);
        for (size_t i = 0; i < renderers.size(); ++i)
            EXPECT_GT(renderers[i]->color.b, 0.8f) << c.pictures[i] << " does not flash";
        w.Steps(15);
        for (size_t i = 0; i < renderers.size(); ++i)
            EXPECT_EQ(renderers[i]->color, ColorMath::NormalHSV) << c.pictures[i] << " settles back";
    }
}

}  // namespace
