/*
 * Builds the play scene for stage tests from JSON text in a temporary asset folder and steps it
 * frame by frame. SetUp writes the scenes and templates, installs the scene loader and resets the
 * process-wide stage, player, settings and data folder; TearDown detaches them again. Between the
 * two, a test makes a stage with MakeStage, hands it to Load, and then moves the hero and steps
 * frames. The stage has to be chosen before the scene is loaded, because the objects of a scene
 * wake during the load. UseProfile is the optional extra step for tests that need a player.
 */
#include "tests/Core/StageRunFixture.h"

#include <cstdlib>

#include "Engine/Data/Settings.h"
#include "Scripts/Player/PlayerManager.h"

namespace StageRun {

namespace {

// Objects refer to each other by path from the root, and "@Hero" names a template. The panels
// start inactive, so a test that sees one active knows the run opened it.
const char* SceneText = R"({"objects": [
  {"name": "Canvas", "components": [{"component": "Canvas"}], "children": [
     {"name": "TimingBox", "active": false, "components": [{"component": "RectTransform"},
        {"component": "TimingBox", "text": "Canvas/TimingBox/Text"}],
      "children": [{"name": "Text", "components": [{"component": "RectTransform"}, {"component": "UIText"}]}]},
     {"name": "StageProgressBar", "components": [{"component": "RectTransform"}, {"component": "StageProgressBar"}]},
     {"name": "BossHealthBar", "active": false, "components": [{"component": "RectTransform"}, {"component": "BossHealthBar"}]},
     {"name": "PausePanel", "active": false, "components": [{"component": "RectTransform"}, {"component": "PausePanel"}]},
     {"name": "WinPanel", "active": false, "components": [{"component": "RectTransform"}, {"component": "WinPanel"}]},
     {"name": "DefeatPanel", "active": false, "components": [{"component": "RectTransform"}, {"component": "DefeatPanel"}]},
     {"name": "StageErrorPanel", "active": false, "components": [{"component": "RectTransform"},
        {"component": "StageErrorPanel", "text": "Canvas/StageErrorPanel/Text"}],
      "children": [{"name": "Text", "components": [{"component": "RectTransform"}, {"component": "UIText"}]}]}
  ]},
  {"name": "GamingManager", "components": [
     {"component": "GamingManager", "character": "@Hero"},
     {"component": "GamingRecorder"},
     {"component": "AudioManager", "bgmSource": "GamingManager/Music"}],
   "children": [{"name": "Music", "components": [{"component": "AudioSource", "loop": true, "playOnAwake": false}]}]},
  {"name": "Camera", "components": [{"component": "Camera"}, {"component": "FollowCamera"}]},
  {"name": "AttackBallSpawner", "active": false, "components": [{"component": "AttackBallSpawner"}]}
]})";

const char* HeroText = R"({"object": {"name": "Hero", "components": [
  {"component": "Creature", "camp": "Zombie", "maxHealth": 100}]}})";

const char* MapText = R"({"object": {"name": "Map", "children": [
  {"name": "Finish", "position": [10, 0], "components": [{"component": "EndPoint"}]}]}})";

const char* LimitedHeroText = R"({"object": {"name": "LimitedHero", "components": [
  {"component": "Creature", "camp": "Zombie", "maxHealth": 50}]}})";

const char* ThemeText = R"({"object": {"name": "Theme", "position": [0, 3]}})";

// The counterpart of MapText: it has a child but no EndPoint, for stages whose map offers no
// finish.
const char* EmptyMapText = R"({"object": {"name": "EmptyMap", "children": [{"name": "Rock"}]}})";

}  // namespace

