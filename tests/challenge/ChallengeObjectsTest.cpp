// The run's objects on small fixture templates: enemy contacts, hurt boxes and skill nodes, death order,
// drops and the first small boss's piece, the curse, the feedback throttle; the captive, the drop and the
// pendant.
#include <algorithm>

#include "ChallengeSceneFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefab/ComponentRegistry.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/BASE_MSG.h"
#include "modes/challenge/ChallengeComponents.h"
#include "modes/challenge/ChallengeHurtBoxes.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameDropEquipChallenge.h"
#include "modes/challenge/GameGuaJianChallenge.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/GamePropWomenChallenge.h"
#include "modes/shared/GameFeijian.h"
#include "modes/shared/HurtNumber.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/ScenePool.h"
#include "modes/shared/SharedComponents.h"

namespace {

using engine::SceneObject;

// The hero is a bare object with a collider, and enemies, drops and hurt numbers hang under one
// segment, where the helpers look for them. Contacts are made by calling onTriggerEnter directly
// with a collider from col(), so each test decides their order and moment.
class ChallengeObjectsTest : public ChallengeSceneFixture {
  protected:
    SceneObject* segment = nullptr;
    GamePlayerChallenge* hero = nullptr;
    int wayChoices = 0;

    void SetUp() override {
        ChallengeSceneFixture::SetUp();
        // Replaces the opening of the way choice with a counter. The lambda holds this, so it may
        // be called only while the test object lives.
        mgrChallengeGame::openRightWrongWay = [this] { ++wayChoices; };
        Json t = challenge_fixture::tables();
        // Pieces for slot 2: a soul bell that curses (1.5) and pops, a mirror that pops, a splitting
        // talisman.
        t["challenge_equip_db"]["1013"] = challenge_fixture::equipRow(
            1013, 1, 3, 2, {{"followerHurtRatio", 1.5}, {"bFollowerPopShoot", true}});
        t["challenge_equip_db"]["1014"] =
            challenge_fixture::equipRow(1014, 1, 4, 2, {{"baGuaJingPopShootNum", 1}});
        t["challenge_equip_db"]["1015"] = challenge_fixture::equipRow(1015, 1, 1, 2, {{"bDivided", true}});
        // With 0.5 a worn 1009 halves what a contact costs the hero: an enemy of 12 takes 6.
        t["challenge_equip_db"]["1009"]["reduceHurtRatio"] = 0.5;
        t["challenge_equip_db"]["1001"]["itemPrefab"] = "piece.prefab";
        // Every enemy drops 1005; small bosses 1009.
        t["challenge_drop_db"]["1"] = {{{"id", "1"}, {"equipId", 1005}, {"weight", 10}}};
        t["challenge_stage_db"]["1"]["hitDeadDropCoin"] = {3, 6};
        t["challenge_bullet_level_db"] = {
            {"1", {{{"id", "1"}, {"level", 0}, {"hitEffPrefab", "hit1.prefab"}, {"power", 2}}}}};
        t["challenge_hit_item_db"] = {
            {"1", {{"id", "1"}, {"prefab", "ghost.prefab"}, {"wrongWayPrefab", "ghostW.prefab"}}},
            {"2", {{"id", "2"}, {"prefab", "boss.prefab"}, {"wrongWayPrefab", "bossW.prefab"}}}};
        t["help_npc_db"] = {{"7",
                             {{"id", "7"},
                              {"rolePath", "girl.prefab"},
                              {"successEffectPath", "ok.prefab"},
                              {"fullProgressSoundId", "10030"}}}};
        loadTables(t);
        templates[GameDropEquipChallenge::kPrefab] = {
            {"name", "drop"},
            {"layer", "Prop"},
            {"components",
             Json::array({Json{{"type", "GameDropEquipChallenge"}, {"equipParent", {{"ref", "holder"}}}},
                          Json{{"type", "BoxCollider"}, {"isTrigger", true}}})},
            {"children", Json::array({Json{{"name", "holder"}}})}};
        templates[HurtNumber::kPrefab] = {{"name", "num"}};
        templates["hit1.prefab"] = {{"name", "hit1"}};
        templates[GameObstacleHitChallenge::kCurse] = {{"name", "curse"}};
        templates[GameObstacleHitChallenge::kCurseWord] = {{"name", "word"}};
        templates["piece.prefab"] = {{"name", "piece"}};
        templates["girl.prefab"] = {{"name", "girl"}};
        // Each model has a levelNameParent because the wrong way turns that plate as well, and a
        // test reads its rotation.
        for (const char* m : {"ghost", "ghostW", "boss", "bossW"})
            templates[std::string(m) + ".prefab"] = {
                {"name", m}, {"children", Json::array({Json{{"name", "levelNameParent"}}})}};
        segment = engine::Scene::instance().createObject("segment");
        SceneObject* p = engine::Scene::instance().createObject("player");
        p->setLayer(engine::Layers::nameToLayer("Player"));
        // The collider is needed although nothing moves through the physics world: col(hero) hands
        // it to every contact.
        p->addComponent<engine::BoxCollider>();
        hero = p->addComponent<GamePlayerChallenge>();
        listen({GameObstacleHitChallenge::MSG_OBSTACLE_ITEM_DEAD_CHALLENGE, MSG::GAME_OVER_CHALLENGE,
                MSG::GAME_PASS_BIG_STAGE_CHALLENGE, BASE_MSG::MSG_STAGE_GOT_EQUIP_SUC_CHALLENGE,
                GamePropNodeTianLei::MSG_ENTER, GamePropNodeTianLei::MSG_EXIT, GameReviveHurtBox::MSG_ENTER,
                GameReviveHurtBox::MSG_EXIT, GameFeiJianTriggerBox::MSG_ENTER,
                GameFeiJianTriggerBox::MSG_EXIT, BASE_MSG::MSG_FOLLOWER_POP_SHOOT_CHALLENGE,
                BASE_MSG::MSG_BA_GUA_JING_POP_SHOOT_CHALLENGE, BASE_MSG::MSG_DIVIDED_SHOOT_CHALLENGE});
        step(1);
        mgrChallengeGame::bStart = true;
        mgrChallengeGame::bRunNodeLoaded = true;
    }

