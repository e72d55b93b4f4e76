// Fields registered as properties: values from data, copies and animation go through the setter and reach
// what it feeds (the physics shape, a drawn colour, a backend).
#include "AnimationFixture.h"
#include "Engine/Core/Register.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/UI/Graphics.h"

using namespace AnimTest;

namespace {

// A component whose level lives in a backend only its setter writes, as a physics shape does.
class Dial : public Engine::Component {
    // Registered under its own name, so scene data can ask for a "Dial" component and a curve can
    // address it as "Dial.level".
    RR_TYPE(Dial)
public:
    float Level() const { return _level; }
    // Appends on each call, even for an unchanged value, so the backend shows how often and in
    // what order the setter ran. A write straight into _level would leave no entry.
    void SetLevel(float v) {
        _level = v;
        backend.push_back(v);
    }
    // Shared by all Dials, copies included, so a test clears it before the step it wants to
    // observe.
    static inline std::vector<float> backend;

private:
    float _level = 1;
};

// Receives the value untyped, so it may only be attached to a float property. Zero passes; NaN
// fails the comparison and is refused like a negative. The error text is written on refusal alone.
bool NotNegative(const void* value, std::string& error) {
    if (*static_cast<const float*>(value) >= 0) return true;
    error = "a level is 0 or more";
    return false;
}

RR_REGISTER(Dial, Engine::Component) {
    RR_PROPERTY_CHECKED("level", Level, SetLevel, &NotNegative);
}

class PropertyTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        // The vector is static and outlives the fixture, so entries of an earlier test would
        // otherwise show up in this one.
        Dial::backend.clear();
    }

    // An active object with an Animator playing `clip` in a one-state controller.
    Engine::GameObject* Animated(const std::string& clip) {
        // The raw string is closed around the clip name to splice it in. For "Grow" the controller
        // is "PlaysGrow" and its single state S plays Grow.
        Controller("Plays" + clip, R"({"layers": [{"states": [{"name": "S", "clip": ")" + clip + R"("}]}]})");
        Engine::GameObject* g = nullptr;
        MakeAnimated("Animated" + clip, "Plays" + clip, &g);
        return g;
    }
};

bool Hits(Engine::Vec2 p) {
    // Room for four results is enough, as only a count above zero matters.
    Engine::Collider2D* found[4];
    return Engine::Physics2D::OverlapPoint(p, Engine::ContactFilter2D{}, found, 4) > 0;
}

