// The arena hero's looks: the model by level and way, the demon form, the ring, the level-up effects,
// the pendant and the animations, on rows 0-3 with models, rings and effects of their own.
#include <gtest/gtest.h>

#include "challenge/ArenaFixture.h"
#include "engine/anim/Animator.h"
#include "modes/challenge/GameGuaJianChallenge.h"
#include "modes/shared/HeroWords.h"

using engine::SceneObject;

namespace {

// "idle" must stay first in the list: the start test reads the state before the run has begun and
// expects the animator to report its first state.
Json model(const std::string& name) {
    return {{"name", name}, {"components", {{{"type", "Animator"}, {"states", {"idle", "move", "atk"}}}}}};
}

struct ArenaLooks : ArenaFixture {
    void SetUp() override {
        ArenaFixture::SetUp();
        Json t = arena_fixture::tables();
        Json rows = Json::object();
        // Points needed for levels 0 to 3. The tests name a level by its total, so reach(2) gives
        // level 1, reach(5) level 2 and reach(10) level 3; changing a number here means changing
        // those calls too.
        int points[] = {0, 2, 5, 10};
        for (int n = 0; n <= 3; ++n) {
            std::string id = std::to_string(n);
            // The scale grows by 0.1 a row, 1.2 at row 0 and 1.3 at row 1, so the scale read from
            // a model tells which row was applied. The plain ring is named by row, while the two
            // way rings are shared by the four rows. The pendant background is filled in from row
            // 2 on.
            rows[id] = {{"id", id},
                        {"point", points[n]},
                        {"baseAtkRatio", 1.5},
                        {"challengePrefab", "hero" + id},
                        {"wrongWayPrefab", "mo" + id},
                        {"wrongPrefabScale", 1.2 + 0.1 * n},
                        {"bWrongPrefabFilpY", true},
                        {"roundEffPrefab", "ring" + id},
                        {"wrongRoundEffPrefab", "ringMo"},
                        {"rightRoundEffPrefab", "ringDao"},
                        {"upgradeEffPrefab", "up"},
                        {"wrongWayUpgradeEffPrefab", "upMo"},
                        {"rightWayGuaJianBgEff", n >= 2 ? "pendantBg" : ""}};
            templates["hero" + id] = model("hero" + id);
            templates["mo" + id] = model("mo" + id);
            templates["ring" + id] = Json{{"name", "ring" + id}};
        }
        // This replaces the whole level table, so just the four rows above exist and a level such
        // as 9 finds none.
        t["challenge_mao_shan_role_level_up_atk_level_db"] = rows;
        loadTables(t);
        for (const char* n : {"ringMo", "ringDao", "up", "upMo", "pendantBg"}) templates[n] = Json{{"name", n}};
        templates[HeroWords::fx("fx_shengji_01")] = Json{{"name", "shengji"}};
        // The light starts inactive and the background root empty, so an active light or a child
        // under bg shows that a level change updated the pendant.
        templates[GameGuaJianChallenge::kPrefab] =
            Json{{"name", "guajian"},
                 {"components",
                  {{{"type", "GameGuaJianChallenge"}, {"lightEffList", {arena_fixture::oref("light")}},
                    {"bgEffRoot", arena_fixture::oref("bg")}}}},
                 {"children", {{{"name", "light"}, {"active", false}}, {{"name", "bg"}}}}};
    }
    Json stageJson() override {
        Json s = arena_fixture::stageJson();
        for (auto& c : s["children"])
            if (c["name"] == "playerParent")
                for (auto& p : c["children"])
                    if (p["name"] == "player") {
                        p["children"] = {{{"name", "guaJianRoot"}, {"active", false}}};
                        // Index 1 relies on the order of the player's components in the base
                        // stage. The reference is a path, so it has to match the name of the child
                        // added above.
                        p["components"][1]["guaJianRoot"] = arena_fixture::oref("playerParent/player/guaJianRoot");
                    }
        return s;
    }
    SceneObject* roleModel() const { return hero->roleObject.get(); }
    std::string modelName() const { return roleModel() ? roleModel()->name() : "<none>"; }
    std::string ringName() const { return hero->roundEff ? hero->roundEff->name() : "<none>"; }
    // Counts direct children by name, which tells a replaced object from one left beside its
    // successor; finding a single child would not reveal two.
    int children(const std::string& name) const {
        int n = 0;
        SceneObject* h = hero->object();
        for (int i = 0; i < h->childCount(); ++i) n += h->child(i)->name() == name;
        return n;
    }
    // Points to reach a level row; the manager queues the level change.
    void reach(int points) {
        // addRoleLevelPoint takes a difference while the argument here is a total: reach(5) after
        // reach(2) adds 3.
        M::addRoleLevelPoint(points - M::roleLevelPoint);
        step(2);
    }
    std::string state() const {
        auto* a = roleModel() ? roleModel()->getComponentInChildren<engine::Animator>(true) : nullptr;
        return a ? a->currentState() : "<none>";
    }
};

TEST_F(ArenaLooks, TheStartShowsRowZerosModelAndRingAndTheLevelChangeSwapsBoth) {
    placeStage(false);
    step();
    EXPECT_EQ(modelName(), "hero0");
    EXPECT_EQ(ringName(), "ring0");
    EXPECT_EQ(state(), "idle");  // before the start the model keeps its first state
    start();
    EXPECT_EQ(state(), "move");
    reach(2);
    EXPECT_EQ(M::roleLevel, 1);
    EXPECT_EQ(modelName(), "hero1");
    EXPECT_EQ(ringName(), "ring1");
    // Zero children under the old names means the swap took the old ring and model off the hero
    // instead of hiding them.
    EXPECT_EQ(children("ring0"), 0);
    EXPECT_EQ(children("hero0"), 0);
    EXPECT_EQ(hero->roleLevel, 1);
    EXPECT_EQ(hero->upgradeEff ? hero->upgradeEff->name() : "", "up");
    EXPECT_EQ(children("shengji"), 1);
    EXPECT_NEAR(hero->upgradeEff->position().y - hero->object()->position().y, 3.2f, 1e-4);
    EXPECT_NEAR(hero->roundEff->position().y - hero->object()->position().y, 1.1f, 1e-4);
}

TEST_F(ArenaLooks, TheDemonWayBeforeALevelChangeUsesRowZeroAndTheNextChangeKeepsTheScaleWithoutTheTurn) {
    placeStage();
    // The flag is set before the event, which is dispatched at once, so its handlers already see
    // the way as chosen.
    M::bWrongWay = true;
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE);
    step();
    EXPECT_EQ(modelName(), "mo0");
    EXPECT_NEAR(roleModel()->localScale().x, 1.2f, 1e-4);
    // A half turn may read as 180 or -180, so the sign is dropped.
    EXPECT_NEAR(std::abs(roleModel()->localEulerAngles().y), 180.0f, 1e-3);
    EXPECT_EQ(state(), "move");
    reach(2);
    EXPECT_EQ(modelName(), "mo1");
    EXPECT_NEAR(roleModel()->localScale().z, 1.3f, 1e-4);
    // Row 1 has its flip flag set just as row 0 does, yet a model that arrives through a level
    // change gets no turn.
    EXPECT_NEAR(roleModel()->localEulerAngles().y, 0.0f, 1e-3);
    EXPECT_EQ(ringName(), "ringMo");
    EXPECT_EQ(hero->upgradeEff->name(), "upMo");
}

