// The test stages played from their committed replays, in this process: the real Gaming scene and the
// stage records, templates and art of Assets/, with physics, animation and the replayed keys. Each run
// must end with the outcome line written in its replay, and a win must be saved into the profile's file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/App/Options.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Files.h"
#include "Engine/Data/Settings.h"
#include "Engine/Input/InputRecording.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/ColorMath.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/UI/UISystem.h"
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/Core/GhostRun.h"
#include "Scripts/Core/GhostRunner.h"
#include "Scripts/Core/StageRunReport.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Entities/DaveHead.h"
#include "Scripts/Entities/EndPoint.h"
#include "Scripts/Entities/FloatingBoard.h"
#include "Scripts/Entities/FollowCamera.h"
#include "Scripts/Entities/GroundLayer.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/Rope.h"
#include "Scripts/Entities/ZombieLamp.h"
#include "Scripts/Features/AutoShoot.h"
#include "Scripts/Features/ChangeMapAfterKillBoss.h"
#include "Scripts/Features/CollisionDamage.h"
#include "Scripts/Features/DropOnTouch.h"
#include "Scripts/Features/FloatingEffect.h"
#include "Scripts/Features/MoveController.h"
#include "Scripts/Features/RotateController.h"
#include "Scripts/Features/Shooter.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Player/SaveUtil.h"
#include "Scripts/Skills/EyeLine.h"
#include "Scripts/Skills/Meatball.h"
#include "Scripts/Skills/ShadowGhostHand.h"
#include "Scripts/Skills/SoulscorchRequiem.h"
#include "Scripts/Skills/ZombieHandBomb.h"
#include "Scripts/Stage/StageAsset.h"
#include "tests/StageContent/StageReplayFixture.h"
#include "tests/Support/AllocationCounter.h"
#include "tests/Support/TestSupport.h"

namespace {

using StageContent::Played;
using StageContent::ReplayNote;
using StageContent::Replays;
using StageContent::StageReplay;

TEST_F(StageReplay, EachTestStageIsWonFromItsReplayAndTheResultIsSaved) {
    struct Case {
        const char* replay;
        int id;
        int completedBefore;  // stages of the profile already won (the story opens them in order)
        Stage::StageStatus saved;
        int coins;
    };
    const Case cases[] = {
        // Meadow: every coin, one scratch from the first plant (at most one allowed): both goals.
        {"MeadowWin.replay", 86, 86, Stage::StageStatus::ReachedBothGoals, 24},
        // Rooftops: 15 coins and not a scratch: both goals and no damage.
        {"RooftopsWin.replay", 87, 87, Stage::StageStatus::ReachedBothGoalsAndNoDamage, 15},
        // The trigger gallery: no goals, one scratch from a pea shooter it runs past; eight coins on the way
        // and one a trigger makes.
        {"TriggersWin.replay", 90, 90, Stage::StageStatus::ReachedBothGoals, 9},
        // The chasers' gallery: no goals, and every chaser jumped: no damage.
        {"ChasersWin.replay", 92, 92, Stage::StageStatus::ReachedBothGoalsAndNoDamage, 0},
        // The night stage in the dark: every coin, the pea shooter jumped.
        {"NightWin.replay", 93, 93, Stage::StageStatus::ReachedBothGoalsAndNoDamage, 29},
        // The tutorial: each prompt answered while the game is slowed; most of the coins on the way.
        {"TutorialWin.replay", 95, 95, Stage::StageStatus::ReachedBothGoalsAndNoDamage, 11},
        // The boss stages: no goals; the ambush's landing wave grazes the hero once, the pea raider and
        // the shikigami are beaten without a scratch.
        {"PeaRaiderWin.replay", 103, 103, Stage::StageStatus::ReachedBothGoalsAndNoDamage, 0},
        {"StoryPeaRaiderWin.replay", 104, 104, Stage::StageStatus::ReachedBothGoals, 0},
        {"ShikigamiWin.replay", 105, 105, Stage::StageStatus::ReachedBothGoalsAndNoDamage, 0},
        // The ultimates' gallery: no goals, and the skills clear every plant before it can hurt.
        {"UltimatesWin.replay", 96, 96, Stage::StageStatus::ReachedBothGoalsAndNoDamage, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        const std::string file = Replays + c.replay;
        const std::string name = std::string("p") + std::to_string(c.id);
        auto profile = std::make_unique<Player::PlayerSave>(name);
        profile->coinCount = 5;
        for (int i = 0; i < c.completedBefore; ++i)
            profile->stageGoalStatusList.push_back(Stage::StageStatus::CompletedOnly);
        Player::PlayerManager::SetCurrentPlayer(std::move(profile));

        Played p = Play(file);
        EXPECT_TRUE(p.ended) << "the win panel never showed";
        EXPECT_EQ(p.outcome, ReplayNote(file, "outcome"));

        Player::PlayerSave saved = SavedProfile(name);
        ASSERT_EQ(saved.stageGoalStatusList.size(), static_cast<size_t>(c.id + 1));
        EXPECT_EQ(saved.GetStageStatus(c.id), c.saved);
        EXPECT_EQ(saved.coinCount, 5 + c.coins);
    }
}

TEST_F(StageReplay, FallingIntoAGapLosesAndSavesNothing) {
    const std::string file = Replays + "MeadowFall.replay";
    Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("faller"));
    Played p = Play(file);
    EXPECT_TRUE(p.ended) << "the defeat panel never showed";
    EXPECT_EQ(p.outcome, ReplayNote(file, "outcome"));
    EXPECT_NE(p.outcome.find("\"reason\":\"fall\""), std::string::npos) << p.outcome;
    std::ifstream none(Player::PlayerManager::PlayerFolderPath() + "/faller");
    EXPECT_FALSE(none.good()) << "a lost stage writes no save file";
}

TEST_F(StageReplay, AJumpIntoTheGallerysDeathTriggerLosesAndSavesNothing) {
    const std::string file = Replays + "TriggersDeath.replay";
    Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("jumper"));
    Played p = Play(file);
    EXPECT_TRUE(p.ended) << "the defeat panel never showed";
    EXPECT_EQ(p.outcome, ReplayNote(file, "outcome"));
    EXPECT_NE(p.outcome.find("\"reason\":\"death\""), std::string::npos) << p.outcome;
    std::ifstream none(Player::PlayerManager::PlayerFolderPath() + "/jumper");
    EXPECT_FALSE(none.good()) << "a lost stage writes no save file";
}