    // Adds one piece and puts it into the slot its equipType names. addEquip returns the id of the
    // stored piece, which is not the equipId, and the store's dictionary is keyed by that id as
    // text. The table row must exist, since its lookup is dereferenced at once.
    int wear(int equipId) {
        int id = mgrEquip::addEquip(equipId, 1);
        mgrEquip::equipToRole(db::get_challenge_equip_db(equipId)->equipType,
                              *mgrEquip::getEquipLevelDict().find(std::to_string(id)));
        return id;
    }
    // An enemy of initHp (the stage adds nothing) in the segment at z.
    GameObstacleHitChallenge* enemy(int hp, Json extra = Json::object(), float z = -10) {
        // Fields in extra are written after the defaults, so they can add to initHp or replace it.
        // The enemy gets no collider: it can be touched only by calling its handlers.
        Json c = {{"type", "GameObstacleHitChallenge"}, {"initHp", hp}};
        for (auto& [k, v] : extra.items()) c[k] = v;
        Json j = {
            {"name", "enemy"}, {"layer", "Prop"}, {"position", {0, 0, z}}, {"components", Json::array({c})}};
        SceneObject* o = engine::Prefab::instantiate(j, segment);
        step(1);
        return o->getComponent<GameObstacleHitChallenge>();
    }
    // The layer name also serves as the object's name. The collider is added here so that col()
    // works on whatever component is put on the object later.
    SceneObject* thing(const char* layer) {
        SceneObject* o = engine::Scene::instance().createObject(layer);
        o->setLayer(engine::Layers::nameToLayer(layer));
        o->addComponent<engine::BoxCollider>();
        return o;
    }
    // The power is set by hand instead of coming from the weapon tables, so a test can work out
    // the exact hit points lost.
    GameBulletChallenge* bullet(int power, int id = 0) {
        SceneObject* o = thing("Bullet");
        auto* b = o->addComponent<GameBulletChallenge>();
        b->power = power;
        b->bulletId = id;
        return b;
    }
    // Builds a hurt box of any type that has setHurtNum. The kind is stored only for types derived
    // from PropHurtBox; for the others the argument is ignored, and the constexpr test keeps
    // propId from being compiled for them.
    template <class Box>
    Box* box(const char* layer, int hurt = 0, int kind = 0) {
        SceneObject* o = thing(layer);
        auto* b = o->addComponent<Box>();
        b->setHurtNum(hurt);
        if constexpr (std::is_base_of_v<PropHurtBox, Box>) b->propId = kind;
        return b;
    }
    // The component's own object must carry a collider, because the pointer is dereferenced
    // without a check.
    static engine::Collider& col(engine::Component* c) {
        return *c->object()->getComponent<engine::Collider>();
    }
    // Tests rely on the order of this list: drops come in the order in which their enemies died,
    // so back() is the newest.
    std::vector<GameDropEquipChallenge*> drops() const {
        return segment->getComponentsInChildren<GameDropEquipChallenge>(true);
    }
    // Counts active objects only, so a number that has been hidden after its flight is not taken
    // for one on show.
    int numbersShown() const {
        int n = 0;
        for (int i = 0; i < segment->childCount(); ++i)
            n += segment->child(i)->name() == "num" && segment->child(i)->activeSelf();
        return n;
    }
};

TEST_F(ChallengeObjectsTest, TheHeroBreaksAWeakerEnemyLosingItsHitPointsLessACloth) {
    // The hero needs strictly more hit points than the enemy. At 10 against 10 it dies and neither
    // side loses any; at 30 against 12 it keeps 30 - 12 = 18, or 30 - 6 = 24 with the cloth.
    struct Case {
        const char* name;
        int heroHp, enemyHp;
        bool cloth, bigBoss;
        bool heroDies;
        int heroLeft;
    } cases[] = {
        {"equal is not enough", 10, 10, false, false, true, 10},
        {"a type-5 cloth halves the loss", 30, 12, true, false, false, 24},
        {"but not against a big boss", 30, 12, true, true, false, 18},
        {"no cloth", 30, 12, false, false, false, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes off the cloth of the case before, which would otherwise halve the loss in the case
        // without one.
        mgrEquip::resetForTests();
        if (c.cloth) wear(1009);
        step();  // the hero takes the new base hit points when the store's event comes
        hero->dead = false;
        // Has to come after the step: the base hit points that follow an equipment change would
        // overwrite it.
        hero->hpNum = c.heroHp;
        auto* e = enemy(c.enemyHp, {{"bBigBoss", c.bigBoss}});
        e->onTriggerEnter(col(hero));
        EXPECT_EQ(hero->dead, c.heroDies);
        EXPECT_EQ(hero->hpNum, c.heroLeft);
        EXPECT_EQ(e->hp(), c.heroDies ? c.enemyHp : 0);
        // A pause left by the fatal case would carry over, and the next contact would then be
        // tested in a paused run.
        mgrChallengeGame::bPause = false;
    }
}

TEST_F(ChallengeObjectsTest, DeathPaysCoinThenHitPointsThenPointsBeforeItTellsTheHero) {
    mgrChallengeGame::recoverHp = 4;
    hero->hpNum = 50;
    auto* e = enemy(8);
    // The table's range is {3, 6} and its upper end is excluded, so 3, 4 and 5 are the possible
    // rolls.
    EXPECT_GE(e->deadAddCoin, 3);
    EXPECT_LE(e->deadAddCoin, 5);
    // Starts at -1, a value no payment can produce here, so a message that never comes fails all
    // three checks.
    struct Seen {
        int coin, hp, points;
    } seen{-1, -1, -1};
    // The handler copies the counters from inside the message, which proves that coin, hit points
    // and points were paid before it was sent; reading them after doHurt would not show the order.
    // It captures a local by reference, so it must not run after this test has returned.
    KVEventDispatcher::RegisterEvent(
        GameObstacleHitChallenge::MSG_OBSTACLE_ITEM_DEAD_CHALLENGE, this, [&](const std::any&) {
            seen = {hero->numCoin, hero->hpNum, mgrChallengeGame::roleLevelPoint};
        });
    e->doHurt(8, e->object()->position(), nullptr);
    EXPECT_EQ(seen.coin, e->deadAddCoin);
    // 50 plus the 4 of recoverHp, paid to the hero on each kill.
    EXPECT_EQ(seen.hp, 54);
    EXPECT_EQ(seen.points, 1);
    EXPECT_TRUE(e->object()->activeSelf());  // hidden 0.1 s later, in tween time
    step(8);
    EXPECT_FALSE(e->object()->activeSelf());
    // Dead enemies take nothing more.
    e->doHurt(8, e->object()->position(), nullptr);
    EXPECT_EQ(count(GameObstacleHitChallenge::MSG_OBSTACLE_ITEM_DEAD_CHALLENGE), 1);
}

// Three deaths leave two drops: the ordinary enemy gives 1005 where it stood, the small boss gives
// 1009, and the big boss sends the stage-passed message instead of dropping anything.
TEST_F(ChallengeObjectsTest, EnemiesDropTheirRollBossesTheirsAndABigBossWinsInstead) {
    auto* e = enemy(1);
    e->doHurt(1, e->object()->position(), nullptr);
    auto* small = enemy(1, {{"bSmallBoss", true}}, -20);
    small->doHurt(1, small->object()->position(), nullptr);
    auto* big = enemy(1, {{"bBigBoss", true}}, -30);
    big->doHurt(1, big->object()->position(), nullptr);
    step(3);
    auto d = drops();
    // An assert rather than an expect, because the next lines index into the list.
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]->equipId, 1005);
    EXPECT_NEAR(d[0]->object()->position().z, -10, 1e-4f);
    EXPECT_EQ(d[1]->equipId, 1009);
    EXPECT_EQ(count(MSG::GAME_PASS_BIG_STAGE_CHALLENGE), 1);
}