TEST_F(PropertyTest, AnimatedColliderSizesReachThePhysicsShape) {
    Engine::PhysicsSystem physics(*world);
    Clip("Grow", R"({"length": 1, "curves": [
        {"property": "BoxCollider2D.size", "keys": [[0, [1, 1]], [1, [5, 1]]]},
        {"path": "Ball", "property": "CircleCollider2D.radius", "keys": [[0, 0.5], [1, 2]]},
        {"path": "Ball", "property": "CircleCollider2D.offset.y", "keys": [[0, 0], [1, 1]]}]})");
    Engine::GameObject* g = Animated("Grow");
    g->AddComponent<Engine::BoxCollider2D>();
    Engine::GameObject* ball = world->CreateObject("Ball", &g->transform());
    ball->transform().SetLocalPosition({0, 10, 0});
    ball->AddComponent<Engine::CircleCollider2D>();
    // Near the clip's start the box reaches about 0.5 to each side and the circle ends near y
    // 10.5, so both points miss. Without these misses the later hits would prove nothing.
    Frames(1, 0.02);
    ASSERT_FALSE(Hits({2, 0}));
    ASSERT_FALSE(Hits({0, 12.5f}));

    // At the last keys the box reaches x 2.5, and the circle is centred on 10 + 1 = 11 and spans y
    // 9 to 13. With the offset lost it would span 8 to 12, so 12.5 would miss and 8.5 would hit.
    g->GetComponent<Engine::Animator>()->PlayInFixedTime("S", 0, 1);
    Frames(1, 0.02);
    EXPECT_TRUE(Hits({2, 0})) << "the box is 5 wide in the physics world";
    EXPECT_TRUE(Hits({0, 12.5f})) << "the circle has radius 2 around (0, 11)";
    EXPECT_FALSE(Hits({0, 8.5f}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PropertyTest, AnimatedAlphaReachesTheDrawnColourAndKeepsTheTint) {
    Clip("Fade", R"({"length": 1, "curves": [
        {"property": "SpriteRenderer.color.a", "keys": [[0, 1], [1, 0]]},
        {"path": "Icon", "property": "UIImage.color.a", "keys": [[0, 1], [1, 0.5]]}]})");
    Engine::GameObject* g = Animated("Fade");
    auto* sprite = g->AddComponent<Engine::SpriteRenderer>();
    // The channels differ from one another, so a curve on alpha that overwrote the whole colour
    // would be noticed.
    sprite->color = {1, 0.5f, 0.25f, 1};
    auto* icon = world->CreateObject("Icon", &g->transform())->AddComponent<Engine::UIImage>();
    icon->color = {0.2f, 0.4f, 0.6f, 1};
    g->GetComponent<Engine::Animator>()->PlayInFixedTime("S", 0, 0.75f);
    // A frame of zero length applies the curves without moving time on. At 0.75 the sprite's alpha
    // is 1 - 0.75 = 0.25 and the icon's is 1 - 0.75 * 0.5 = 0.625.
    Frames(1, 0);
    EXPECT_EQ(sprite->color, (Engine::Color{1, 0.5f, 0.25f, 0.25f}));
    EXPECT_FLOAT_EQ(icon->DrawColor().a, 0.625f);
    EXPECT_FLOAT_EQ(icon->DrawColor().b, 0.6f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PropertyTest, LoadedCopiedAndAnimatedValuesGoThroughTheSetter) {
    Write("Scenes/Dials.json",
          R"({"objects": [{"name": "D", "components": [{"component": "Dial", "level": 3}]}]})");
    std::vector<Engine::GameObject*> roots;
    std::string error;
    ASSERT_TRUE(Engine::AssetDatabase::BuildScene("Dials", roots, error)) << error;
    // Exactly one entry: the setter ran once while the scene was built, before the object joined
    // the world.
    EXPECT_EQ(Dial::backend, std::vector<float>{3}) << "the loaded value never reached the backend";
    world->AddRoot(roots[0]);

    // A value the check refuses fails the load and never reaches the setter.
    Dial::backend.clear();
    Write("Scenes/Bad.json",
          R"({"objects": [{"name": "B", "components": [{"component": "Dial", "level": -2}]}]})");
    std::vector<Engine::GameObject*> bad;
    EXPECT_FALSE(Engine::AssetDatabase::BuildScene("Bad", bad, error));
    // The message leads from file to object, component and field, and ends with the text
    // NotNegative supplied.
    EXPECT_NE(
        error.find("Scenes/Bad.json: object \"B\", component Dial, field \"level\": a level is 0 or more"),
        std::string::npos)
        << error;
    EXPECT_TRUE(Dial::backend.empty());

    Dial::backend.clear();
    Engine::GameObject* copy = world->Instantiate(*roots[0]);
    // A new Dial starts at 1, so 3 can only have come from the source object.
    EXPECT_FLOAT_EQ(copy->GetComponent<Dial>()->Level(), 3);
    EXPECT_EQ(Dial::backend, std::vector<float>{3}) << "the copied value never reached the backend";

    // Animated: set when the value moves, not again while it holds.
    Clip("Turn", R"({"length": 1, "curves": [{"property": "Dial.level", "keys": [[0, 0], [0.5, 8]]}]})");
    Engine::GameObject* g = Animated("Turn");
    auto* dial = g->AddComponent<Dial>();
    // Cleared after the Dial is added, so the list holds just what the animation writes.
    Dial::backend.clear();
    // Halfway to the key at 0.5, so the level is 8 / 2 = 4.
    g->GetComponent<Engine::Animator>()->PlayInFixedTime("S", 0, 0.25f);
    Frames(1, 0);
    EXPECT_FLOAT_EQ(dial->Level(), 4);
    g->GetComponent<Engine::Animator>()->PlayInFixedTime("S", 0, 0.75f);
    // From 0.75 the three frames reach 0.9375, past the last key but short of the clip's end, so
    // the value holds at 8. One write is expected for all three, not 4, 8, 8, 8.
    Frames(3, 0.0625);
    EXPECT_EQ(Dial::backend, (std::vector<float>{4, 8}));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
