// A background strip made endless: when the next set of pieces is laid, where, and under which names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Entities/GroundLayer.h"
#include "Scripts/Features/GroundRecycle.h"
#include "tests/Features/CombatFixture.h"

using namespace Engine;
using namespace CombatTest;

namespace {

class GroundRecycleTest : public CombatFixture {
protected:
    // A layer at x 0 with moveScale.x 0.5 and pieces at these x; no camera, so the layer stays put.
    Features::GroundRecycle* MakeStrip(std::vector<float> pieces, float length, bool reverse = false) {
        GameObject* strip = world.CreateObject("Hills");
        strip->AddComponent<Entities::GroundLayer>()->moveScale = {0.5f, 1};
        for (size_t i = 0; i < pieces.size(); ++i) {
            GameObject* piece = world.CreateObject("Hill" + std::to_string(i), &strip->transform());
            piece->transform().SetPosition({pieces[i], 1, 3});
        }
        auto* recycle = strip->AddComponent<Features::GroundRecycle>();
        recycle->length = length;
        recycle->reverse = reverse;
        return recycle;
    }
    // Names and x of the strip's pieces, in child order.
    static std::vector<std::pair<std::string, float>> Pieces(const Features::GroundRecycle* r) {
        std::vector<std::pair<std::string, float>> out;
        const Transform& t = r->transform();
        for (size_t i = 0; i < t.ChildCount(); ++i)
            if (!t.GetChild(i)->gameObject()->IsDestroying())
                out.emplace_back(t.GetChild(i)->gameObject()->Name(), t.GetChild(i)->Position().x);
        return out;
    }
};

using PieceList = std::vector<std::pair<std::string, float>>;

}  // namespace

// length 30, moveScale.x 0.5: a set is laid when the hero passes (right end - 40) / 0.5.
TEST_F(GroundRecycleTest, NextSetIsLaidWhenTheHeroPassesTheThreshold) {
    Character::ZombieCharacter* hero = MakeHero({0, 0});
    Features::GroundRecycle* r = MakeStrip({0, 16}, 30);
    struct Case {
        float heroX;
        size_t pieces;
        float right;
    };
    // (30 - 40) / 0.5 = -20 is behind the start: the first copy comes at once; then (60 - 40) / 0.5 = 40.
    for (Case c : {Case{0, 4, 60}, Case{0, 4, 60}, Case{39.9f, 4, 60}, Case{40.1f, 6, 90}, Case{40.1f, 6, 90},
                   Case{99.9f, 6, 90}, Case{100.1f, 8, 120}}) {
        MoveTo(hero, {c.heroX, 0});
        Frames(1);
        EXPECT_EQ(Pieces(r).size(), c.pieces) << c.heroX;
        EXPECT_EQ(r->Right(), c.right) << c.heroX;
    }
    EXPECT_EQ(Pieces(r), (PieceList{{"Hill0", 0},
                                    {"Hill1", 16},
                                    {"Hill0+", 30},
                                    {"Hill1+", 46},
                                    {"Hill0++", 60},
                                    {"Hill1++", 76},
                                    {"Hill0+++", 90},
                                    {"Hill1+++", 106}}));
    EXPECT_EQ(r->transform().GetChild(7)->Position().y, 1);
    EXPECT_EQ(r->transform().GetChild(7)->Position().z, 3);
}

TEST_F(GroundRecycleTest, AtMostOneSetPerFrame) {
    MakeHero({500, 0});
    Features::GroundRecycle* r = MakeStrip({0}, 30);
    Frames(3);
    EXPECT_EQ(Pieces(r).size(), 4u);
    EXPECT_EQ(r->Right(), 120);
}

TEST_F(GroundRecycleTest, ReversedStripGrowsToTheLeft) {
    Character::ZombieCharacter* hero = MakeHero({100, 0});
    Features::GroundRecycle* r = MakeStrip({0, 16}, 30, true);
    Frames(2);
    EXPECT_EQ(Pieces(r).size(), 2u) << "the hero is right of (0 + 40) / 0.5 = 80";
    MoveTo(hero, {79.9f, 0});
    Frames(1);
    EXPECT_EQ(r->Left(), -30);
    MoveTo(hero, {20.1f, 0});  // (-30 + 40) / 0.5 = 20
    Frames(1);
    EXPECT_EQ(r->Left(), -30);
    MoveTo(hero, {19.9f, 0});
    Frames(1);
    EXPECT_EQ(Pieces(r), (PieceList{{"Hill0", 0},
                                    {"Hill1", 16},
                                    {"Hill0+", -30},
                                    {"Hill1+", -14},
                                    {"Hill0++", -60},
                                    {"Hill1++", -44}}));
}

TEST_F(GroundRecycleTest, AnEmptyEntryIsSkippedAndTheRestKeepTheirOrder) {
    Character::ZombieCharacter* hero = MakeHero({-100, 0});
    Features::GroundRecycle* r = MakeStrip({0, 10, 20}, 30);
    Frames(1);  // the set is taken on the first frame; the hero is far behind
    world.Destroy(r->transform().GetChild(1)->gameObject());
    Frames(1);
    MoveTo(hero, {0, 0});
    Frames(1);
    EXPECT_EQ(Pieces(r), (PieceList{{"Hill0", 0}, {"Hill2", 20}, {"Hill0+", 30}, {"Hill2+", 50}}));
}