TEST_F(ArenaLooks, TheRightWayRingComesWithTheNextLevelAndThePendantLightsFromLevelTwo) {
    placeStage();
    step();
    M::bRightWay = true;
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE);
    step(2);
    EXPECT_EQ(ringName(), "ring0");
    SceneObject* root = hero->guaJianRoot.get();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->activeSelf());

    reach(2);  // level 1
    EXPECT_EQ(ringName(), "ringDao");
    EXPECT_TRUE(root->activeSelf());
    ASSERT_EQ(root->childCount(), 1);
    SceneObject* pendant = root->child(0);
    EXPECT_FALSE(pendant->findChild("light")->activeSelf());
    EXPECT_EQ(pendant->findChild("bg")->childCount(), 0);

    reach(5);  // level 2: lights and the row's background effect, on the same pendant
    ASSERT_EQ(root->childCount(), 1);
    // The pointer kept from level 1 must still match: a level change updates the pendant in place
    // and does not build another.
    EXPECT_EQ(root->child(0), pendant);
    EXPECT_TRUE(pendant->findChild("light")->activeSelf());
    EXPECT_EQ(pendant->findChild("bg")->childCount(), 1);
    reach(10);  // level 3: the old background goes, the new one comes
    // Rows 2 and 3 name the same background, so a name could not show the swap; the count does, as
    // a leftover would make it 2.
    EXPECT_EQ(pendant->findChild("bg")->childCount(), 1);
}

TEST_F(ArenaLooks, EachLevelUpEffectGoesAfterItsOwnTimeEvenWhenTheNextCameWithinIt) {
    placeStage();
    step();
    reach(2);
    runFor(0.5);
    reach(5);
    EXPECT_EQ(children("up"), 2);
    SceneObject* second = hero->upgradeEff.get();
    runFor(1.1);  // the first's 1.5 s are over
    EXPECT_EQ(children("up"), 1);
    // The second effect is only about 1.1 s old here. The end of the first must leave the hero's
    // reference to the newer one alone.
    EXPECT_EQ(hero->upgradeEff.get(), second);
    runFor(0.6);
    EXPECT_EQ(children("up"), 0);
    EXPECT_EQ(children("shengji"), 0);
}

TEST_F(ArenaLooks, ALevelWithoutARowLeavesModelRingAndDemonFormAsTheyAre) {
    placeStage();
    step();
    reach(2);
    SceneObject* ring = hero->roundEff.get();
    M::roleLevel = 9;  // beyond the table
    KVEventDispatcher::DispatchEventImm(MSG::MSG_ROLE_LEVEL_CHANGED_CHALLENGE);
    step(2);
    // Comparing pointers shows that the ring was not even rebuilt, which a check of its name would
    // miss.
    EXPECT_EQ(hero->roundEff.get(), ring);
    EXPECT_EQ(modelName(), "hero1");
    // Level 9 is still set, so the demon form finds no row either and the hero keeps its ordinary
    // model.
    M::bWrongWay = true;
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE);
    step(2);
    EXPECT_EQ(modelName(), "hero1");
}

TEST_F(ArenaLooks, AModelSwappedAfterTheStartMovesEvenWhilePaused) {
    placeStage();
    step();
    M::bPause = true;
    reach(2);
    EXPECT_EQ(modelName(), "hero1");
    EXPECT_EQ(state(), "move");
    // The end of the run puts the model back to idle even though the pause flag is still set.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{true, false, 0, false});
    EXPECT_EQ(state(), "idle");
}

}  // namespace
