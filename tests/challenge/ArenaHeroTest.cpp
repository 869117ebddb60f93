// The arena hero's numbers, revive, unequip, walls and weapons 2 to 6 on the small arena stage
// with a hero rig: mirrors, ghosts, thunder, swords, orbs.
#include <algorithm>

#include "challenge/ArenaFixture.h"
#include "engine/tween/Tweens.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/ChallengeHurtBoxes.h"
#include "modes/challenge/GameFollowerChallenge.h"
#include "modes/shared/GamePlayerAddRoleLevelPointData.h"
#include "modes/shared/HeroWalls.h"

namespace {

using engine::SceneObject;

// Numbers start at 1: kids("bulletJian", 7, "Challenge") gives bulletJian1Challenge to
// bulletJian7Challenge. All are inactive, so a test can tell which ones the hero switched on.
Json kids(const std::string& prefix, int n, const std::string& suffix = "") {
    Json k = Json::array();
    for (int i = 1; i <= n; ++i) k.push_back({{"name", prefix + std::to_string(i) + suffix}, {"active", false}});
    return k;
}

// Extends the arena with weapons 2 to 6, the equipment pieces that go with them, and a hero that
// has parts for them. The tests raise weapons with level(), send contact messages in place of
// physics, and look up the results with part() and nodes().
struct ArenaHero : ArenaFixture {
    void SetUp() override {
        ArenaFixture::SetUp();
        // The base SetUp has already loaded these tables; this is a fresh copy that is loaded
        // again with the extra rows.
        Json t = arena_fixture::tables();
        // Weapons 2..6, levels 0..3: number = level + 1 (thunder 2 at level 1), last at 3.
        for (int w = 2; w <= 6; ++w) {
            Json rows = Json::array();
            std::string ws = std::to_string(w);
            // Weapon 3 uses "ghost", weapon 6 "orb", and 2, 4 and 5 use "node/w" plus the number.
            // Each name has an entry in templates further down.
            std::string prefab = w == 3 ? "ghost" : w == 6 ? "orb" : "node/w" + ws;
            for (int l = 0; l <= 3; ++l)
                rows.push_back({{"id", ws}, {"level", l}, {"prefab", prefab}, {"leiBaoPrefab", "node/leibao"},
                                {"power", 3.0}, {"rate", 1.0}, {"range", 1.0 / 3.0}, {"number", l + 1},
                                {"bulletNum", 1}, {"bLast", l == 3}});
            t["challenge_bullet_level_db"][ws] = rows;
        }
        // The ratio of 2.0 is found when the count of item 12 is 1. Other counts have no row and
        // fall back to a ratio of 1, which the bullet power test relies on.
        t["challenge_bullet_power_level_db"] = {{"1", {{"id", "1"}, {"basePowerRatio", 2.0}}}};
        using challenge_fixture::equipRow;
        Json& eq = t["challenge_equip_db"];
        // The bonuses in these rows are what ArenaUnequip expects to lose: 3002 carries one shoot
        // rate level and 3006 two, so the rate drops by 1 and by 2.
        eq["3002"] = equipRow(3002, 1, 2, 2, {{"bOwnTianLei", true}, {"addShootRateLevel", 1}, {"bLeiBao", true}});
        eq["3003"] = equipRow(3003, 1, 3, 2, {{"bOwnFollwer", true}});
        eq["3004"] = equipRow(3004, 1, 4, 2, {{"bOwnBaGuaJing", true}, {"baGuaJingPopShootNum", 1}});
        eq["3006"] = equipRow(3006, 1, 6, 1, {{"addShootRateLevel", 2}});
        eq["3007"] = equipRow(3007, 1, 7, 2, {{"bOwnFeiJian", true}, {"addFeijianNum", 1}, {"bExtraFeijian", true}});
        eq["3008"] = equipRow(3008, 1, 8, 2, {{"bOwnYouMingZhu", true}, {"addYouMingZhuNum", 1}, {"bDoubleYouMingZhu", true}});
        loadTables(t);
        // The object's name equals its template key, which is how nodes() finds the spawned
        // copies. Json::array is spelled out so that a single component stays a list and is not
        // read as an object.
        for (const char* n : {"node/w2", "node/w4", "node/w5", "node/leibao"})
            templates[n] = {{"name", n}, {"components", Json::array({Json{{"type", "GamePropNodeChallenge"}}})}};
        templates["orb"] = {{"name", "orb"}, {"components", Json::array({Json{{"type", "GameBulletChallenge"}}})}};
        templates["sword"] = {{"name", "sword"},
                              {"layer", "Bullet"},
                              {"components", Json::array({Json{{"type", "GameBulletChallenge"}, {"speed", 10.0}}})},
                              {"children", Json::array({Json{{"name", "blueEff"}}, Json{{"name", "redEff"}}})}};
        // Starts with guiWawa shown and guiXinniang hidden; the ghost test expects the reverse at
        // the last level.
        templates["ghost"] = {{"name", "ghost"},
                              {"components", Json::array({Json{{"type", "GameFollowerChallenge"},
                                                               {"guiWawa", {{"ref", "guiWawa"}}},
                                                               {"guiXinniang", {{"ref", "guiXinniang"}}}}})},
                              {"children", Json::array({Json{{"name", "guiWawa"}},
                                                        Json{{"name", "guiXinniang"}, {"active", false}}})}};
        templates[GamePlayerChallengeVedIdov::WORD_REVIVE] = {{"name", "word"}};
        templates[GamePlayerChallengeVedIdov::FX_REVIVE] = {{"name", "reviveFx"}};
        listen({BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE, MSG::GAME_STAGE_ROLE_LEVEL_POINT_CHANGE_CHALLENGE});
    }
    Json stageJson() override {
        Json s = arena_fixture::stageJson();
        // Follows the child order of the arena's stage: index 4 is playerParent and index 0 the
        // player. Index 1 of its components is the hero script, after the box collider.
        Json& player = s["children"][4]["children"][0];
        const std::string at = "playerParent/player/";
        Json& hero = player["components"][1];
        hero["tianLeiTriggerBox"] = arena_fixture::oref(at + "tianLei");
        hero["feiJianTriggerBox"] = arena_fixture::oref(at + "feiJianBox");
        hero["baGuaJingRoot"] = arena_fixture::oref(at + "mirrors");
        hero["lightBallRoot"] = arena_fixture::oref(at + "ring1");
        hero["lightBallRoot2"] = arena_fixture::oref(at + "ring2");
        hero["feiJianRoot"] = arena_fixture::oref(at + "swords");
        hero["feiJianPrefabList"] = Json::array({"sword", "sword", "sword"});
        // Every part starts inactive, so an activeSelf() that is true in a test was switched on
        // during the run. The names here must match the paths given to the hero above.
        player["children"] = Json::array(
            {Json{{"name", "tianLei"},
                  {"active", false},
                  {"components", Json::array({Json{{"type", "BoxCollider"}, {"size", {4, 2, 6}}, {"isTrigger", true}}})}},
             Json{{"name", "feiJianBox"}, {"active", false}},
             Json{{"name", "mirrors"}, {"active", false}, {"children", kids("baguajing", 5)}},
             Json{{"name", "ring1"}, {"active", false}, {"children", kids("holder", 5)}},
             Json{{"name", "ring2"}, {"active", false}, {"children", kids("holder", 5)}},
             Json{{"name", "swords"}, {"active", false}, {"children", kids("bulletJian", 7, "Challenge")}}});
        return s;
    }
    // Searches from the newest event back and gives an empty std::any if the message never came.
    // The reference can point into events, so read it before more events are recorded.
    const std::any& lastOf(const std::string& name) const {
        static const std::any none;
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->first == name) return it->second;
        return none;
    }
    // Raises the level the given number of times and steps once at the end, so level(3, 2) is two
    // level ups handled within a single step.
    void level(int w, int times = 1) {
        for (int i = 0; i < times; ++i) M::addBulletLevel(w);
        step();
    }
    // Searches the hero's descendants by name. The names holder1 to holder5 exist under both
    // rings, so a lookup of one of them returns just one of the two.
    SceneObject* part(const std::string& name) const { return hero->object()->findDescendant(name); }
    // The nodes of key placed in the stage.
    std::vector<SceneObject*> nodes(const std::string& key) const {
        // Looks at direct children of the stage only, in child order; the callers take index 0 as
        // the first one spawned.
        std::vector<SceneObject*> out;
        for (int i = 0; i < stage->childCount(); ++i)
            if (stage->child(i)->name() == key) out.push_back(stage->child(i));
        return out;
    }
    // makeBall has already stepped, so the ball is started at its holder before it moves. The
    // position p is in world space, which is why callers add their offset to the hero's world
    // position.
    GameObstacleHitChallengeVedIdov* ballAt(const glm::vec3& p, int hp) {
        GameObstacleHitChallengeVedIdov* b = makeBall(hp);
        b->object()->setPosition(p);
        return b;
    }
};