TEST_F(ChallengeObjectsTest, TheFirstSmallBossLeavesItsPieceUntilItIsPickedUpThenRollsNormally) {
    // Kills a fresh first small boss and returns the newest drop. The steps are needed because the
    // drop is not there as soon as doHurt returns.
    auto killFirst = [&]() {
        auto* b = enemy(1, {{"bSmallBoss", true}, {"bFirstSmallBoss", true}});
        b->doHurt(1, b->object()->position(), nullptr);
        step(3);
        return drops().back();
    };
    GameDropEquipChallenge* first = killFirst();
    EXPECT_EQ(first->equipId, GameObstacleHitChallenge::kFirstSmallBossEquip);
    // Missed: the piece is not lost, the next first small boss leaves it again.
    EXPECT_FALSE(mgrEquip::getFirstSmallBossGotDrop());
    // Removes the piece without touching it, which stands for a hero who ran past. The flag is set
    // by the pickup, not by the drop, so the next boss still owes the piece.
    first->object()->destroyImmediate();
    GameDropEquipChallenge* again = killFirst();
    EXPECT_EQ(again->equipId, GameObstacleHitChallenge::kFirstSmallBossEquip);
    step(2);
    EXPECT_EQ(again->equipParent->childCount(), 1);  // its model
    again->onTriggerEnter(col(hero));
    EXPECT_TRUE(mgrEquip::getFirstSmallBossGotDrop());
    // Once the flag is set, the same kind of boss rolls from the small boss table, where 1009 is
    // the piece.
    EXPECT_EQ(killFirst()->equipId, 1009);
}

