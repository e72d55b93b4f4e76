/*
 * Registers the test's asset kind and components with the engine and builds the world each
 * animation test runs in. SetUp points the asset database at a scratch folder, collects error
 * messages in a list and adds an animation system to a new world; TearDown undoes this. In
 * between, a test writes its JSON first, then calls MakeAnimated, which loads the controller by
 * name, and steps the world with Frames. What the components received is read from one static log.
 */
#include "AnimationFixture.h"

#include "Engine/Core/Register.h"

namespace AnimTest {

RR_REGISTER(Picture, Engine::Asset) {}

RR_REGISTER(Receiver, Engine::Behaviour) {
    RR_FIELD(tint);
    RR_FIELD(picture);
    RR_FIELD(amount);
    RR_FIELD(frame);
    RR_FIELD(flag);
    RR_FIELD(label);
    RR_METHOD(Event_A);
    RR_METHOD(Event_B);
    RR_METHOD(Event_C);
    RR_METHOD(Event_Int);
    RR_METHOD(Event_Float);
    RR_METHOD(Event_Text);
    RR_METHOD(Event_Hide);
    RR_METHOD(Event_Count);
}

RR_REGISTER(Echo, Engine::Behaviour) {
    RR_METHOD(Event_A);
    RR_METHOD(Event_EchoOnly);
}

// Registers the kind during static initialisation; the bool exists to give the lambda a place to
// run. The loader ignores the file's text, so an empty .txt is enough for a Picture.
[[maybe_unused]] static const bool pictureKind = [] {
    Engine::AssetDatabase::RegisterKind(Picture::StaticType(), "AnimTestPictures", {".txt"},
                                        [](std::string_view, const std::string&, std::string&) {
                                            return std::unique_ptr<Engine::Asset>(new Picture);
                                        });
    return true;
}();

std::vector<std::string> Receiver::log;

void Receiver::Note(const std::string& what) {
    log.push_back(what + ":" + std::to_string(Engine::Time::FrameCount()));
}

void Receiver::Event_B() {
    Note("B");
    if (!playOnB.empty()) GetComponent<Engine::Animator>()->Play(playOnB);
}

void Receiver::Event_Hide() {
    Note("Hide");
    // As a caption screen does at the end of its hiding animation.
    GetComponent<Engine::Animator>()->SetBool("Hide", false);
    gameObject()->SetActive(false);
}

void AnimationTest::SetUp() {
    Engine::AssetDatabase::Clear();
    Engine::AssetDatabase::SetRoot(assets.Path());
    for (const char* p : {"A", "B", "Hero/Run0", "Hero/Run1"})
        Write(std::string("AnimTestPictures/") + p + ".txt", "");
    previousSink = Engine::Log::SetSink([this](Engine::Log::Level level, const std::string& m) {
        if (level == Engine::Log::Level::Error) errors.push_back(m);
    });
    // These two are static and outlive a test, so they are emptied here.
    Receiver::log.clear();
    Receiver::counted = 0;
    world = std::make_unique<Engine::World>();
    system = std::make_unique<Engine::AnimationSystem>(*world);
    world->AddSystem(system.get());
}

void AnimationTest::TearDown() {
    // The world was given a bare pointer to the system, so it is removed before either is
    // destroyed. The assets go after the world, whose animators point to controllers held by the
    // database.
    world->RemoveSystem(system.get());
    world.reset();
    system.reset();
    Engine::AssetDatabase::Clear();
    Engine::Log::SetSink(previousSink);
}

void AnimationTest::Write(const std::string& relative, const std::string& text) {
    assets.Write(relative, text);
}

Engine::AnimatorController* AnimationTest::LoadController(const std::string& name) {
    std::string error;
    auto* c = Engine::AssetDatabase::Load<Engine::AnimatorController>(name, error);
    // Records the failure but still returns null, so the calling test runs on.
    EXPECT_NE(c, nullptr) << error;
    return c;
}

Engine::Animator* AnimationTest::MakeAnimated(const std::string& name, const std::string& controller,
                                              Engine::GameObject** object) {
    Engine::GameObject* g = world->CreateObject(name);
    g->AddComponent<Receiver>();
    auto* a = g->AddComponent<Engine::Animator>();
    a->SetController(LoadController(controller));
    if (object) *object = g;
    return a;
}

void AnimationTest::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) world->Frame(dt);
}

}  // namespace AnimTest