TEST_F(ArenaHero, BulletPowerIsRatioTimesAttackTimesPowerRatioTimesTheBaseRow) {
    items->setItem("12", 1);
    placeStage();
    hero->atkNum = 3;
    hero->refreshBulletPower();
    // floor(1.5 x 3 x 2 x 1)
    EXPECT_EQ(hero->bulletPower, 9);
    items->setItem("12", 4);  // no row: ratio 1
    // floor(1.5 x 3 x 1 x 1) = floor(4.5) = 4. There is no second refreshBulletPower call, so the
    // item change itself has to bring the recalculation.
    EXPECT_EQ(hero->bulletPower, 4);
}

TEST_F(ArenaHero, ReviveShowsThirtyPercentUntilTheNextItemChangeAndKillsTheKillerAndTheBallsInTheReviveBox) {
    placeStage();
    // With shooting paused, the balls' hp reflects the calls made here and not the hero's own
    // shots.
    hero->bPauseShoot = true;
    auto* killer = makeBall(40);
    auto* inBox = makeBall(30);
    auto* outside = makeBall(30);
    // Puts inBox in the revive box by message. No such message is sent for outside, which
    // therefore keeps its 30 hp, nor for killer, which must fall because it caused the death.
    KVEventDispatcher::DispatchEventImm(GameReviveHurtBox::MSG_ENTER, inBox);
    hero->doColliderObstacle(killer, false);
    ASSERT_TRUE(hero->dead);
    // A message sent with DispatchEvent is followed by a step before its effect is checked; those
    // sent with DispatchEventImm need none.
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_REVIVE_CHALLENGE);
    step();
    EXPECT_FALSE(hero->dead);
    // 30 percent of the full 20 is 6. The item change below puts the full 20 back.
    EXPECT_EQ(hero->hpNum, 6);
    EXPECT_EQ(killer->hp(), 0);
    EXPECT_EQ(inBox->hp(), 0);
    EXPECT_EQ(outside->hp(), 30);
    EXPECT_FALSE(M::bPause);
    EXPECT_EQ(count(MSG::GAME_RESUME_CHALLENGE), 1);
    items->setItem("12", 2);
    EXPECT_EQ(hero->hpNum, 20);
    // A revive while alive changes nothing.
    auto* next = makeBall(30);
    // next is put in the box on purpose: if the revive ran its kill while the hero is alive, this
    // ball would drop to 0.
    KVEventDispatcher::DispatchEventImm(GameReviveHurtBox::MSG_ENTER, next);
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_REVIVE_CHALLENGE);
    step();
    EXPECT_EQ(next->hp(), 30);
    EXPECT_EQ(hero->hpNum, 20);
}