TEST_F(ChallengeObjectsTest, ADropIsPickedUpOnceByTheHeroOnly) {
    auto* a = enemy(1);
    a->doHurt(1, a->object()->position(), nullptr);
    auto* b = enemy(1, {}, -20);
    b->doHurt(1, b->object()->position(), nullptr);
    step(3);
    auto d = drops();
    ASSERT_EQ(d.size(), 2u);
    // Set on the ground at 0.2 and bobbing 0.1 above it.
    EXPECT_GE(d[0]->object()->localPosition().y, 0.2f - 1e-4f);
    EXPECT_LE(d[0]->object()->localPosition().y, 0.3f + 1e-4f);
    // A weapon box under the hero is on the layer "Player" but picks nothing up.
    auto* weaponBox = box<GameFeiJianTriggerBox>("Player");
    d[0]->onTriggerEnter(col(weaponBox));
    EXPECT_EQ(count(BASE_MSG::MSG_STAGE_GOT_EQUIP_SUC_CHALLENGE), 0);
    // Two contacts of one drop in a step, and another drop: two pieces, two payloads, two sounds.
    d[0]->onTriggerEnter(col(hero));
    d[0]->onTriggerEnter(col(hero));
    d[1]->onTriggerEnter(col(hero));
    EXPECT_EQ(count(BASE_MSG::MSG_STAGE_GOT_EQUIP_SUC_CHALLENGE), 2);
    EXPECT_EQ(soundCount("10058"), 2);
    // Both pieces are 1005, yet they stay two entries in the store: equal pieces are not merged on
    // pickup.
    EXPECT_EQ(mgrEquip::getEquipLevelDict().size(), 2u);
    EXPECT_EQ(mgrChallengeGame::getStageEquipList().size(), 2u);
    // The last message comes from the second drop, which fell at z -20, so its payload must carry
    // that position.
    auto got = std::any_cast<GameChallengePlayerStageGotEquipData>(events.back().second);
    EXPECT_EQ(got.equipId, 1005);
    EXPECT_NEAR(got.hitPos.z, -20, 1e-4f);
    EXPECT_FALSE(d[0]->object()->activeSelf());
}