// The enemies gallery, played from its replay: the fans, the thrown seeds, the spinning, bobbing,
// bouncing and dropping props, the head rolling off into the gap, and the lamp clearing the last plants
// before the hero reaches them.
TEST_F(StageReplay, TheEnemiesGalleryShowsEachBehaviourAtWork) {
    size_t mostSporesAtOnce = 0;
    float highestSeed = -100, skullLow = 100, skullHigh = -100, wheelTurn = 0;
    bool headRolled = false, headGone = false, slabDropped = false, lastPlantsClearedAhead = false;
    float heroX = 0;
    auto everyFrame = [&](Engine::World& w) {
        std::vector<Features::MoveController*> movers;
        w.FindObjectsOfType(movers);
        size_t spores = 0;
        for (Features::MoveController* m : movers) {
            const std::string& n = m->gameObject()->Name();
            spores += n == "Spore";
            if (n == "Seed") highestSeed = std::max(highestSeed, m->transform().Position().y);
        }
        mostSporesAtOnce = std::max(mostSporesAtOnce, spores);
        if (auto* hero = Character::ZombieCharacter::Current()) heroX = hero->transform().Position().x;
        auto* head = w.FindObjectOfType<Entities::DaveHead>();
        if (head && head->Active()) headRolled = true;
        if (headRolled && !head) headGone = true;
        std::vector<Features::DropOnTouch*> slabs;
        w.FindObjectsOfType(slabs);
        for (Features::DropOnTouch* d : slabs) slabDropped |= d->Triggered();
        std::vector<Features::FloatingEffect*> floats;
        w.FindObjectsOfType(floats);
        for (Features::FloatingEffect* f : floats) {
            skullLow = std::min(skullLow, f->transform().Position().y);
            skullHigh = std::max(skullHigh, f->transform().Position().y);
        }
        if (auto* wheel = w.FindObjectOfType<Features::RotateController>())
            wheelTurn = std::max(wheelTurn, std::fabs(wheel->transform().Rotation()));
        std::vector<Features::Shooter*> shooters;
        w.FindObjectsOfType(shooters);
        bool anyAhead = false;
        for (Features::Shooter* s : shooters) {
            auto* source = s->GetComponent<Features::CollisionDamage>();
            anyAhead |= s->transform().Position().x > 112 && !(source && source->Destroyed());
        }
        if (heroX > 109 && heroX < 112 && !anyAhead && !w.FindObjectOfType<Entities::ZombieLamp>())
            lastPlantsClearedAhead = true;
    };
    Played p = Play(Replays + "GalleryEnemiesWin.replay", "", everyFrame);
    EXPECT_EQ(p.outcome, ReplayNote(Replays + "GalleryEnemiesWin.replay", "outcome"));
    EXPECT_GE(mostSporesAtOnce, 3u) << "the spreaders spit fans of three";
    EXPECT_GT(highestSeed, 3) << "the lobber throws its seeds high";
    EXPECT_GT(skullHigh - skullLow, 1.5f) << "the skull bobs";
    EXPECT_GT(wheelTurn, 10) << "the thorn wheel spins";
    EXPECT_TRUE(headRolled);
    EXPECT_TRUE(headGone) << "the head rolled off into the gap and was removed";
    EXPECT_TRUE(slabDropped);
    EXPECT_TRUE(lastPlantsClearedAhead) << "the lamp cleared the plants ahead";
}

// The shipped ultimates on the shipped hero, end to end: the ghost hand hovers at the hero, flies 8 ahead
// with its eyes trailing, and its bomb blows up the crowd ahead; the hero is then handed the fireball
// volley, whose skull rides over its head firing, and whose meatball holds in front and then rolls away.
TEST_F(StageReplay, TheUltimatesGalleryRunsBothUltimatesOnTheHero) {
    float handAhead = -100, skullOffHero = 0, meatballAhead = -100;
    int fireballsAtOnce = 0, eyesShown = 0;
    bool blast = false, bombTookATarget = false, ghostBar = false, fireBar = false,
         shooterAfterFinish = false;
    int plantsAtStart = -1, plantsLeft = 0;
    auto everyFrame = [&](Engine::World& w) {
        Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
        if (!hero) return;
        const float x = hero->transform().Position().x;
        std::vector<Entities::Creature*> creatures;
        w.FindObjectsOfType(creatures);
        int plants = 0;
        for (Entities::Creature* c : creatures)
            plants += c->camp == Enumerations::Camp::Plant && c->IsAlive();
        if (plantsAtStart < 0) plantsAtStart = plants;
        plantsLeft = plants;
        Character::CharacterUltimateSkillController* ultimate = hero->UltimateSkillModule();
        Skills::UltimateSkillBase* running = ultimate ? ultimate->CastingSkill() : nullptr;
        if (auto* hand = dynamic_cast<Skills::ShadowGhostHand*>(running)) {
            ghostBar = true;
            if (Engine::GameObject* h = hand->Hand())
                handAhead = std::max(handAhead, h->transform().Position().x - x);
            if (Skills::EyeLine* eyes = hand->Eyes()) {
                int shown = 0;
                for (const auto& e : eyes->eyes) shown += e.Get() && e->activeSelf();
                eyesShown = std::max(eyesShown, shown);
            }
        }
        if (dynamic_cast<Skills::SoulscorchRequiem*>(running)) fireBar = true;
        if (auto* bomb = w.FindObjectOfType<Skills::ZombieHandBomb>())
            bombTookATarget |= bomb->TargetEnemy() != nullptr;
        int fireballs = 0;
        std::vector<Features::MoveController*> movers;
        w.FindObjectsOfType(movers);
        for (Features::MoveController* m : movers) fireballs += m->gameObject()->Name() == "Fireball";
        fireballsAtOnce = std::max(fireballsAtOnce, fireballs);
        std::vector<Features::AutoShoot*> shooters;
        w.FindObjectsOfType(shooters);
        for (Features::AutoShoot* a : shooters) {
            if (a->camp != Enumerations::Camp::Zombie) continue;
            skullOffHero = std::max(skullOffHero, std::fabs(a->transform().Position().x - (x - 0.3f)));
            shooterAfterFinish |= !running;
        }
        for (Engine::GameObject* g : w.Roots()) blast |= g->Name() == "GhostBlast";
        if (auto* ball = w.FindObjectOfType<Skills::Meatball>())
            meatballAhead = std::max(meatballAhead, ball->transform().Position().x - x);
    };
    Played p = Play(Replays + "UltimatesWin.replay", "", everyFrame);
    EXPECT_EQ(p.outcome, ReplayNote(Replays + "UltimatesWin.replay", "outcome"));
    EXPECT_TRUE(ghostBar && fireBar) << "both ultimates ran";
    EXPECT_NEAR(handAhead, 8, 0.05f) << "the thrown hand flies 8 ahead";
    EXPECT_EQ(eyesShown, 8) << "the whole row of eyes shows between the hero and the hand";
    EXPECT_TRUE(bombTookATarget) << "the bomb fastened onto a plant";
    EXPECT_TRUE(blast) << "and burst";
    EXPECT_GE(fireballsAtOnce, 3) << "the skull fires at the plants in reach";
    EXPECT_LT(skullOffHero, 0.01f) << "the skull rides with the hero";
    EXPECT_FALSE(shooterAfterFinish) << "the skull is gone when the skill ends";
    EXPECT_GT(meatballAhead, 10) << "the meatball rolled on ahead of the hero";
    EXPECT_GT(plantsAtStart, 15);
    EXPECT_EQ(plantsLeft, 0) << "no plant outlived the two skills";
}