TEST_F(ArenaHero, DeathStopsAndHidesTheOrbsAndAReviveBringsThemBackOnlyWithOrbs) {
    placeStage();
    hero->bPauseShoot = true;
    SceneObject* ring = part("ring1");
    level(6);
    step();
    ASSERT_TRUE(ring->activeSelf());
    // One level up reaches level 1, whose row has number 1 + 1 = 2.
    EXPECT_EQ(hero->lightBallNum, 2);
    EXPECT_TRUE(engine::Tweens::isTweening(ring));
    auto* orb = part("holder1")->child(0)->getComponent<GameBulletChallenge>();
    EXPECT_EQ(orb->bulletId, 6);
    EXPECT_EQ(orb->power, 1);  // floor(1 x floor(1.5 x 1))
    // Death hides the ring and stops its tween within this call, as there is no step before the
    // checks.
    hero->doColliderObstacle(makeBall(10), false);
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_FALSE(engine::Tweens::isTweening(ring));
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_REVIVE_CHALLENGE);
    step();
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_TRUE(engine::Tweens::isTweening(ring));

    // Without orbs the revive leaves the ring hidden.
    hero->lightBallNum = 0;
    hero->doColliderObstacle(makeBall(10), false);
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_REVIVE_CHALLENGE);
    step();
    EXPECT_FALSE(ring->activeSelf());
}