TEST_F(ChallengeObjectsTest, TheSoulBellCursesOnceAndEveryLaterHitGrows) {
    wear(1013);
    auto* e = enemy(40);
    // The enemy goes from 40 to 33, the plain 7. The ratio of 1.5 starts to count with the next
    // hit.
    e->onTriggerEnter(col(bullet(7)));
    // The curse comes with the hit that brings it: 7 is dealt before it.
    EXPECT_EQ(e->hp(), 33);
    EXPECT_TRUE(e->bCursed);
    EXPECT_FLOAT_EQ(e->followerHurtRatio, 1.5f);
    // The pop message is queued, so it is counted only after stepping.
    step(2);
    EXPECT_EQ(count(BASE_MSG::MSG_FOLLOWER_POP_SHOOT_CHALLENGE), 1);
    auto* popShot = bullet(7);
    // Marks a shot that was itself born of a pop. It takes the raised damage but must not pop
    // again, or each pop would set off the next without end.
    popShot->bLingDangPopShoot = true;
    e->onTriggerEnter(col(popShot));
    EXPECT_EQ(e->hp(), 23);  // floor(1.5 x 7) = 10
    step(2);
    EXPECT_EQ(count(BASE_MSG::MSG_FOLLOWER_POP_SHOOT_CHALLENGE), 1);
    // The word and the curse stay on the enemy.
    ASSERT_EQ(e->cursedEffDict.size(), 2u);
    EXPECT_EQ(e->cursedEffDict[GameObstacleHitChallenge::kCurse]->parent(), e->object());
}

// The throttle covers feedback only: both hits are dealt, 40 - 3 - 4 = 33, while effect, number
// and sound come once. A third hit after the interval shows all three again.
TEST_F(ChallengeObjectsTest, TwoHitsWithinATenthBothHurtButShowOneEffectNumberAndSound) {
    auto* e = enemy(40);
    e->onTriggerEnter(col(bullet(3)));
    e->onTriggerEnter(col(bullet(4)));
    EXPECT_EQ(e->hp(), 33);
    step(3);
    EXPECT_EQ(soundCount("10012"), 1);
    EXPECT_EQ(numbersShown(), 1);
    EXPECT_EQ(e->effectDictList["hit1.prefab"].size(), 1u);
    step(6);  // past 0.1 s
    e->onTriggerEnter(col(bullet(1)));
    step(2);
    EXPECT_EQ(soundCount("10012"), 2);
    EXPECT_EQ(numbersShown(), 2);
    // Effects and numbers go back to their pools.
    step(40);
    EXPECT_EQ(numbersShown(), 0);
    // Two numbers in the pool mean that the second was newly made while the first was still
    // showing; had the first come back earlier, it would have been used again and the pool would
    // hold one.
    EXPECT_EQ(ScenePool::count(HurtNumber::kPoolKey), 2u);
    // The list holds only effects still playing, so it must empty itself once they are returned.
    EXPECT_TRUE(e->effectDictList["hit1.prefab"].empty());
}