// Without the skills (the weapon panel's button alone), the same plants win.
TEST_F(StageReplay, TheUltimatesGalleryIsLostWithoutTheSkills) {
    const std::string file = Replays + "UltimatesIdle.replay";
    Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("idler"));
    Played p = Play(file);
    EXPECT_TRUE(p.ended) << "the defeat panel never showed";
    EXPECT_EQ(p.outcome, ReplayNote(file, "outcome"));
    EXPECT_NE(p.outcome.find("\"reason\":\"death\""), std::string::npos) << p.outcome;
}

// After the kill the shikigami's arena opens the way on: the music changes at once, a second later the rope
// behind the start reaches 25 units past the hero, lifting it off the arena, and the ledge waits at the
// rope's new end, at its height. The outcome is the replay's: the win was decided at the kill.
TEST_F(StageReplay, TheBossStagesOpenTheWayOnAfterTheKill) {
    for (const char* replay : {"ShikigamiWin.replay"}) {
        SCOPED_TRACE(replay);
        Engine::AudioClip* calm = Engine::AudioClip::Find("Music/Graveyard");
        ASSERT_NE(calm, nullptr);
        int frame = 0, winFrame = -1, musicFrame = -1, changeFrame = -1;
        float ropeLength = 0, heroAtChange = 0, ropeX = 0, ropeY = 0;
        Engine::Vec3 landAtChange{};
        bool musicBeforeWin = false, heroOnRope = false, heroOnLedge = false;
        auto everyFrame = [&](Engine::World& w) {
            ++frame;
            auto* change = w.FindObjectOfType<Features::ChangeMapAfterKillBoss>();
            auto* hero = Character::ZombieCharacter::Current();
            auto* audio = Core::AudioManager::Instance();
            if (!change || !hero || !audio || !audio->bgmSource.Get()) return;
            Entities::Rope* rope = change->rope.Get();
            Entities::Land* land = change->land.Get();
            if (!rope || !land) return;
            if (winFrame < 0 && Core::GamingManager::Instance()->IsWin()) winFrame = frame;
            const bool calmPlays = audio->bgmSource.Get()->clip == calm;
            if (calmPlays && musicFrame < 0) musicFrame = frame;
            musicBeforeWin |= calmPlays && winFrame < 0;
            const auto* edge = rope->GetComponent<Engine::EdgeCollider2D>();
            const float length = edge->Points()[1].x;
            if (changeFrame < 0 && ropeLength != 0 && length != ropeLength) {
                changeFrame = frame;
                heroAtChange = hero->transform().Position().x;
                landAtChange = land->transform().Position();
            }
            ropeLength = length;
            ropeX = rope->transform().Position().x;
            ropeY = rope->transform().Position().y;
            const Engine::Vec3 h = hero->transform().Position();
            if (changeFrame > 0) {
                heroOnRope |= std::fabs(h.y - ropeY) < 0.01f && h.x < ropeX + length;
                heroOnLedge |= h.x > landAtChange.x + 0.5f && std::fabs(h.y - landAtChange.y) < 0.05f;
            }
        };
        Played p = Play(Replays + replay, "", everyFrame);
        EXPECT_EQ(p.outcome, ReplayNote(Replays + replay, "outcome"));
        ASSERT_GT(winFrame, 0);
        EXPECT_FALSE(musicBeforeWin) << "the fight keeps its music";
        EXPECT_LE(musicFrame - winFrame, 1) << "the music changes with the kill";
        ASSERT_GT(changeFrame, 0) << "the rope never reached on";
        EXPECT_NEAR(changeFrame - winFrame, 60, 2) << "a second after the kill";
        EXPECT_NEAR(ropeX + ropeLength, heroAtChange + 25, 0.5f) << "25 units past the hero";
        EXPECT_NEAR(landAtChange.x, ropeX + ropeLength, 1e-3f) << "the ledge at the rope's end";
        EXPECT_NEAR(landAtChange.y, ropeY, 1e-3f) << "at the rope's height";
        EXPECT_TRUE(heroOnRope) << "the hero is lifted onto the rope";
        EXPECT_TRUE(heroOnLedge) << "the running hero goes on onto the ledge before the panel";
    }
}

TEST_F(StageReplay, TheStagesPassTheMapCheck) {
    for (const char* name :
         {"Stages/Meadow", "Stages/Rooftops", "Trials/Triggers", "Gallery/GalleryEnemies",
          "Galleries/Chasers", "Gallery/Night", "BossStages/PeaRaider", "BossStages/StoryPeaRaider",
          "BossStages/Shikigami", "Galleries/Ultimates", "Galleries/Weapons", "Gallery/Tutorial",
          "BossStages/ZombieKun", "BossStages/StoryZombieKun", "BossStages/GhostHead"}) {
        std::string error;
        Stage::StageAsset* stage = Stage::StageAsset::Load(name, error);
        ASSERT_NE(stage, nullptr) << error;
        EXPECT_TRUE(stage->Validate(error)) << error;
    }
}

// --- What the player sees of the stage ---------------------------------------------------------------

void Renderers(const Engine::GameObject& g, std::vector<const Engine::SpriteRenderer*>& out) {
    if (!g.activeInHierarchy()) return;
    if (const auto* r = g.GetComponent<Engine::SpriteRenderer>(); r && r->Visible()) out.push_back(r);
    for (size_t i = 0; i < g.transform().ChildCount(); ++i)
        Renderers(*g.transform().GetChild(i)->gameObject(), out);
}

