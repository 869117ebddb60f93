/*
 * Puts pillars on a small stage and checks how they lose hit points, pay out and change shape. A
 * test describes its pillars as Json, start() loads them and begins the run, and find() hands back
 * the live component. Damage then comes from bullets fired while the stage steps, from doHurt() or
 * from a direct trigger call, and the outcome is read from the pillar, the hero's counters and the
 * event bus. Stage id, ghost wall flag and loop count live in mgrGame and not in a pillar, so a
 * test sets them before the action that depends on them.
 */
#include <algorithm>
#include <cmath>

#include "NormalFixture.h"
#include "engine/physics/Collider.h"
#include "framework/data/db.h"
#include "modes/normal/GameObstacleHit.h"
#include "modes/normal/GamePlayer.h"
#include "modes/shared/GameFont.h"
#include "modes/shared/GamePlayerAddCoinData.h"
#include "modes/shared/GamePlayerAddPowerData.h"

namespace {

class Pillars : public NormalFixture {
  protected:
    engine::SceneObject* props = nullptr;

    // The stage id comes before the load because a pillar's starting hit points depend on it. The
    // speed of 0.01 keeps the hero almost in place, so the distances given in a test hold while it
    // runs.
    void start(const char* stageId, const Json& propList) {
        mgrGame::curStageId = stageId;
        loadStage(straightRoad(), 0.01f, propList);
        props = stage->findPath("obstacleTop");
        beginRun();
    }
    // The refs are paths that repeat the name, so each pillar on a stage needs its own. The order
    // of the children matters too: the digit test reaches the number node as child 1.
    static Json pillar(const std::string& name, int hp, float z, int deadAddPower = 3) {
        return Json{
            {"name", name},
            {"layer", "Prop"},
            {"position", {0, 0, z}},
            {"components",
             Json::array(
                 {Json{{"type", "BoxCollider"}, {"size", {1.4, 3, 1.4}}, {"center", {0, 1.5, 0}}},
                  Json{{"type", "GameObstacleHit"},
                       {"turnItem", {{"ref", "obstacleTop/" + name + "/turn"}}},
                       {"topItem", {{"ref", "obstacleTop/" + name + "/turn/top"}}},
                       {"bedItems", Json::array({Json{{"ref", "obstacleTop/" + name + "/turn/bed"}}})},
                       {"numberScript", {{"ref", "obstacleTop/" + name + "/number"}}},
                       {"initHp", hp},
                       {"deadAddPower", deadAddPower}}})},
            {"children",
             Json::array(
                 {Json{{"name", "turn"},
                       {"children", Json::array({Json{{"name", "bed"}}, Json{{"name", "top"}}})}},
                  Json{{"name", "number"},
                       {"components", Json::array({Json{{"type", "GameFont"}, {"bUseText", false}}})}}})}};
    }
    GameObstacleHit* find(const std::string& name) {
        return props->findPath(name)->getComponent<GameObstacleHit>();
    }
};

TEST_F(Pillars, CoinsAreOnePercentRoundedHalfToEvenAndAtLeastOne) {
    // 250 gives 2.5 and rounds down to the even 2, while 150 gives 1.5 and rounds up to 2. 50
    // gives 0.5, which rounds to 0 and is lifted to the minimum of 1; 351 gives 3.51 and so 4.
    struct Case {
        int hp, coins;
    } cases[] = {{100, 1}, {700, 7}, {250, 2}, {150, 2}, {50, 1}, {30, 1}, {351, 4}};
    for (auto& c : cases) EXPECT_EQ(GameObstacleHit::coinsFor(c.hp), c.coins) << c.hp;
}

TEST_F(Pillars, HitPointsIncludeTheStageBonus) {
    int bonus = db::get_stage_db("3")->hitInitAddScore;
    // Taking the bonus off first makes the sum 100 whatever the stage row holds, so the coin and
    // the shown number can be checked against fixed values.
    start("3", Json::array({pillar("p", 100 - bonus, -30)}));
    EXPECT_EQ(find("p")->hp(), 100);
    EXPECT_EQ(find("p")->deadAddCoin, 1);
    EXPECT_EQ(find("p")->numberScript->getComponent<GameFont>()->num(), 100);
}

TEST_F(Pillars, BulletsCountAPillarDownByTheirPowerAndItPaysOnceWhenBroken) {
    // Ten metres ahead; the hero's bullets have power 10 (power level 1).
    start("1", Json::array({pillar("p", 30, -10, 4)}));
    GameObstacleHit* p = find("p");
    std::vector<int> seen;
    // Runs for five seconds at most, so a pillar that is never hit fails the checks below instead
    // of hanging the test.
    for (int i = 0; i < 5 * 60 && p->hp() > 0; ++i) {
        int before = p->hp();
        step();
        if (p->hp() != before) seen.push_back(before - p->hp());
    }
    // Three equal drops of 10 use up the 30 hit points, which also shows that stage 1 adds no
    // bonus here.
    EXPECT_EQ(seen, (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(p->hp(), 0);
    // One percent of 30 is 0.3, so this coin is the minimum payment.
    EXPECT_EQ(hero->numCoin, 1);
    EXPECT_EQ(hero->bulletPower, 10 + 4);
    auto coins = bus.values<GamePlayerAddCoinData>("GAME_STAGE_COIN_CHANGE");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0].allCoin, 1);
    EXPECT_FLOAT_EQ(coins[0].hitPos.z, -10);
    // The object may stay active for a moment after its hit points reach 0; it has to be gone
    // within 0.2 s.
    runFor(0.2);
    EXPECT_FALSE(p->object()->activeSelf());
    // Later bullets pass through: nothing more is paid.
    runFor(2);
    EXPECT_EQ(hero->numCoin, 1);
    EXPECT_FALSE(p->needCheckVisible());
}

TEST_F(Pillars, AnOverkillLeavesZeroAndPaysOnce) {
    start("1", Json::array({pillar("p", 30, -60)}));
    GameObstacleHit* p = find("p");
    p->doHurt(500, p->object()->position(), nullptr);
    // The second blow lands on a pillar already at 0 and must neither push it below zero nor pay
    // again.
    p->doHurt(500, p->object()->position(), nullptr);
    EXPECT_EQ(p->hp(), 0);
    EXPECT_EQ(hero->numCoin, 1);
}

TEST_F(Pillars, AHitPulsesTheTurnNodeAroundItsOwnScale) {
    start("1", Json::array({pillar("p", 1000, -200)}));
    GameObstacleHit* p = find("p");
    engine::SceneObject* turn = props->findPath("p/turn");
    // A base scale of 2 tells a pulse relative to the node's own scale from one that assumes 1:
    // the peak must be near 2.1 and the end exactly 2.
    turn->setLocalScale(glm::vec3(2));
    runFor(0.2);  // past the pulse gate
    p->doHurt(1, p->object()->position(), nullptr);
    float top = 0;
    // Twelve steps are 0.2 s, long enough for the pulse to rise and settle. The peak is sampled
    // once a step, hence the loose tolerance on it.
    for (int i = 0; i < 12; ++i) {
        step();
        top = std::max(top, turn->localScale().x);
    }
    EXPECT_NEAR(top, 2.1f, 0.02f);
    EXPECT_FLOAT_EQ(turn->localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(turn->localScale().z, 2.0f);
}

TEST_F(Pillars, SegmentsSinkAsTheHitPointsFall) {
    start("1", Json::array({pillar("p", 100, -60)}));
    GameObstacleHit* p = find("p");
    // The layout names a single bed, yet the list holds six segments once the pillar is up.
    ASSERT_EQ(p->bedItems.size(), 6u);
    // Half the hit points leave half of the six segments. The first three hide, the others sink to
    // 0, 0.14 and 0.28, and the top rests on them at 3 * 0.14 = 0.42.
    p->setHp(50);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(p->bedItems[i]->activeSelf()) << i;
    for (int i = 3; i < 6; ++i) {
        EXPECT_TRUE(p->bedItems[i]->activeSelf()) << i;
        EXPECT_NEAR(p->bedItems[i]->localPosition().y, (i - 3) * 0.14f, 1e-5) << i;
    }
    EXPECT_NEAR(p->topItem->localPosition().y, 0.42f, 1e-5);
}

TEST_F(Pillars, TheFlyingHeroBreaksWhatItTouchesAndTheSwordDealsTenThousand) {
    start("1", Json::array({pillar("p", 300, -60), pillar("q", 300, -70)}));
    hero->bFlying = true;
    // Calling the trigger by hand makes the contact immediate, without moving the hero sixty
    // metres.
    find("p")->onTriggerEnter(*hero->object()->getComponent<engine::Collider>());
    EXPECT_EQ(find("p")->hp(), 0);
    EXPECT_EQ(hero->numCoin, 3);
    EXPECT_TRUE(gameOvers().empty());
    hero->feijian->setActive(true);
    find("q")->onTriggerEnter(*hero->feijian->getComponent<engine::Collider>());
    EXPECT_EQ(find("q")->hp(), 0);
}

TEST_F(Pillars, OnALoopedGhostWallStageBrokenPillarsPayNothing) {
    start("9", Json::array({pillar("p", 30, -60), pillar("q", 30, -70)}));
    mgrGame::bGhostWallStage = true;
    find("p")->doHurt(100, glm::vec3(0), nullptr);
    EXPECT_EQ(hero->numCoin, 1);
    // The first pillar broke at loop count 0 and paid its coin. From here the stage has looped
    // once, so the second must leave the total at 1.
    mgrGame::ghostWallLoopCount = 1;
    find("q")->doHurt(100, glm::vec3(0), nullptr);
    EXPECT_EQ(hero->numCoin, 1);
}

TEST_F(Pillars, ALoopResetRestoresTheHitPointsOverTheLayoutThePillarHad) {
    // Broken: full hit points again over the empty layout of 0. Damaged: the layout follows the full
    // hit points (segments already gone stay gone). Not waiting: untouched.
    start("1", Json::array({pillar("broken", 30, -60), pillar("damaged", 60, -62), pillar("idle", 60, -64)}));
    GameObstacleHit* broken = find("broken");
    GameObstacleHit* damaged = find("damaged");
    GameObstacleHit* idle = find("idle");
    broken->doHurt(100, glm::vec3(0), nullptr);
    // 60 - 30 leaves half, so three of the six segments go. After the reset the survivors return
    // to their full height places, from 3 * 0.14 up, and the top to 6 * 0.14 = 0.84.
    damaged->doHurt(30, glm::vec3(0), nullptr);
    idle->doHurt(30, glm::vec3(0), nullptr);
    float brokenTop = broken->topItem->localPosition().y;
    broken->bWaitFullHp = true;
    damaged->bWaitFullHp = true;
    // The handlers run inside this call, so the checks follow without a step. Both wait flags must
    // be set before it; a pillar without the flag ignores the message.
    KVEventDispatcher::DispatchEventImm(MSG::MSG_LOOP_STAGE_PROP_RESET);
    EXPECT_EQ(broken->hp(), 30);
    EXPECT_TRUE(broken->needCheckVisible());
    for (auto& seg : broken->bedItems) EXPECT_FALSE(seg->activeSelf());
    EXPECT_FLOAT_EQ(broken->topItem->localPosition().y, brokenTop);
    EXPECT_FALSE(broken->bWaitFullHp);
    EXPECT_EQ(damaged->hp(), 60);
    EXPECT_NEAR(damaged->topItem->localPosition().y, 6 * 0.14f, 1e-5);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(damaged->bedItems[i]->activeSelf()) << i;
    for (int i = 3; i < 6; ++i) EXPECT_NEAR(damaged->bedItems[i]->localPosition().y, i * 0.14f, 1e-5) << i;
    EXPECT_EQ(idle->hp(), 30);
}

TEST_F(Pillars, DigitModeLaysOutTheDigitsLeastSignificantFirst) {
    // Digits sit 0.6 apart and centred on 0, with index 0, the units, at the -x end. Two digits
    // therefore land at -0.3 and 0.3.
    EXPECT_FLOAT_EQ(GameFont::digitX(3, 0), -0.6f);
    EXPECT_FLOAT_EQ(GameFont::digitX(3, 1), 0);
    EXPECT_FLOAT_EQ(GameFont::digitX(3, 2), 0.6f);
    // Ten digit models, each named after its digit.
    Json keys = Json::array();
    for (int d = 0; d < 10; ++d) {
        std::string key = "Assets/test/digit" + std::to_string(d) + ".prefab";
        templates[key] = Json{{"name", "d" + std::to_string(d)}};
        keys.push_back(key);
    }
    Json p = pillar("p", 30, -60);
    p["children"][1]["components"][0]["perfabList"] = keys;
    start("1", Json::array({p}));
    GameFont* f = find("p")->numberScript->getComponent<GameFont>();
    step(2);  // the digit models arrive
    // The shown digits from left (-x) to right, and how many holders show.
    auto shown = [f] {
        // Sorting by x gives the row as it is laid out, whatever the order of the holders.
        // Positions are written as rounded tenths, so -0.6 becomes -6 and the text compares
        // exactly.
        std::vector<std::pair<float, std::string>> out;
        for (auto& l : f->list) {
            engine::SceneObject* root = l.numRoot.get();
            if (!root || !root->activeSelf()) continue;
            std::string digits;
            for (auto& n : l.numNodes)
                if (n.get() && n->activeSelf()) digits += n->name();
            out.emplace_back(root->localPosition().x, digits);
        }
        std::sort(out.begin(), out.end());
        std::string row;
        for (auto& [x, d] : out) row += d + "@" + std::to_string(static_cast<int>(std::lround(x * 10))) + " ";
        return row;
    };
    f->setNum(105);
    ASSERT_GE(f->list.size(), 3u);
    EXPECT_FLOAT_EQ(f->list[0].numRoot->localPosition().x, -0.6f);
    EXPECT_EQ(shown(), "d5@-6 d0@0 d1@6 ");
    f->setNum(27);  // fewer digits: the third holder hides, the rest move in
    EXPECT_EQ(shown(), "d7@-3 d2@3 ");
    // A negative number is stored as 0, and 0 still shows one digit instead of an empty row.
    f->setNum(-3);
    EXPECT_EQ(f->num(), 0);
    EXPECT_TRUE(f->list[0].numRoot->activeSelf());
    EXPECT_FALSE(f->list[1].numRoot->activeSelf());
    EXPECT_EQ(shown(), "d0@0 ");
}

}  // namespace