TEST_F(ChallengeObjectsTest, SkillNodesHurtByKindAndTheHeroBoxesTellTheHeroWhenTheyComeAndGo) {
    // The mirror makes a node hit pop. Hit points go 100, 95, 90 and 85 over the first three
    // nodes, which all hurt at once.
    wear(1014);
    auto* e = enemy(100);
    e->onTriggerEnter(col(box<GamePropNodeChallenge>("PropNode", 5, 1)));
    EXPECT_EQ(e->hp(), 95);
    auto* popNode = box<GamePropNodeChallenge>("PropNode", 5, 1);
    // The hurt of a pop's own node still counts, but it starts no further pop: two hits, one
    // message.
    popNode->bBaGuaJingPopShoot = true;
    e->onTriggerEnter(col(popNode));
    step(2);
    EXPECT_EQ(count(BASE_MSG::MSG_BA_GUA_JING_POP_SHOOT_CHALLENGE), 1);
    e->onTriggerEnter(col(box<GamePropNodeChallenge>("PropNode", 5, 5)));
    EXPECT_EQ(e->hp(), 85);
    // Kind 3 hurts with a delay: nothing is lost at the contact, and the 5 come off within the
    // next 14 steps.
    e->onTriggerEnter(col(box<GamePropNodeChallenge>("PropNode", 5, 3)));
    EXPECT_EQ(e->hp(), 85);
    step(14);
    EXPECT_EQ(e->hp(), 80);
    // Kind 4 spreads its hurt over time and then removes its own node. By the end 80 has become
    // 70, so 10 of the 12 are dealt.
    auto* split = box<GamePropNodeChallenge>("PropNode", 12, 4);
    // The node destroys itself during the steps, so the raw pointer must not be used afterwards;
    // the weak reference turns empty and can still be asked.
    engine::WeakRef<SceneObject> splitRef(split->object());
    e->onTriggerEnter(col(split));
    step(80);
    EXPECT_EQ(e->hp(), 70);
    EXPECT_FALSE(splitRef);
    // A sword strike takes all it has.
    SceneObject* sword = thing("Player");
    sword->addComponent<GameFeijian>();
    auto* f = enemy(30);
    f->onTriggerEnter(*sword->getComponent<engine::Collider>());
    EXPECT_EQ(f->hp(), 0);

    auto* thunder = box<GamePropNodeTianLei>("Player");
    auto* revive = box<GameReviveHurtBox>("Player");
    auto* sw = box<GameFeiJianTriggerBox>("Player");
    // The three boxes have unrelated types, so each is cast to the common base to share one list.
    for (engine::Component* b :
         {static_cast<engine::Component*>(thunder), static_cast<engine::Component*>(revive),
          static_cast<engine::Component*>(sw)})
        e->onTriggerEnter(col(b));
    // Leaving is told even while paused.
    mgrChallengeGame::bPause = true;
    for (engine::Component* b :
         {static_cast<engine::Component*>(thunder), static_cast<engine::Component*>(revive),
          static_cast<engine::Component*>(sw)})
        e->onTriggerExit(col(b));
    for (const char* n :
         {GamePropNodeTianLei::MSG_ENTER, GamePropNodeTianLei::MSG_EXIT, GameReviveHurtBox::MSG_ENTER,
          GameReviveHurtBox::MSG_EXIT, GameFeiJianTriggerBox::MSG_ENTER, GameFeiJianTriggerBox::MSG_EXIT})
        EXPECT_EQ(count(n), 1) << n;
    // The payload is the enemy itself, so the hero can put it on a list and take it off again.
    auto* payload = std::any_cast<GameObstacleHitChallenge*>(events.back().second);
    EXPECT_EQ(payload, e);
}

// The enemy gets its model after it is created, from the row topItemId names and the column of the
// current way. A change of way replaces the model and reports the loading again.
TEST_F(ChallengeObjectsTest, TheModelComesByRowAndWayAndTheWrongWaySwapsIt) {
    listen({BASE_MSG::MSG_OBSTACLEHIT_LOADED_CHALLENGE});
    Json j = {{"name", "enemy"},
              {"layer", "Prop"},
              {"position", {0, 0, -12}},
              {"components", Json::array({Json{{"type", "GameObstacleHitChallenge"},
                                               {"initHp", 10},
                                               {"topItemId", 9},
                                               {"topItem", {{"ref", "top"}}}}})},
              {"children", Json::array({Json{{"name", "top"}}})}};
    auto* e = engine::Prefab::instantiate(j, segment)->getComponent<GameObstacleHitChallenge>();
    SceneObject* top = e->object()->findChild("top");
    // Nothing is loaded until the first steps, and until then testUpdate must not hide the enemy.
    EXPECT_FALSE(e->bLoaded);
    e->testUpdate(false);  // not loaded: culling leaves it alone
    EXPECT_TRUE(e->object()->activeSelf());
    step(3);
    ASSERT_EQ(top->childCount(), 1);
    EXPECT_EQ(top->child(0)->name(), "boss");  // row 9 clamps to the last row
    EXPECT_TRUE(e->bLoaded);
    EXPECT_NEAR(e->posZ, -12, 1e-4f);
    EXPECT_EQ(count(BASE_MSG::MSG_OBSTACLEHIT_LOADED_CHALLENGE), 1);
    // Loaded now, so the same call that did nothing before has to hide it; the call with true
    // shows it again for the checks that follow.
    e->testUpdate(false);
    EXPECT_FALSE(e->object()->activeSelf());
    e->testUpdate(true);
    mgrChallengeGame::bWrongWay = true;
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE);
    step(3);
    // Still one child: the old model has to go when the demon comes.
    ASSERT_EQ(top->childCount(), 1);
    SceneObject* model = top->child(0);
    EXPECT_EQ(model->name(), "bossW");
    // Turned about the vertical to face back along the road.
    EXPECT_NEAR((model->rotation() * glm::vec3(0, 0, 1)).z, -1, 1e-4f);
    EXPECT_NEAR((model->findChild("levelNameParent")->rotation() * glm::vec3(0, 0, 1)).z, -1, 1e-4f);
    EXPECT_EQ(count(BASE_MSG::MSG_OBSTACLEHIT_LOADED_CHALLENGE), 2);
    // A model the segment brings stays; on the wrong way a new enemy comes as the demon at once.
    Json inPlace = j;
    inPlace["components"][0]["topItemId"] = 1;
    inPlace["children"][0]["children"] = Json::array({Json{{"name", "own"}}});
    // The wrong way is still on here, so the enemy's own model has to give way to row 1's ghostW.
    // With the flag cleared below, the same description keeps its own model.
    auto* f = engine::Prefab::instantiate(inPlace, segment)->getComponent<GameObstacleHitChallenge>();
    step(3);
    EXPECT_TRUE(f->bLoaded);
    ASSERT_EQ(f->object()->findChild("top")->childCount(), 1);
    EXPECT_EQ(f->object()->findChild("top")->child(0)->name(), "ghostW");
    mgrChallengeGame::bWrongWay = false;
    auto* g = engine::Prefab::instantiate(inPlace, segment)->getComponent<GameObstacleHitChallenge>();
    step(3);
    EXPECT_TRUE(g->bLoaded);
    ASSERT_EQ(g->object()->findChild("top")->childCount(), 1);
    EXPECT_EQ(g->object()->findChild("top")->child(0)->name(), "own");
    // A dead enemy is out of the culling.
    e->doHurt(10, e->object()->position(), nullptr);
    EXPECT_FALSE(e->needCheckVisible());
}