// What one renderer covers of the world, and what it is.
struct ViewBox {
    Engine::Vec2 lo, hi;
    bool background = false, ground = false, hillPicture = false;
};

// Whether the intervals cover [low, high] without a gap.
bool Covers(std::vector<std::pair<float, float>>& spans, float low, float high) {
    std::sort(spans.begin(), spans.end());
    float reached = low;
    for (const auto& [a, b] : spans)
        if (a <= reached + 0.01f) reached = std::max(reached, b);
    return reached >= high - 0.01f;
}

// The height of the course at x: the land there, or in a gap the lower of its rims, or outside the
// course the height of its nearest end.
float CourseHeight(const std::vector<const Entities::Land*>& lands, float x) {
    float best = -1e9f, left = -1e9f, right = 1e9f, leftY = 0, rightY = 0;
    for (const Entities::Land* l : lands) {
        if (x >= l->Left() && x <= l->Right()) best = std::max(best, l->GetBreakY(x));
        if (l->Right() < x && l->Right() > left) left = l->Right(), leftY = l->RightY();
        if (l->Left() > x && l->Left() < right) right = l->Left(), rightY = l->LeftY();
    }
    if (best > -1e9f) return best;
    if (left == -1e9f) return rightY;
    if (right == 1e9f) return leftY;
    return std::min(leftY, rightY);
}

TEST_F(StageReplay, BackdropAndGroundFillTheViewAtEveryHeightTheRunsReach) {
    // At every frame of every stored run, down each of many columns of the view (as wide as 16:9):
    // - the backdrop's hills or the ground reach from the view's bottom edge up to the hills' pictures,
    //   so the sky's horizon glow never shows as a band under them (on ropes, after a bounce, over pits);
    // - wherever the view goes below the course's surface, the ground layer itself (the earth of a land,
    //   the darkness of a pit) fills it, so a pit reads as a hole in the ground.
    // C5ReverseWin turns at the course's right end and runs left to its end point.
    for (const char* name :
         {"MeadowWin.replay", "RooftopsWin.replay", "MeadowFall.replay", "C5ReverseWin.replay"}) {
        SCOPED_TRACE(name);
        int frames = 0, bandFrames = 0, pitFrames = 0;
        float lowestAfterWin = 1e9f;  // the hero's feet above the view's bottom edge once the stage is won
        std::string firstBand, firstPit;
        std::vector<const Engine::SpriteRenderer*> renderers;
        std::vector<std::pair<float, float>> all, ground;
        std::vector<ViewBox> boxes;
        Played p = Play(Replays + name, "", [&](Engine::World& world) {
            Entities::FollowCamera* follow = Entities::FollowCamera::Instance();
            Engine::Camera* camera = follow ? follow->GetComponent<Engine::Camera>() : nullptr;
            if (!camera || Engine::Time::TimeScale() == 0) return;
            ++frames;
            renderers.clear();
            std::vector<const Entities::Land*> lands;
            for (Engine::GameObject* root : world.Roots()) {
                Renderers(*root, renderers);
                std::vector<Entities::Land*> found;
                root->GetComponentsInChildren<Entities::Land>(found, false);
                for (Entities::Land* l : found)
                    if (!dynamic_cast<Entities::FloatingBoard*>(l)) lands.push_back(l);  // boards float
            }
            const Engine::Vec3 c = camera->transform().Position();
            const float halfH = camera->orthographicSize, halfW = halfH * 16.f / 9.f;
            const float bottom = c.y - halfH, top = c.y + halfH;
            // Each renderer once: what it covers and what it is.
            boxes.clear();
            for (const Engine::SpriteRenderer* r : renderers) {
                ViewBox b;
                r->Bounds(b.lo, b.hi);
                if (b.hi.x - b.lo.x < 1 || b.hi.x < c.x - halfW || b.lo.x > c.x + halfW)
                    continue;  // thin: posts
                const Engine::Transform* parent = r->gameObject()->transform().Parent();
                const std::string layer = parent ? parent->gameObject()->Name() : "";
                if (layer == "Sky" || layer == "Moon") continue;
                b.background = r->sortingLayerName == "Background";
                b.ground = r->sortingLayerName == "Ground";
                b.hillPicture = b.background && r->gameObject()->Name() == "Picture";
                if (b.background || b.ground) boxes.push_back(b);
            }
            bool band = false, pit = false;
            std::string where;
            for (int k = 0; k <= 40 && !(band && pit); ++k) {
                const float x = c.x - halfW + 2 * halfW * static_cast<float>(k) / 40.f;
                all.clear();
                ground.clear();
                float hills = bottom;
                for (const ViewBox& b : boxes) {
                    if (x < b.lo.x || x > b.hi.x) continue;
                    if (b.hillPicture) hills = std::max(hills, std::min(b.lo.y, top));
                    all.emplace_back(b.lo.y, b.hi.y);
                    if (b.ground) ground.emplace_back(b.lo.y, b.hi.y);
                }
                if (!band && !Covers(all, bottom, hills)) {
                    band = true;
                    where = "x " + std::to_string(x) + ", view " + std::to_string(bottom) + " to hills " +
                            std::to_string(hills);
                    if (firstBand.empty()) firstBand = where;
                }
                const float surface = CourseHeight(lands, x) - 0.3f;
                if (!pit && bottom < surface && !Covers(ground, bottom, surface)) {
                    pit = true;
                    if (firstPit.empty())
                        firstPit = "x " + std::to_string(x) + ", view " + std::to_string(bottom) +
                                   " to the surface " + std::to_string(surface);
                }
            }
            bandFrames += band;
            pitFrames += pit;
            // After a win the hero runs out of the picture on the ground, never along the bottom edge.
            Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
            Core::GamingManager* gm = Core::GamingManager::Instance();
            if (hero && gm && gm->IsWin() && hero->States() && hero->States()->IsStandingOnLand() &&
                std::fabs(hero->transform().Position().x - c.x) < halfW)
                lowestAfterWin = std::min(lowestAfterWin, hero->transform().Position().y - bottom);
        });
        EXPECT_TRUE(p.ended);
        EXPECT_GT(frames, 200);
        EXPECT_EQ(bandFrames, 0) << "frames with a band under the hills; the first at " << firstBand;
        EXPECT_EQ(pitFrames, 0) << "frames with a pit not filled by the ground; the first at " << firstPit;
        EXPECT_GT(lowestAfterWin, 2.f) << "the won stage's last picture cuts the hero at the bottom";
    }
}