void StageRunTest::SetUp() {
    Engine::AssetDatabase::Clear();
    Engine::AssetDatabase::SetRoot(dir.Path());
    dir.Write("Scenes/Gaming.json", SceneText);
    std::string noHero = SceneText;
    // Cuts the hero out of the scene text. The literal must match SceneText to the byte: if find
    // gave npos, erase would throw std::out_of_range and the test would stop here.
    noHero.erase(noHero.find(", \"character\": \"@Hero\""), std::string(", \"character\": \"@Hero\"").size());
    dir.Write("Scenes/GamingNoHero.json", noHero);
    dir.Write("Templates/Hero.json", HeroText);
    dir.Write("Templates/Map.json", MapText);
    dir.Write("Templates/EmptyMap.json", EmptyMapText);
    dir.Write("Templates/LimitedHero.json", LimitedHeroText);
    dir.Write("Templates/Theme.json", ThemeText);
    world.SetSceneLoader(&Engine::AssetDatabase::BuildScene);
    // These three are static state that outlives a test, so a value left by an earlier one has to
    // go before the scene is loaded.
    Core::GamingManager::SetUsingStage(nullptr);
    Core::GamingManager::SetIsGaming(false);
    Player::PlayerManager::SetCurrentPlayer(nullptr);
    // getenv gives null for an unset variable. oldDataHome then stays empty, which TearDown takes
    // as the sign to unset the variable again.
    if (const char* d = std::getenv("XDG_DATA_HOME")) oldDataHome = d;
    setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
    // Profiles list themselves in the stored settings: keep the store in the test's folder too.
    Engine::Settings::Main().Open(dir.File("config/settings.json"));
}

void StageRunTest::TearDown() {
    // The stage belongs to the fixture and dies with it, so the static pointer is dropped first.
    Core::GamingManager::SetUsingStage(nullptr);
    Player::PlayerManager::SetCurrentPlayer(nullptr);
    if (oldDataHome.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
    // Moves the shared settings off the file this test used, so its values do not show up in the
    // next test.
    Engine::Settings::Main().Open(dir.File("gone/settings.json"));
    Engine::AssetDatabase::Clear();
}

// Replaces the stage of an earlier call, which ends the life of the reference that call returned.
// A null mapTemplate leaves the stage without a map. The check on the map is an EXPECT because
// ASSERT cannot be used in a function that returns a value.
Stage::StageAsset& StageRunTest::MakeStage(bool boss, const char* mapTemplate) {
    stage = std::make_unique<Stage::StageAsset>();
    stage->id = 3;
    stage->name = "测试关";
    stage->isBossStage = boss;
    stage->SetSourceFile("Records/Stages/Test.json");
    if (mapTemplate) {
        std::string error;
        Engine::GameObject* map = Engine::AssetDatabase::LoadTemplate(mapTemplate, error);
        EXPECT_NE(map, nullptr) << error;
        stage->map = map;
    }
    return *stage;
}

// Passes on the address of `s`, so the stage has to outlive the run. A failed ASSERT leaves this
// function but not the calling test.
void StageRunTest::Load(Stage::StageAsset& s, const char* scene) {
    Core::GamingManager::SetUsingStage(&s);
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(scene, error)) << error;
}

void StageRunTest::Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(Frame);
}

// Needs a loaded scene with a hero, since Hero() dereferences what the manager holds.
void StageRunTest::PlaceHero(float x, float y) {
    Hero().transform().SetPosition({x, y, 0});
}

// Tries each root in three ways: as the root's own name, as a path below the root, and as a full
// path that begins with the root's name. For "Canvas/PausePanel" and the root "Canvas", the third
// way applies: the prefix "Canvas/" is cut off and "PausePanel" is looked up below it. The answer
// includes the parents' state, and an unknown path fails the test as well as giving false.
bool StageRunTest::Active(const char* path) const {
    for (Engine::GameObject* root : world.Roots()) {
        if (root->Name() == path) return root->activeInHierarchy();
        if (Engine::Transform* t = root->transform().Find(path)) return t->gameObject()->activeInHierarchy();
        std::string p(path);
        if (p.rfind(root->Name() + "/", 0) == 0)
            if (Engine::Transform* t = root->transform().Find(p.substr(root->Name().size() + 1)))
                return t->gameObject()->activeInHierarchy();
    }
    ADD_FAILURE() << "no object " << path;
    return false;
}

// The manager takes ownership, so the reference holds until another player is set or TearDown
// clears it.
Player::PlayerSave& StageRunTest::UseProfile(const std::string& name) {
    Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>(name));
    return *Player::PlayerManager::CurrentPlayer();
}

}  // namespace StageRun