TEST_F(ArenaHero, MirrorsHurtRatioTimesAttackWithoutAHatAtTheirOffsets) {
    // The expected beam offsets hold without a hat, so the test stops here if something of type 1
    // is equipped.
    ASSERT_EQ(mgrEquip::getEquippedByTypeId(1), nullptr);
    placeStage();
    hero->bPauseShoot = true;
    level(2);
    EXPECT_TRUE(part("mirrors")->activeSelf());
    // Level 1 has number 2, so mirrors 1 and 2 are on and mirror 3 stays off.
    EXPECT_TRUE(part("baguajing2")->activeSelf());
    EXPECT_FALSE(part("baguajing3")->activeSelf());
    runFor(0.5);
    auto beams = nodes("node/w2");
    ASSERT_EQ(beams.size(), 2u);
    glm::vec3 h = hero->object()->position();
    for (size_t i = 0; i < beams.size(); ++i) {
        EXPECT_EQ(beams[i]->getComponent<GamePropNodeChallenge>()->getHurtNum(), 1);  // floor(1 x floor(1.5 x 1))
        EXPECT_NEAR(beams[i]->localScale().z, 10, 1e-4);                                // range 1/3 x 30
    }
    EXPECT_NEAR(beams[0]->position().x - h.x, 0, 1e-4);
    EXPECT_NEAR(beams[1]->position().x - h.x, 0.5, 1e-4);
    runFor(1.6);
    // The first beams are gone after 1.5 s (newer ones came meanwhile).
    auto later = nodes("node/w2");
    // Compares the pointer without following it, since the beam may already be destroyed. By now
    // 0.5 + 1.6 = 2.1 s have been run since the mirrors came on.
    EXPECT_EQ(std::count(later.begin(), later.end(), beams[0]), 0);
}

// Each level event of the mirrors and the swords adds a turn and a bob; the bobs stay bounded.
TEST_F(ArenaHero, ARepeatedLevelEventAddsAMirrorTurnAndASwordBob) {
    placeStage();
    hero->bPauseShoot = true;
    SceneObject* swords = part("swords");
    // Taken before the swords get their first level, so it is the height without any bob.
    float rest = swords->localPosition().y;
    level(2);
    level(5);
    // The baseline already includes the tweens of the two first levels. The loop then sends four
    // events for each of two weapons, which makes the 8 extra tweens expected below.
    int tweens = engine::Tweens::activeCount();
    for (int i = 0; i < 4; ++i) {
        KVEventDispatcher::DispatchEvent(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE, 2);
        KVEventDispatcher::DispatchEvent(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE, 5);
        step();
    }
    EXPECT_EQ(engine::Tweens::activeCount(), tweens + 8);
    float lo = rest, hi = rest;
    // 150 steps are 2.5 s. Although several bobs run at once, the height has to stay between rest
    // and rest + 0.5, so they must not add up.
    for (int i = 0; i < 150; ++i) {
        step();
        lo = std::min(lo, swords->localPosition().y);
        hi = std::max(hi, swords->localPosition().y);
    }
    EXPECT_LE(hi - rest, 0.5f + 1e-3f);
    EXPECT_GE(lo, rest - 1e-3f);
}