TEST_F(StageReplay, TheBackdropsLayersSpanTheViewAllTheWayBackOnARunThatTurns) {
    // The chase runs right to the camp and back left past its start to an end point there: every tiled
    // layer of the backdrop (the sun and the moon left out) spans the view's width the whole way.
    int frames = 0, short_ = 0;
    std::string first;
    Play(Replays + "StoryPeaRaiderWin.replay", "", [&](Engine::World& world) {
        Entities::FollowCamera* follow = Entities::FollowCamera::Instance();
        Engine::Camera* camera = follow ? follow->GetComponent<Engine::Camera>() : nullptr;
        if (!camera || ++frames < 3) return;  // the camera takes its place on the first frames
        const float c = camera->transform().Position().x;
        const float halfW = camera->orthographicSize * 16.f / 9.f;
        for (Engine::GameObject* root : world.Roots()) {
            std::vector<Entities::GroundLayer*> layers;
            root->GetComponentsInChildren<Entities::GroundLayer>(layers, false);
            for (const Entities::GroundLayer* layer : layers) {
                const Engine::Transform& t = layer->transform();
                for (size_t i = 0; i < t.ChildCount(); ++i) {
                    const Engine::GameObject* picture = t.GetChild(i)->gameObject();
                    const auto* r = picture->GetComponent<Engine::SpriteRenderer>();
                    if (!r || picture->Name() != "Picture") continue;
                    Engine::Vec2 lo, hi;
                    r->Bounds(lo, hi);
                    if (hi.x - lo.x < 4 * halfW) continue;  // the sun, the moon
                    if (lo.x > c - halfW || hi.x < c + halfW) {
                        if (!short_++)
                            first = layer->gameObject()->Name() + " at camera x " + std::to_string(c);
                    }
                }
            }
        }
    });
    EXPECT_GT(frames, 600);
    EXPECT_EQ(short_, 0) << "first: " << first;
}

TEST_F(StageReplay, AHitOnTheHeroShowsOnItsPicture) {
    // Meadow's winning run takes one hit, from the first plant.
    struct Seen {
        int frame = -1;
        bool hsvMaterial = false;
        float brightening = 0;  // how much lighter the hero's skin is drawn at the hit
        float recoil = 0;       // how far the picture moved from its place
        bool sparks = false;
        bool sound = false;
        bool backToRest = false;
    } seen;
    int frame = 0;
    float health = -1;
    const Engine::Color skin{0.49f, 0.62f, 0.45f, 1};  // a texel of the hero's green-grey skin
    Played p = Play(Replays + "MeadowWin.replay", "", [&](Engine::World& world) {
        ++frame;
        Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
        Engine::GameObject* body = world.Find("Zombie/Body");
        if (!hero || !body) return;
        const auto* picture = body->GetComponent<Engine::SpriteRenderer>();
        if (health >= 0 && hero->Health() < health && seen.frame < 0) {
            seen.frame = frame;
            seen.hsvMaterial = picture->SharedMaterial()->ShaderName() == "HSV";
            const Engine::Color drawn =
                seen.hsvMaterial ? Engine::ColorMath::ApplyHsvTint(skin, picture->color)
                                 : Engine::Color{skin.r * picture->color.r, skin.g * picture->color.g,
                                                 skin.b * picture->color.b, 1};
            seen.brightening = (drawn.r + drawn.g + drawn.b) - (skin.r + skin.g + skin.b);
            seen.sparks = world.Find("HitSparks") != nullptr;
            seen.sound = world.Find("OneAudio<Hit>") != nullptr;
        }
        if (seen.frame >= 0 && frame <= seen.frame + 12) {
            const Engine::Vec3 at = body->transform().LocalPosition();
            seen.recoil = std::max(seen.recoil, std::abs(at.x) + std::abs(at.y));
        }
        if (seen.frame >= 0 && frame == seen.frame + 40) {
            const Engine::Vec3 at = body->transform().LocalPosition();
            seen.backToRest = at.x == 0 && at.y == 0 && picture->color == Engine::ColorMath::NormalHSV;
        }
        health = hero->Health();
    });
    EXPECT_TRUE(p.ended);
    ASSERT_GE(seen.frame, 0) << "the run was not hit";
    EXPECT_TRUE(seen.hsvMaterial) << "the hero's picture is not drawn with the colour-shift material";
    EXPECT_GT(seen.brightening, 0.6f) << "the flash does not reach the drawn picture";
    EXPECT_GT(seen.recoil, 0.1f) << "the picture does not jolt";
    EXPECT_TRUE(seen.sparks) << "no sparks where the hero was hit";
    EXPECT_TRUE(seen.sound) << "the hit makes no sound";
    EXPECT_TRUE(seen.backToRest) << "the picture is not back in place and colour after the hit";
}

TEST_F(StageReplay, APlantsPictureFlashesWhenItIsHurt) {
    std::string error;
    Engine::GameObject* plant = Engine::AssetDatabase::LoadTemplate("Plants/PeaShooter", error);
    ASSERT_NE(plant, nullptr) << error;
    Engine::World world;
    Engine::GameObject* copy = world.Instantiate(*plant, Engine::Vec3(0, 0, 0), 0);
    copy->SetActive(true);
    world.Frame(0.02);
    auto* creature = copy->GetComponent<Entities::Creature>();
    const auto* picture = copy->GetComponent<Engine::SpriteRenderer>();
    ASSERT_TRUE(creature && picture);
    EXPECT_EQ(picture->SharedMaterial()->ShaderName(), "HSV");
    EXPECT_EQ(picture->color, Engine::ColorMath::NormalHSV) << "drawn as it is until hurt";
    creature->GetDamage(5);
    EXPECT_GT(picture->color.b, 0.8f) << "the flash does not reach the plant's picture";
    for (int i = 0; i < 10; ++i) world.Frame(0.02);
    EXPECT_EQ(picture->color, Engine::ColorMath::NormalHSV);
}

}  // namespace