// Both hits land on the same enemy, and only the unmarked shot sends the message. Without the
// mark, split shots would split again on each hit.
TEST_F(ChallengeObjectsTest, ATalismanSplitsOnTheFirstHitOfAShotNotOnASplitOne) {
    wear(1015);
    auto* e = enemy(100);
    e->onTriggerEnter(col(bullet(1)));
    auto* split = bullet(1);
    split->bHuanFuDivideShoot = true;
    e->onTriggerEnter(col(split));
    step(2);
    EXPECT_EQ(count(BASE_MSG::MSG_DIVIDED_SHOOT_CHALLENGE), 1);
}

// Builds on the set-up of the objects test, which supplies the segment, helper row 7 and her
// model's template, and so has to run first. The captive has 100 hit points and five effect
// children; her bar fills as the hit points fall.
class CaptiveTest : public ChallengeObjectsTest {
  protected:
    GamePropWomenChallenge* captive = nullptr;
    void SetUp() override {
        ChallengeObjectsTest::SetUp();
        Json fx = Json::array();
        for (int i = 0; i < 5; ++i) fx.push_back({{"name", "s" + std::to_string(i)}});
        Json j = {
            {"name", "w"},
            {"layer", "Prop"},
            {"components", Json::array({Json{{"type", "GamePropWomenChallenge"},
                                             {"helpNpcId", 7},
                                             {"personRoot", {{"ref", "person"}}},
                                             {"effectRoot", {{"ref", "fx"}}},
                                             {"initHp", 100}}})},
            {"children", Json::array({Json{{"name", "person"}}, Json{{"name", "fx"}, {"children", fx}}})}};
        captive = engine::Prefab::instantiate(j, segment)->getComponent<GamePropWomenChallenge>();
        // Her model is loaded during these steps; the first test expects it under the person root
        // right away.
        step(3);
    }
};

TEST_F(CaptiveTest, HerModelStandsDoubleAndNodesFillHerBarByKind) {
    SceneObject* person = captive->object()->findDescendant("person");
    ASSERT_EQ(person->childCount(), 1);
    EXPECT_FLOAT_EQ(person->child(0)->localScale().x, 2);
    // Kind 5 hurts an enemy but does nothing to her.
    captive->onTriggerEnter(col(box<GamePropNodeChallenge>("PropNode", 10, 5)));
    EXPECT_EQ(captive->hp(), 100);
    // Kind 2 works at once, 100 to 90. The spread kind then takes 10 of its 12, as it does from an
    // enemy, and the shot of 15 brings 80 down to 65.
    captive->onTriggerEnter(col(box<GamePropNodeChallenge>("PropNode", 10, 2)));
    EXPECT_EQ(captive->hp(), 90);
    auto* split = box<GamePropNodeChallenge>("PropNode", 12, 4);
    engine::WeakRef<SceneObject> splitRef(split->object());
    captive->onTriggerEnter(col(split));
    step(80);
    EXPECT_EQ(captive->hp(), 80);
    EXPECT_FALSE(splitRef);
    auto* shot = bullet(15);
    captive->onTriggerEnter(col(shot));
    EXPECT_EQ(captive->hp(), 65);
    // A projectile is used up by the contact.
    EXPECT_FALSE(shot->object()->activeSelf());
    // With 35 of 100 gone she stands in the first of the five states.
    EXPECT_EQ(captive->curState(), 1);
    // Three nodes and one shot have touched her, and only the shot makes the hit sound.
    EXPECT_EQ(soundCount("10012"), 1);
}