TEST_F(ArenaHero, GhostsComeOnePerLevelUpToTheRowsNumberAndTurnAtTheLast) {
    placeStage();
    hero->bPauseShoot = true;
    level(3);
    step();
    // One ghost, although the row of level 1 allows two: a level up adds a single ghost. Two more
    // levels make three, still below the four that level 3 allows.
    ASSERT_EQ(hero->followPerfabList.size(), 1u);
    EXPECT_NEAR(hero->followPerfabList[0]->localPosition().x, -0.5f, 1e-4);
    level(3, 2);
    step();
    ASSERT_EQ(hero->followPerfabList.size(), 3u);
    // Ghosts alternate sides and move outward by 0.5 a pair: -0.5, 0.5, then -1.0.
    EXPECT_NEAR(hero->followPerfabList[1]->localPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(hero->followPerfabList[2]->localPosition().x, -1.0f, 1e-4);
    // Level 3 is the last one, and the ghosts that came at earlier levels have to change their
    // look too, not just the newest.
    for (auto& g : hero->followPerfabList) {
        EXPECT_FALSE(g->findDescendant("guiWawa")->activeSelf());
        EXPECT_TRUE(g->findDescendant("guiXinniang")->activeSelf());
    }
}

TEST_F(ArenaHero, ThunderStrikesTheFirstTwoOfThreeBalls) {
    placeStage();
    hero->bPauseShoot = true;
    level(4);
    EXPECT_TRUE(part("tianLei")->activeSelf());
    // Thunder reaches level 1 here, whose number is 2, so the third ball below must be left out.
    ASSERT_EQ(hero->tianLeiNum, 2);
    glm::vec3 h = hero->object()->position();
    GameObstacleHitChallengeVedIdov* b[3];
    for (int i = 0; i < 3; ++i) {
        b[i] = ballAt(h + glm::vec3(i - 1.0f, 0, -3.0f - i), 50);
        // The order of these messages decides who is struck: strikes[0] must land on b[0] and
        // strikes[1] on b[1].
        KVEventDispatcher::DispatchEventImm(GamePropNodeTianLei::MSG_ENTER, b[i]);
    }
    runFor(0.5);
    auto strikes = nodes("node/w4");
    ASSERT_EQ(strikes.size(), 2u);
    EXPECT_NEAR(glm::length(strikes[0]->position() - b[0]->object()->position()), 0, 1e-4);
    EXPECT_NEAR(glm::length(strikes[1]->position() - b[1]->object()->position()), 0, 1e-4);
    // A later level stretches the box over the range.
    level(4);
    // The range is 1/3 x 30 = 10, in place of the depth of 6 in the stage JSON. A centre at -5
    // makes the box run from the hero at 0 to -10 in front.
    auto* box = part("tianLei")->getComponent<engine::BoxCollider>();
    EXPECT_NEAR(box->size().z, 10, 1e-4);
    EXPECT_NEAR(box->center().z, -5, 1e-4);
}

TEST_F(ArenaHero, SwordsAimAtTheFirstBallOfTheirBox) {
    placeStage();
    // The swords need shooting switched on, unlike most tests here; a bulletNum of 0 is set along
    // with it to keep the hero's plain shots out.
    hero->bPauseShoot = false;
    hero->bulletNum = 0;
    level(5);
    SceneObject* ring = part("swords");
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_TRUE(part("bulletJian2Challenge")->activeSelf());
    EXPECT_FALSE(part("bulletJian3Challenge")->activeSelf());
    glm::vec3 h = hero->object()->position();
    // The two balls mirror each other at x 4 and -4, equally far from the hero. Distance cannot
    // favour one, so the order of the enter messages decides.
    auto* first = ballAt(h + glm::vec3(4, 0, -4), 50);
    auto* second = ballAt(h + glm::vec3(-4, 0, -4), 50);
    KVEventDispatcher::DispatchEventImm(GameFeiJianTriggerBox::MSG_ENTER, first);
    KVEventDispatcher::DispatchEventImm(GameFeiJianTriggerBox::MSG_ENTER, second);
    runFor(0.5);
    std::vector<GameBulletChallenge*> flying;
    // Picks the launched swords by their id and skips inactive objects, so other bullets in the
    // scene do not count.
    for (auto* b : engine::Scene::instance().findComponents<GameBulletChallenge>())
        if (b->bulletId == GameBulletChallenge::kFeiJianId && b->object()->activeInHierarchy()) flying.push_back(b);
    ASSERT_EQ(flying.size(), 2u);
    for (auto* s : flying) {
        EXPECT_EQ(s->power, 1);
        EXPECT_LT(s->object()->position().z, h.z);
    }
    // The salvo leans to the first ball's side (x > 0).
    float meanX = 0;
    // If the two swords split between the balls, their x offsets would roughly cancel and the mean
    // would be near 0. A mean above 0.2 means that the salvo follows the first ball.
    for (auto* s : flying) meanX += s->object()->position().x - h.x;
    EXPECT_GT(meanX / 2, 0.2f);
}

// A weapon of 0 marks a piece without a weapon: the level ups and the weapon checks are then
// skipped, as for 3006.
struct UnequipCase {
    int equipId, weapon;
};

struct ArenaUnequip : ArenaHero, ::testing::WithParamInterface<UnequipCase> {};

// The piece is never put on; the test sets the state that it would have left and sends just the
// unequip message. Each case of the switch then checks the fields that belong to its piece.
TEST_P(ArenaUnequip, TakingAPieceOffLowersItsWeaponAndDropsIt) {
    const UnequipCase c = GetParam();
    placeStage();
    hero->bPauseShoot = true;
    // Read before any change, so the two cases with a rate bonus can compare against it.
    int rate = hero->bulletRateLevel;
    // Two level ups, so that losing one still leaves level 1. That shows the weapon leaving
    // bulletIdList even though its level is not 0.
    if (c.weapon) level(c.weapon, 2);
    step();
    hero->hpNum = 3;
    // Sets all flags and counts by hand, so that a cleared value in the checks below was cleared
    // by the message and not simply never set.
    hero->bLeiBao = hero->bExtraFeiJian = hero->bDoubleYouMingZhu = true;
    hero->equipAddFeiJianNum = hero->equipAddLightBallNum = hero->baGuaJingPopShootNum = 2;
    auto piece = std::make_shared<EquipLevel>();
    piece->equipId = c.equipId;
    KVEventDispatcher::DispatchEvent(MSG::MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE, piece);
    step();
    // The hp was set to 3 above; taking a piece off refills it to the full 20.
    EXPECT_EQ(hero->hpNum, 20);
    if (c.weapon) {
        EXPECT_EQ(M::getBulletLevel(c.weapon), 1);
        EXPECT_EQ(std::count(hero->bulletIdList.begin(), hero->bulletIdList.end(), c.weapon), 0);
    }
    switch (c.equipId) {
        case 3002:
            EXPECT_FALSE(part("tianLei")->activeSelf());
            EXPECT_EQ(hero->tianLeiNum, 0);
            EXPECT_FALSE(hero->bLeiBao);
            EXPECT_EQ(hero->bulletRateLevel, rate - 1);
            break;
        case 3003:
            // The two level ups brought two ghosts and the unequip removes one, so a ghost stays
            // while the other weapons' parts are switched off entirely.
            EXPECT_EQ(hero->followPerfabList.size(), 1u);
            EXPECT_EQ(hero->followerCount, 1);
            break;
        case 3004:
            EXPECT_FALSE(part("baguajing1")->activeSelf());
            EXPECT_FALSE(engine::Tweens::isTweening(part("mirrors")));
            EXPECT_EQ(hero->baGuaJingPopShootNum, 0);
            break;
        case 3006: EXPECT_EQ(hero->bulletRateLevel, rate - 2); break;
        case 3007:
            EXPECT_EQ(hero->feiJianNum, 0);
            EXPECT_EQ(hero->equipAddFeiJianNum, 0);
            EXPECT_FALSE(hero->bExtraFeiJian);
            EXPECT_FALSE(part("bulletJian1Challenge")->activeSelf());
            break;
        case 3008:
            EXPECT_EQ(hero->lightBallNum, 0);
            EXPECT_EQ(hero->equipAddLightBallNum, 0);
            EXPECT_FALSE(hero->bDoubleYouMingZhu);
            EXPECT_FALSE(part("ring1")->activeSelf());
            EXPECT_FALSE(engine::Tweens::isTweening(part("ring1")));
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Types, ArenaUnequip,
                         ::testing::Values(UnequipCase{3002, 4}, UnequipCase{3003, 3}, UnequipCase{3004, 2},
                                           UnequipCase{3006, 0}, UnequipCase{3007, 5}, UnequipCase{3008, 6}));

TEST_F(ArenaHero, WallsClampTheSideStopTheCarrierPassAndKill) {
    placeStage();
    hero->bPauseShoot = true;
    listen({HeroWalls::FORWARD_MOVE_STAGE_CHANGED, MSG::GAME_PASS_SMALL_STAGE_CHALLENGE});
    // Names the object after its layer and gives it a collider, since the hero's trigger methods
    // take a collider and tell the walls apart by the object behind it.
    auto wall = [](const char* layer) {
        SceneObject* o = engine::Scene::instance().createObject(layer);
        o->setPosition(glm::vec3(100, 0, 0));  // contacts are called here, not by the physics
        o->setLayer(engine::Layers::getOrAdd(layer));
        o->addComponent<engine::BoxCollider>();
        return o;
    };
    SceneObject* sep = wall("SeparateWall");
    // x = 0.3 puts the hero on the positive side of the separating wall, so a move to the negative
    // side is held at 0.5.
    hero->object()->setLocalPosition(glm::vec3(0.3f, 0.6f, 0));
    hero->onTriggerEnter(col(sep));
    hero->movePos(80);  // -10: held at 0.5
    runFor(0.2);
    EXPECT_NEAR(hero->object()->localPosition().x, 0.5f, 1e-4);
    hero->onTriggerExit(col(sep));
    // The same move after leaving the wall: the target is again -10, but now it stops at the side
    // limit of -7.
    hero->movePos(80);
    runFor(0.2);
    EXPECT_NEAR(hero->object()->localPosition().x, -7.0f, 1e-4);

    SceneObject* stop = wall("StopForwardWall");
    // Two enters and two exits must give two events in all, one for stopping and one for going on,
    // so a repeated contact sends nothing more.
    hero->onTriggerEnter(col(stop));
    hero->onTriggerEnter(col(stop));
    hero->onTriggerExit(col(stop));
    hero->onTriggerExit(col(stop));
    EXPECT_EQ(count(HeroWalls::FORWARD_MOVE_STAGE_CHANGED), 2);

    hero->onTriggerEnter(col(wall("challengePassWall")));
    step();
    EXPECT_EQ(count(MSG::GAME_PASS_SMALL_STAGE_CHALLENGE), 1);

    SceneObject* deadly = wall("Prop");
    // The object sits on the ordinary Prop layer; the tag is what sets it apart as deadly.
    deadly->setTag("WallDead");
    hero->onTriggerEnter(col(deadly));
    EXPECT_TRUE(hero->dead);
    // An ASSERT, because the any_cast by value on the next line would throw if no such event had
    // been recorded.
    ASSERT_EQ(count(MSG::GAME_OVER_CHALLENGE), 1);
    EXPECT_FALSE(std::any_cast<GameEndData>(lastOf(MSG::GAME_OVER_CHALLENGE)).bNoRevive);
}

TEST_F(ArenaHero, TheWaysAndRolePointsGoOutAsTheHostReadsThem) {
    placeStage();
    M::bWrongWay = true;
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE);
    // Two steps leave room for the selection to be handled and for the message sent in answer to
    // it.
    step(2);
    EXPECT_EQ(count(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE), 1);
    M::roleLevelPoint = 7;
    // The payload 2 is the points just added, while the total of 7 is read from the manager, so
    // roleLevelPoint has to be set first.
    KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_LEVEL_POINT_CHANGE_CHALLENGE, 2);
    step();
    ASSERT_EQ(count(MSG::GAME_STAGE_ROLE_LEVEL_POINT_CHANGE_CHALLENGE), 1);
    // The pointer form of any_cast gives null for a wrong payload type, so the ASSERT below can
    // report it where the value form would throw.
    const auto* d = std::any_cast<GamePlayerAddRoleLevelPointData>(&lastOf(MSG::GAME_STAGE_ROLE_LEVEL_POINT_CHANGE_CHALLENGE));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->addPoint, 2);
    EXPECT_EQ(d->allPoint, 7);
    EXPECT_EQ(d->camera, hero->mainCamera.get());
}

}  // namespace