namespace {

// The fields of a trace line, in the order they are written; the first twelve are the first traces' own.
const char* const TraceFields[] = {
    "step",     "t",          "x",          "y",         "vx",         "vy",        "animation", "health",
    "mana",     "rage",       "jumpsLeft",  "standing",  "frame",      "facing",    "runSpeed",  "runReverse",
    "lockTime", "diveTime",   "gravity",    "bounceVx",  "diveQueued", "land",      "rope",      "camX",
    "camY",     "camOffsetX", "camOffsetY", "camFocusY", "camZoom",    "camFollows"};

std::vector<nlohmann::ordered_json> ReadTrace(const std::string& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

}  // namespace

TEST_F(StageReplay, TheTraceNumbersItsFramesShowsTheCameraAndMarksTheStepThatDecided) {
    struct Case {
        const char* replay;
        const char* outcome;
        const char* reason;
    };
    const Case cases[] = {{"MeadowWin.replay", "win", "end point"},
                          {"MeadowFall.replay", "defeat", "fall"},
                          {"RooftopsWin.replay", "win", "end point"},
                          {"ChasersWin.replay", "win", "end point"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("tracer"));
        const std::string tracePath = dir.File(std::string(c.replay) + ".jsonl");
        Played p = Play(Replays + c.replay, tracePath);
        ASSERT_TRUE(p.ended);
        std::vector<nlohmann::ordered_json> trace = ReadTrace(tracePath);
        ASSERT_GT(trace.size(), 100u);

        size_t marked = 0, at = 0, frameSkips = 0;
        bool sawLand = false, sawCamera = true;
        for (size_t i = 0; i < trace.size(); ++i) {
            const nlohmann::ordered_json& l = trace[i];
            size_t k = 0;
            for (auto it = l.begin(); it != l.end() && k < std::size(TraceFields); ++it, ++k)
                ASSERT_EQ(it.key(), TraceFields[k]) << "line " << i;
            ASSERT_EQ(k, std::size(TraceFields)) << "line " << i;
            EXPECT_EQ(l["step"].get<long>(), static_cast<long>(i)) << "one line per step, in order";
            // Frames of 1/60 s and steps of 1/50 s: a frame passes between two steps, now and then two.
            if (i > 0) {
                const long gap = l["frame"].get<long>() - trace[i - 1]["frame"].get<long>();
                EXPECT_TRUE(gap == 1 || gap == 2) << "line " << i << ": " << gap;
                frameSkips += gap == 2;
            }
            if (l.contains("outcome")) {
                ++marked;
                at = i;
                EXPECT_EQ(l["outcome"], c.outcome);
                EXPECT_EQ(l["reason"], c.reason);
                EXPECT_EQ(l.size(), std::size(TraceFields) + 2) << "the mark is the last two fields";
            }
            // The camera sits the offset's y above the height it follows.
            sawCamera = sawCamera && l["camZoom"].is_number();
            if (sawCamera) {
                EXPECT_NEAR(l["camY"].get<double>(),
                            l["camFocusY"].get<double>() - l["camOffsetY"].get<double>(), 1e-4)
                    << "line " << i;
            }
            sawLand = sawLand || l["land"].is_string();
            EXPECT_EQ(l["camFollows"], marked == 0 || i == at) << "the outcome stops the camera, line " << i;
        }
        EXPECT_TRUE(sawCamera);
        EXPECT_TRUE(sawLand);
        EXPECT_NEAR(frameSkips, trace.size() / 5.0, 2) << "frames, not steps";
        ASSERT_EQ(marked, 1u) << "exactly one line decides";
        ASSERT_GT(at, 0u);
        // The marked step is the one that crossed the line; the step before it had not.
        const nlohmann::ordered_json &decided = trace[at], &before = trace[at - 1];
        if (std::string(c.outcome) == "win") {
            EXPECT_GE(decided["x"].get<double>(), p.endX);
            EXPECT_LT(before["x"].get<double>(), p.endX);
        } else {
            EXPECT_LT(decided["y"].get<double>() - decided["camY"].get<double>(), -10);
            EXPECT_GE(before["y"].get<double>() - before["camY"].get<double>(), -10);
        }
    }
}

TEST_F(StageReplay, TheTraceShowsTheBounceTheRopeAndTheSuperRun) {
    struct Seen {
        bool lock = false, rope = false, superRun = false, lead = false;
    };
    struct Case {
        const char* replay;
        bool superRun;
    };
    // Both stages have a bounce gate and a rope; Rooftops also the super run with its camera lead.
    const Case cases[] = {{"MeadowWin.replay", false}, {"RooftopsWin.replay", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("tracer"));
        const std::string tracePath = dir.File(std::string(c.replay) + ".jsonl");
        ASSERT_TRUE(Play(Replays + c.replay, tracePath).ended);
        Seen seen;
        for (const nlohmann::ordered_json& l : ReadTrace(tracePath)) {
            seen.lock = seen.lock || l["lockTime"].get<double>() > 0;
            seen.rope = seen.rope || (l["rope"].is_string() && l["standing"] == "rope");
            seen.superRun = seen.superRun || l["runSpeed"].get<double>() == 20;
            seen.lead = seen.lead || l["camOffsetX"].get<double>() > 0;
            EXPECT_EQ(l["gravity"].get<double>(), 1);
            EXPECT_EQ(l["facing"].get<int>(), 1) << "both stages run right";
            EXPECT_FALSE(l["runReverse"].get<bool>());
            if (l["lockTime"].get<double>() > 0) {
                EXPECT_EQ(l["animation"], "Bounce");
                EXPECT_NE(l["bounceVx"].get<double>(), 0);
            }
        }
        EXPECT_TRUE(seen.lock);
        EXPECT_TRUE(seen.rope);
        EXPECT_EQ(seen.superRun, c.superRun);
        EXPECT_EQ(seen.lead, c.superRun);
    }
}

TEST_F(StageReplay, WritingTheTraceAllocatesNothing) {
    size_t allocations = 1;
    midway = [&](Core::StageRunReport& report) {
        for (int i = 0; i < 5; ++i) report.PhysicsStep(0.02f);  // the file's buffer
        const size_t before = TestSupport::AllocationCount();
        for (int i = 0; i < 100; ++i) {
            report.PhysicsStep(0.02f);
            report.Draw();
        }
        allocations = TestSupport::AllocationCount() - before;
    };
    Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("tracer"));
    ASSERT_TRUE(Play(Replays + std::string("MeadowWin.replay"), dir.File("trace.jsonl")).ended);
    EXPECT_EQ(allocations, 0u);
}

