/*
 * Exercises the road's special props: captives, word doors and the looping ghost wall road, magic
 * hats, waiters and stoves. Most tests describe a prop in Json, load it with start(), then call
 * doHurt() or onTriggerEnter() on its component, and step the stage only where an effect needs
 * time. Results are read from the hero's counters, the recorded events and sounds, and whether
 * objects are still active. The ghost wall test builds its own stage, since it needs another
 * carrier with its road pieces wired in. Pure rules, such as captive states and reward rows, are
 * checked without loading a stage.
 */
#include "NormalFixture.h"
#include "engine/physics/Collider.h"
#include "framework/data/db.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/GamePlayerParentForGhostWall.h"
#include "modes/normal/GamePropMagicHat.h"
#include "modes/normal/GamePropMagicHatGroup.h"
#include "modes/normal/GamePropWaiter.h"
#include "modes/normal/GamePropWheel.h"
#include "modes/normal/GamePropWomen.h"
#include "modes/shared/HelpNpcSuccessParam.h"
#include "modes/shared/GameBullet.h"

namespace {

class Props : public NormalFixture {
  protected:
    engine::SceneObject* props = nullptr;

    // A near-zero speed keeps the hero away from the props, so what reaches them is what the test
    // sends by hand.
    void start(const Json& propList, const char* carrier = "GamePlayerParent") {
        loadStage(straightRoad(), 0.01f, propList, carrier);
        props = stage->findPath("obstacleTop");
        beginRun();
    }
    engine::Collider& heroCollider() { return *hero->object()->getComponent<engine::Collider>(); }
};

TEST_F(Props, CaptiveStatesFollowTheirStrictThresholds) {
    // States 0 and 1 need strictly more than 70 and 50 percent, so 70 already gives 1. State 2 is
    // exactly half, 3 runs from below half to just over 10, 4 covers the rest above zero, and 5
    // means freed.
    struct Case {
        int hp, state;
    } cases[] = {{100, 0}, {71, 0}, {70, 1}, {65, 1}, {51, 1}, {50, 2},
                 {49, 3},  {11, 3}, {10, 4}, {1, 4},  {0, 5}};
    for (auto& c : cases) EXPECT_EQ(GamePropWomen::stateFor(c.hp, 100), c.state) << c.hp;
}

TEST_F(Props, AFreedCaptiveSwitchesOffHerEffectsAndTellsTheHeroOnce) {
    // The five children under fx pair with states 0 to 4, so state 5 leaves none of them active.
    Json women = {
        {"name", "w"},
        {"position", {0, 0, -60}},
        {"components", Json::array({Json{{"type", "GamePropWomen"},
                                         {"helpNpcId", 2},
                                         {"effectRoot", {{"ref", "obstacleTop/w/fx"}}},
                                         {"initHp", 100}}})},
        {"children", Json::array({Json{{"name", "fx"},
                                       {"children", Json::array({Json{{"name", "s0"}}, Json{{"name", "s1"}},
                                                                 Json{{"name", "s2"}}, Json{{"name", "s3"}},
                                                                 Json{{"name", "s4"}}})}}})}};
    start(Json::array({women}));
    auto* w = props->findPath("w")->getComponent<GamePropWomen>();
    // 100 - 30 lands exactly on 70, the boundary that belongs to state 1.
    w->doHurt(30, glm::vec3(0), nullptr);
    EXPECT_EQ(w->curState(), 1);
    // A hit of zero must not move the state on.
    w->doHurt(0, glm::vec3(0), nullptr);
    EXPECT_EQ(w->curState(), 1);
    w->doHurt(500, glm::vec3(0), nullptr);
    EXPECT_EQ(w->curState(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(props->findPath("w/fx")->child(i)->activeSelf()) << i;
    // The message may come a little after the last hit. An exact count of one also catches a
    // captive that reports twice.
    runFor(0.5);
    ASSERT_EQ(bus.count("MSG_HELP_NPC_SUCCESSED"), 1);
    // Captive "2" pays its coins to the hero.
    EXPECT_EQ(hero->numCoin, 100);
    runFor(1);
    EXPECT_FALSE(w->object()->activeSelf());
}

TEST_F(Props, WordDoorsUnlockTheLoopOnlyInOrder) {
    // A word out of order empties the list and is not kept as a new start: 1, 2, 1 leaves nothing,
    // although 1 would be a valid first word. The door unlocks only when the fourth word completes
    // the run.
    struct Case {
        std::vector<int> words;
        bool unlocked;
        size_t kept;
    } cases[] = {{{1, 2, 3, 4}, true, 4}, {{1, 2, 4}, false, 0}, {{1, 2}, false, 2},
                 {{2}, false, 0},         {{1, 2, 1}, false, 0}, {{1, 2, 3, 3}, false, 0}};
    for (auto& c : cases) {
        // The word list and the unlocked flag outlive a case, so each one starts from a reset.
        mgrGame::resetForTests();
        for (int w : c.words) mgrGame::addGhostWallHitWord(w);
        EXPECT_EQ(mgrGame::isGhostWallUnlocked, c.unlocked);
        EXPECT_EQ(mgrGame::ghostWallHitWordList.size(), c.kept);
    }
}

TEST_F(Props, TheGhostWallLoopTipsAtTheThirdAndFromTheFifthLoopAndOnceWhenSolved) {
    Json roads = {
        {"name", "roads"},
        {"children",
         Json::array({Json{{"name", "a"}, {"children", Json::array({Json{{"name", "propParent"}}})}},
                      Json{{"name", "b"},
                           {"position", {0, 0, -74.9}},
                           {"children", Json::array({Json{{"name", "propParent"}}})}},
                      Json{{"name", "normal"}, {"position", {0, 0, -2000}}}})}};
    Json j = stageJson({node(0, 0), node(0, -3000), node(0, -3100)}, 100, Json::array({roads}),
                       "GamePlayerParentForGhostWall");
    // The refs go into the carrier's component, which is reached by position, so this line depends
    // on the order in which stageJson() lists its children.
    auto& comp = j["children"][3]["components"][0];
    comp["runningRoad"] = {{"ref", "obstacleTop/roads/a"}};
    comp["runForwardRoad"] = {{"ref", "obstacleTop/roads/b"}};
    comp["normalRoad"] = {{"ref", "obstacleTop/roads/normal"}};
    stage = load(j);
    step(2);
    // This test does not go through start(), so it sets the run going by hand.
    mgrGame::bStart = true;
    // 80 units a second: a loop every 74.9 units.
    for (int i = 0; i < 60 * 6 && mgrGame::ghostWallLoopCount < 6; ++i) step();
    step(2);
    auto tips = bus.values<std::string>("MSG_LOOP_STAGE_TIP");
    // Six loops give three tips: one at loop 3, then one each at loops 5 and 6. Loop 4 stays
    // silent.
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_EQ(tips[0], GamePlayerParentForGhostWall::kTipLooping);
    EXPECT_EQ(tips[1], GamePlayerParentForGhostWall::kTipWords);
    EXPECT_EQ(tips[2], GamePlayerParentForGhostWall::kTipWords);
    mgrGame::isGhostWallUnlocked = true;
    int loops = mgrGame::ghostWallLoopCount;
    // At 80 units a second this covers 160 units, enough for two more loops of 74.9. The unchanged
    // count below thus shows that the looping has ended, and the single new tip that it is
    // announced once.
    runFor(2);
    tips = bus.values<std::string>("MSG_LOOP_STAGE_TIP");
    ASSERT_EQ(tips.size(), 4u);
    EXPECT_EQ(tips[3], GamePlayerParentForGhostWall::kTipSolved);
    EXPECT_EQ(mgrGame::ghostWallLoopCount, loops);
}

TEST_F(Props, OfTwoHatsShotEmptyInOneFrameOnlyTheFirstOpensAndPays) {
    // Hat and group refer to each other by path, so the name built here must match the entries in
    // the group's listHat.
    auto hat = [](int i) {
        std::string n = "hat" + std::to_string(i);
        return Json{{"name", n},
                    {"components", Json::array({Json{{"type", "GamePropMagicHat"},
                                                     {"hatGroup", {{"ref", "obstacleTop/g"}}},
                                                     {"nodeHat", {{"ref", "obstacleTop/g/" + n}}}}})}};
    };
    // Coins pair with hats by index: hat0 is worth 10 and hat1 30. The starting hit points are
    // given once on the group and reach the hats from there.
    Json group = {
        {"name", "g"},
        {"position", {0, 0, -60}},
        {"components", Json::array({Json{{"type", "GamePropMagicHatGroup"},
                                         {"listHat", Json::array({Json{{"ref", "obstacleTop/g/hat0"}},
                                                                  Json{{"ref", "obstacleTop/g/hat1"}}})},
                                         {"listAddCoin", {10, 30}},
                                         {"initHp", 20}}})},
        {"children", Json::array({hat(0), hat(1)})}};
    start(Json::array({group}));
    auto* g = props->findPath("g")->getComponent<GamePropMagicHatGroup>();
    auto* h0 = props->findPath("g/hat0")->getComponent<GamePropMagicHat>();
    auto* h1 = props->findPath("g/hat1")->getComponent<GamePropMagicHat>();
    EXPECT_EQ(h0->hp, 20);
    EXPECT_TRUE(g->canHit());
    // No step lies between the two hits, so both fall in the same frame. The first opens the
    // group, and the second must add nothing: 30 coins, not 40.
    h1->doHurt(25, glm::vec3(0), nullptr);
    h0->doHurt(25, glm::vec3(0), nullptr);
    EXPECT_TRUE(g->bOpened);
    EXPECT_FALSE(g->canHit());
    EXPECT_EQ(hero->numCoin, 30);
    EXPECT_FALSE(h0->object()->activeSelf());
}

struct WaiterCase {
    const char* name;
    bool shotDown;
    int contacts;
    int gameOvers;
};
// GoogleTest calls this to print the parameter; without it a failure would show the struct as raw
// bytes.
void PrintTo(const WaiterCase& w, std::ostream* os) { *os << w.name; }

class Waiters : public Props, public ::testing::WithParamInterface<WaiterCase> {};

// A waiter shot down spares the hero; a live one knocks it back once, however often it is touched.
TEST_P(Waiters, AWaiterShotDownSparesTheHeroAndALiveOneKnocksItBackOnce) {
    const WaiterCase& c = GetParam();
    Json waiter = {{"name", "w"},
                   {"components", Json::array({Json{{"type", "GamePropWaiter"}, {"initHp", 30}}})}};
    start(Json::array({waiter}));
    auto* w = props->findPath("w")->getComponent<GamePropWaiter>();
    // The damage equals the waiter's 30 hit points, so this one blow brings it down before any
    // contact.
    if (c.shotDown) w->doHurt(30, glm::vec3(0), nullptr);
    for (int i = 0; i < c.contacts; ++i) w->onTriggerEnter(heroCollider());
    // Leaves time for a game over that follows the contact with a delay, and for a wrong second
    // one to show up.
    runFor(1.5);
    ASSERT_EQ(bus.count("GAME_OVER"), c.gameOvers);
    if (c.gameOvers > 0) {
        EXPECT_TRUE(gameOvers()[0].bCollision);
    }
}

INSTANTIATE_TEST_SUITE_P(Contact, Waiters,
                         ::testing::Values(WaiterCase{"ShotDown", true, 1, 0}, WaiterCase{"Alive", false, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Props, TheStoveRewardsEveryFifthHitAtMostEvery08SecondsAndExplodesAtItsLimit) {
    Json stove = {{"name", "s"},
                  {"components",
                   Json::array({Json{{"type", "GamePropWheel"}, {"initHitNum", 5}, {"explodeHitNum", 12}}})}};
    start(Json::array({stove}));
    auto* s = props->findPath("s")->getComponent<GamePropWheel>();
    // A reward may raise any of these three values, so their sum shows one was granted without
    // knowing which row was drawn.
    auto rewards = [&] { return hero->bulletRateLevel + hero->bulletRangeLevel + hero->bulletNum; };
    int base = rewards();
    // One hit every 0.1 s: the fifth hit at 0.5 s is the first reward (more than 0.8 s since -1).
    std::vector<int> rewardHits;
    for (int hit = 1; hit <= 11; ++hit) {
        step(6);
        int before = rewards();
        s->doHurt(1, glm::vec3(0), nullptr);
        if (rewards() != before) rewardHits.push_back(hit);
    }
    // Hit 10 has 5 since the last reward but only 0.5 s: the next comes at 0.8 s on (hit 13).
    EXPECT_EQ(rewardHits, (std::vector<int>{5}));
    EXPECT_GT(rewards(), base);
    EXPECT_TRUE(s->object()->activeSelf());
    int before = rewards();
    // The twelfth hit comes at 1.2 s, only 0.7 s after the reward at 0.5 s. The rise checked below
    // is therefore the explosion's own reward, which does not wait for the 0.8 s interval.
    step(6);
    s->doHurt(1, glm::vec3(0), nullptr);  // the twelfth
    EXPECT_FALSE(s->object()->activeSelf());
    EXPECT_GT(rewards(), before);
}

TEST_F(Props, ASpecialStoveGrantsTheStoveDefenceOfItsSpecialRow) {
    struct Case {
        int specill, expected;
    } cases[] = {{7, 7}, {3, 0}, {99, 0}};  // the special row; a drawn row; no row
    for (const auto& c : cases) {
        // rewardId() works on a bare component here, with no scene object and only the one field
        // set.
        GamePropWheel w;
        w.specillRewardId = c.specill;
        EXPECT_EQ(w.rewardId(), c.expected) << c.specill;
    }
    Json stove = {
        {"name", "s"},
        {"components",
         Json::array({Json{{"type", "GamePropWheel"}, {"initHitNum", 2}, {"specillRewardId", 7}}})}};
    start(Json::array({stove}));
    auto* s = props->findPath("s")->getComponent<GamePropWheel>();
    int rate = hero->bulletRateLevel;
    s->doHurt(1, glm::vec3(0), nullptr);
    // The second hit reaches initHitNum and brings the reward. It must be the defence alone, so
    // the bullet rate stays as it was.
    s->doHurt(1, glm::vec3(0), nullptr);
    EXPECT_TRUE(hero->bStoveDefenceOnce);
    EXPECT_EQ(hero->bulletRateLevel, rate);
    EXPECT_EQ(sounds.back(), db::get_stove_item_db(7)->rewardSoundId);
}

TEST_F(Props, TheStoveDrawsOnlyRowsThatAreNotSpecial) {
    // The draw is random, so the range is sampled 200 times; this checks the bounds, not that each
    // row turns up.
    for (int i = 0; i < 200; ++i) {
        int id = GamePropWheel::drawRewardId();
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 6);
    }
}

}  // namespace