TEST_F(CaptiveTest, FreedByANodeSheRunsEveryStateReactionAndOpensTheWayChoiceHalfASecondLater) {
    // One node takes all 100 at once, so she goes from no state straight to the fifth. The
    // reactions of the states in between must still run, which is why every effect child ends up
    // switched off.
    captive->onTriggerEnter(col(box<GamePropNodeChallenge>("PropNode", 100, 1)));
    EXPECT_EQ(captive->curState(), 5);
    EXPECT_EQ(soundCount("10012"), 0);  // no projectile, no hit sound
    EXPECT_EQ(soundCount("10030"), 1);
    EXPECT_EQ(soundCount("10023"), 1);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(captive->object()->findDescendant("fx")->child(i)->activeSelf());
    // Later nodes do nothing.
    captive->onTriggerEnter(col(box<GamePropNodeChallenge>("PropNode", 100, 1)));
    EXPECT_EQ(soundCount("10023"), 1);
    // 27 steps stay just short of half a second and the 6 more pass it, so the delay is bracketed
    // from both sides.
    step(27);
    EXPECT_EQ(wayChoices, 0);
    EXPECT_TRUE(captive->object()->activeSelf());
    step(6);
    EXPECT_EQ(wayChoices, 1);
    EXPECT_FALSE(captive->object()->activeSelf());
    // The delay fires once: another 60 steps must not open the choice again.
    step(60);
    EXPECT_EQ(wayChoices, 1);
}

TEST_F(CaptiveTest, ACaptiveGoneWithinHalfASecondOpensNothing) {
    // 200 is twice what she has; hurt beyond the rest still frees her in the normal way.
    captive->onTriggerEnter(col(bullet(200)));
    EXPECT_EQ(captive->curState(), 5);
    step(10);
    // Destroyed while the delay is running. The pending call has to end with her, because it would
    // otherwise act on an object that is gone and open the choice for a captive no longer there.
    captive->object()->destroyImmediate();
    step(60);
    EXPECT_EQ(wayChoices, 0);
}

TEST_F(ChallengeObjectsTest, ThePendantTurnsShowsItsLightsAndEmptiesItsHolder) {
    Json j = {
        {"name", "guajian"},
        {"components",
         Json::array({Json{{"type", "GameGuaJianChallenge"},
                           {"lightEffList", Json::array({Json{{"ref", "l0"}}, Json{{"ref", "l1"}}})},
                           {"bgEffRoot", {{"ref", "bg"}}}}})},
        {"children", Json::array({Json{{"name", "l0"}}, Json{{"name", "l1"}},
                                  Json{{"name", "bg"},
                                       {"children", Json::array({Json{{"name", "a"}}, Json{{"name", "b"}},
                                                                 Json{{"name", "c"}}})}}})}};
    SceneObject* o = engine::Prefab::instantiate(j, nullptr);
    auto* g = o->getComponent<GameGuaJianChallenge>();
    step(1);
    g->hideLightEff();
    EXPECT_FALSE(o->findDescendant("l0")->activeSelf());
    g->showLightEff();
    EXPECT_TRUE(o->findDescendant("l1")->activeSelf());
    g->cleanBgEff();
    // Checked without a step, so the children must have left the root by the time cleanBgEff
    // returns. That lets a new background be added straight away as the only one.
    EXPECT_EQ(o->findDescendant("bg")->childCount(), 0);
    glm::quat before = o->localRotation();
    step(60);
    // The dot product of two equal unit quaternions is 1, so a distance from 1 shows that the
    // pendant has turned during the 60 steps.
    EXPECT_GT(std::abs(glm::dot(before, o->localRotation()) - 1.0f), 1e-3f);
}

}  // namespace