TEST_F(StageReplay, AnyLandNameStillMakesAValidTraceLine) {
    const std::string prefix = "Land\t\"7\" \\ ";  // 11 bytes: a tab, quotes and a backslash
    std::string name = prefix;
    for (int i = 0; i < 20; ++i) name += "墓";  // 3 bytes each
    nlohmann::ordered_json line;
    midway = [&](Core::StageRunReport&) {
        Core::GamingManager* gm = Core::GamingManager::Instance();
        auto* hero = dynamic_cast<Character::ZombieCharacter*>(gm->Hero());
        ASSERT_NE(hero, nullptr);
        Entities::Land* land = hero->States()->RecentlyStandLand.Get();
        ASSERT_NE(land, nullptr);
        land->gameObject()->SetName(name);
        char buffer[2048];
        ASSERT_TRUE(
            Core::StageRunReport::TraceLine(*gm, Engine::World::Current()->clock(), buffer, sizeof buffer));
        line = nlohmann::ordered_json::parse(buffer);
    };
    Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("tracer"));
    ASSERT_TRUE(Play(Replays + std::string("MeadowWin.replay")).ended);
    std::string cut = prefix;
    for (int i = 0; i < 12; ++i) cut += "墓";  // whole characters within 48 bytes
    EXPECT_EQ(line["land"], cut);
}

namespace {
std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

// Assist mode slows the whole stage alike: the same run takes 1.25 times the wall time for its game
// time. The replay carries the mode, so this machine's setting changes nothing of either replay.
TEST_F(StageReplay, AssistModeRunsTheStageAtFourFifthsOfItsSpeed) {
    struct Case {
        const char* replay;
        bool machineSetting;
        double wallPerGameSecond;
    };
    const Case cases[] = {
        {"RooftopsWin.replay", true, 1.0},
        {"RooftopsAssist.replay", false, 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        Player::GameSettings::SetAssistMode(c.machineSetting);
        Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("slow"));
        const std::string file = Replays + c.replay;
        Played p = Play(file);
        EXPECT_EQ(p.outcome, ReplayNote(file, "outcome"));
        ASSERT_GT(p.winFrame, 0);
        const double wall = p.winFrame / 60.0;
        // The clock stops in the frame before the win is seen: within two frames of the exact figure.
        EXPECT_NEAR(wall / p.winTime, c.wallPerGameSecond, (2 / 60.0) / p.winTime) << wall << " s";
    }
    // The same plan wins the same way at either pace: coins, injuries and result alike.
    auto withoutTime = [](std::string line) {
        const size_t at = line.find("\"time\":");
        return line.erase(at, line.find(',', at) - at);
    };
    EXPECT_EQ(withoutTime(ReplayNote(Replays + "RooftopsWin.replay", "outcome")),
              withoutTime(ReplayNote(Replays + "RooftopsAssist.replay", "outcome")));
}

// A run played by hand in assist mode and recorded replays exactly on a machine set to full speed.
TEST_F(StageReplay, ARunRecordedInAssistModeReplaysExactly) {
    Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("hand"));
    Player::GameSettings::SetAssistMode(true);
    playLive = true;
    const std::string liveTrace = dir.File("live.jsonl"), replayTrace = dir.File("replay.jsonl");
    Played live = Play(Replays + "RooftopsAssist.replay", liveTrace);
    ASSERT_TRUE(live.ended);
    const std::string recording = dir.File("hand.replay");
    std::string error;
    ASSERT_TRUE(recorded.Save(recording, error)) << error;
    TestSupport::TempDir::WriteTo(recording, "# stage: Stages/Rooftops\n" + ReadAll(recording));

    Player::GameSettings::SetAssistMode(false);
    playLive = false;
    Played again = Play(recording, replayTrace);
    EXPECT_EQ(again.outcome, live.outcome);
    EXPECT_EQ(again.winFrame, live.winFrame);
    const std::string a = ReadAll(liveTrace), b = ReadAll(replayTrace);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the replay's trace differs from the recorded run's";
}

namespace {

std::string GhostOf(const std::string& profile, const std::string& stage) {
    return Player::PlayerManager::GhostFileOf(profile, stage);
}

// A short, valid ghost of Rooftops with the given result.
std::string MadeGhost(Stage::StageStatus status, float time) {
    Core::GhostRun run;
    run.stage = "Stages/Rooftops";
    run.status = status;
    run.time = time;
    run.sprites = {"Hero/Run0"};
    run.samples.resize(3);
    return run.ToText();
}

}  // namespace

// The ghost runs the kept run exactly: after every step its place is the trace's of that run, and the
// world does exactly what it did without it (the same trace, byte for byte, and the same outcome).
TEST_F(StageReplay, TheGhostRunsTheKeptRunStepForStepAndChangesNothing) {
    Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("runner"));
    const std::string first = dir.File("first.jsonl"), second = dir.File("second.jsonl");
    const std::string replay = Replays + "RooftopsWin.replay";
    Played p1 = Play(replay, first);
    ASSERT_TRUE(p1.ended);
    const std::string ghostFile = GhostOf("runner", "Stages/Rooftops");
    ASSERT_TRUE(Engine::Files::IsRegularFile(ghostFile)) << "the win kept no ghost";
    const std::vector<nlohmann::ordered_json> trace = ReadTrace(first);

    struct Seen {
        size_t step;
        float x, y;
    };
    std::vector<Seen> seen;
    bool anyCollider = false;
    eachStep = [&] {
        Core::GhostRunner* runner = Core::GhostRunner::Instance();
        Engine::GameObject* ghost = runner ? runner->Ghost() : nullptr;
        if (!ghost || !ghost->activeSelf() || runner->ShownSteps() == 0) return;
        const Engine::Vec3 at = ghost->transform().Position();
        seen.push_back({runner->ShownSteps() - 1, at.x, at.y});
        anyCollider = anyCollider || ghost->GetComponentInChildren<Engine::Collider2D>() ||
                      ghost->GetComponentInChildren<Engine::Rigidbody2D>();
    };
    Played p2 = Play(replay, second);
    eachStep = {};
    EXPECT_EQ(p2.outcome, p1.outcome);
    EXPECT_TRUE(ReadAll(first) == ReadAll(second)) << "the ghost changed the run";
    EXPECT_FALSE(anyCollider);

    // Every step but the last (seen by the next step's hook) is checked, in order.
    ASSERT_EQ(seen.size() + 1, trace.size());
    auto asTraced = [](float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.5f", static_cast<double>(v));
        return std::stod(buf);
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        ASSERT_EQ(seen[i].step, i);
        const auto& line = trace[i];
        ASSERT_EQ(asTraced(seen[i].x), line["x"].get<double>()) << "step " << i;
        ASSERT_EQ(asTraced(seen[i].y), line["y"].get<double>()) << "step " << i;
    }

    // Turned off, no ghost runs; the run is still kept when it is better.
    Player::GameSettings::SetGhosts(false);
    bool shown = false;
    Play(replay, "", [&](Engine::World&) {
        if (Core::GhostRunner* r = Core::GhostRunner::Instance()) shown = shown || r->Ghost();
    });
    EXPECT_FALSE(shown);
}

// The kept ghost is the best win: by result first, then by time. A lost run keeps nothing.
TEST_F(StageReplay, ABetterRunReplacesTheGhostAWorseOneDoesNot) {
    using S = Stage::StageStatus;
    struct Case {
        const char* what;
        const char* replay;
        std::string before;  // the ghost file before the run; empty for none
        bool replaced;
    };
    const std::string win = Replays + "RooftopsWin.replay";
    const Case cases[] = {
        {"no ghost yet", "RooftopsWin.replay", "", true},
        {"kept: fewer goals, faster", "RooftopsWin.replay", MadeGhost(S::ReachedBothGoals, 5), true},
        {"kept: the same result, slower", "RooftopsWin.replay", MadeGhost(S::ReachedBothGoalsAndNoDamage, 9),
         true},
        {"kept: the same result, faster", "RooftopsWin.replay", MadeGhost(S::ReachedBothGoalsAndNoDamage, 7),
         false},
        {"kept: this very run, as good and as fast", "RooftopsWin.replay", "first", false},
    };
    std::string firstGhost;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("best"));
        const std::string file = GhostOf("best", "Stages/Rooftops");
        Engine::Files::Delete(file);
        const std::string before = c.before == "first" ? firstGhost : c.before;
        if (!before.empty()) TestSupport::TempDir::WriteTo(file, before);
        Played p = Play(Replays + c.replay);
        ASSERT_TRUE(p.ended);
        std::string after;
        ASSERT_TRUE(Engine::Files::ReadAllText(file, after));
        if (firstGhost.empty()) {
            // The same result and time, told apart by a mark in its first step.
            Core::GhostRun marked;
            std::string error;
            ASSERT_TRUE(marked.FromText(after, file, "Stages/Rooftops", error)) << error;
            marked.samples[0].x += 100;
            firstGhost = marked.ToText();
        }
        if (!c.replaced) {
            EXPECT_TRUE(after == before) << "the kept ghost was replaced";
            continue;
        }
        Core::GhostRun kept;
        std::string error;
        ASSERT_TRUE(kept.FromText(after, file, "Stages/Rooftops", error)) << error;
        EXPECT_EQ(kept.status, S::ReachedBothGoalsAndNoDamage);
        EXPECT_NEAR(kept.time, 8.06672f, 1e-4);
        EXPECT_GT(kept.samples.size(), 300u);
    }

    // A fall keeps no ghost, and leaves a kept one alone.
    Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("faller"));
    ASSERT_TRUE(Play(Replays + "MeadowFall.replay").ended);
    EXPECT_FALSE(Engine::Files::Exists(GhostOf("faller", "Stages/Meadow")));
}

// A damaged ghost is passed over with a log line naming it: the stage runs as without one, the save
// and the other stages' ghosts are untouched, and the next win writes a good ghost in its place.
TEST_F(StageReplay, ADamagedGhostIsIgnoredAndNothingElseIsTouched) {
    const std::string damaged[] = {
        "rotrunner ghost 1\nstage Stages/Rooftops\nstatus 7\ntime 3\nsprites 1\nHero/Run0\nsteps 2\n"
        "1 2 0 1 1 0 0 0 1 1 0 0\n",                                                       // cut short
        "rotrunner ghost 1\nstage Stages/Meadow\nstatus 7\ntime 3\nsprites 0\nsteps 0\n",  // another stage's
        "rotrunner ghost 1\nstage Stages/Rooftops\nstatus 9\ntime 3\nsprites 0\nsteps 0\n",
        std::string("\x00\xff garbage", 10),
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        auto keeper = std::make_unique<Player::PlayerSave>("keeper");
        for (int id = 0; id < 87; ++id)  // Rooftops (87) is the next stage
            keeper->SetStageStatus(id, Stage::StageStatus::CompletedOnly);
        Player::PlayerManager::SetCurrentPlayer(std::move(keeper));
        const std::string file = GhostOf("keeper", "Stages/Rooftops");
        const std::string other = GhostOf("keeper", "Stages/Meadow");
        TestSupport::TempDir::WriteTo(file, text);
        TestSupport::TempDir::WriteTo(other, "the Meadow ghost, whatever it holds");
        TestSupport::LogCapture log;
        bool shown = false;
        Played p = Play(Replays + "RooftopsWin.replay", "", [&](Engine::World&) {
            if (Core::GhostRunner* r = Core::GhostRunner::Instance()) shown = shown || r->Ghost();
        });
        EXPECT_EQ(p.outcome, ReplayNote(Replays + "RooftopsWin.replay", "outcome"));
        EXPECT_FALSE(shown);
        EXPECT_NE(log.All().find("ghost ignored: " + file + ":"), std::string::npos) << log.All();
        EXPECT_EQ(SavedProfile("keeper").stageGoalStatusList.size(), 88u);
        std::string kept;
        ASSERT_TRUE(Engine::Files::ReadAllText(other, kept));
        EXPECT_EQ(kept, "the Meadow ghost, whatever it holds");
        ASSERT_TRUE(Engine::Files::ReadAllText(file, kept));
        Core::GhostRun run;
        std::string error;
        EXPECT_TRUE(run.FromText(kept, file, "Stages/Rooftops", error)) << error;
    }
}

// The title starts a new player's first stage from a reference in its scene, not by the stage's name:
// the ghost is the same stage's either way.
TEST_F(StageReplay, AStageChosenByReferenceHasTheSameGhostFile) {
    Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("ref"));
    std::string error;
    auto* byReference = Engine::AssetDatabase::Load<Stage::StageAsset>("Stages/C1Awake", error);
    ASSERT_NE(byReference, nullptr) << error;
    ASSERT_TRUE(byReference->SourceFile().empty()) << "loaded as the title's reference is";
    Core::GamingManager::SetUsingStage(byReference);
    EXPECT_EQ(Core::GhostRunner::GhostFile(), GhostOf("ref", "Stages/C1Awake"));
}
