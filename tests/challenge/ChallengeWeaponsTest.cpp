// The challenge hero's weapons 2 to 6 on a small hero rig: level steps, the reward count, thunder,
// mirrors, orbs, swords, the equipment shots, the ghosts, equipment on and off, the ways.
#include <algorithm>
#include <cmath>
#include <fstream>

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
#include "modes/challenge/ChallengeWeapons.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameFollowerChallenge.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFollower.h"
#include "modes/shared/ScenePool.h"
#include "modes/shared/SharedComponents.h"
#include "app/ChallengeArms.h"
#include "support/AssetFiles.h"

namespace {

using engine::SceneObject;

// A hero on a small stage with tables of round numbers. SetUp loads the tables and templates, but
// the hero exists only after startHero(), so a test can prepare equipment before it. level() and
// equip() change the run's state and then run two frames for the hero to react. nodes(), ghosts()
// and flying() collect what the weapons have put into the scene.
class ChallengeWeaponsTest : public ChallengeSceneFixture {
  protected:
    SceneObject* stage = nullptr;
    SceneObject* carrier = nullptr;
    GamePlayerChallenge* hero = nullptr;

    void SetUp() override {
        ChallengeSceneFixture::SetUp();
        // The base SetUp has just reset the scene, so pointers from an earlier round are stale.
        // The thunder test calls SetUp again in its loop and depends on this.
        hero = nullptr;
        stage = carrier = nullptr;
        // Searching backwards from position 0 makes rfind a prefix test. Keys under node/ get a
        // generated damage node, and the others fall through to templates.
        source = [](const std::string& key) -> RunAssets::TemplatePtr {
            return key.rfind("node/", 0) == 0 ? nodeTemplate(key) : nullptr;
        };
        Json t = challenge_fixture::tables();
        // Weapons 1..6, levels 0..3; number = level, weapon 3 fires 2 a volley.
        Json levels = Json::object();
        for (int w = 1; w <= 6; ++w) {
            Json rows = Json::array();
            for (int l = 0; l <= 3; ++l) {
                std::string ws = std::to_string(w);
                // The rate works as seconds between shots, as the ghosts' interval of 0.5 shows,
                // so 100 puts weapon 1 out of the way of the others. Since number equals the
                // level, the expected counts of ghosts, mirrors, swords and orbs can be read from
                // the level.
                rows.push_back({{"id", ws}, {"level", l}, {"prefab", w == 1 ? "shot.prefab" : w == 3 ? "ghost.prefab" : w == 6 ? "orb.prefab" : "node/w" + ws},
                                {"leiBaoPrefab", "node/leibao"}, {"leiCloudPrefab", "node/cloud"},
                                {"wanJianJuePrefab", "node/wanjian"}, {"extraFeiJianPrefab", "node/extra"},
                                {"followerBulletPrefab", "shot.prefab"}, {"bLast", l == 3}, {"power", 2},
                                {"rate", w == 1 ? 100 : 0.5}, {"range", 10}, {"number", l},
                                {"bulletNum", w == 3 ? 2 : 1}});
            }
            levels[std::to_string(w)] = rows;
        }
        t["challenge_bullet_level_db"] = levels;
        // Row 2 differs from row 1 by a factor of two, so a weapon that wrongly followed the
        // hero's level would show it. The rate level may run past these rows: the equipment test
        // takes it to 4.
        t["challenge_bullet_rate_db"] = {{"1", {{"id", "1"}, {"rate", 1}}}, {"2", {{"id", "2"}, {"rate", 0.5}}}};
        t["challenge_bullet_range_db"] = {{"1", {{"id", "1"}, {"range", 1}}}, {"2", {{"id", "2"}, {"range", 2}}}};
        t["challenge_bullet_power_level_db"] = {{"1", {{"id", "1"}, {"basePowerRatio", 1}}}};
        // Weapon pieces by family: thunder (rate +2), bell (pop shot, 2 extra), mirror (pop 3: ignored),
        // swords, orbs; a hat (rate +1).
        using challenge_fixture::equipRow;
        Json& eq = t["challenge_equip_db"];
        // The fourth argument is the slot. The pieces 2001 to 2005 share slot 2 and replace one
        // another, while the hat 2006 sits in slot 1 beside them.
        eq["2001"] = equipRow(2001, 1, 2, 2, {{"bOwnTianLei", true}, {"addShootRateLevel", 2}, {"bLeiCloud", true}});
        eq["2002"] = equipRow(2002, 1, 3, 2, {{"bOwnFollwer", true}, {"bFollowerPopShoot", true}, {"addFollowerBulletNum", 2}});
        eq["2003"] = equipRow(2003, 1, 4, 2, {{"bOwnBaGuaJing", true}, {"baGuaJingPopShootNum", 3}});
        eq["2004"] = equipRow(2004, 1, 7, 2, {{"bOwnFeiJian", true}, {"addFeijianNum", 1}, {"bWanJianJue", true}, {"bExtraFeijian", true}});
        eq["2005"] = equipRow(2005, 1, 8, 2, {{"bOwnYouMingZhu", true}, {"addYouMingZhuNum", 1}});
        eq["2006"] = equipRow(2006, 1, 6, 1, {{"addShootRateLevel", 1}});
        // The edits above went into a local copy and take effect only here.
        loadTables(t);
        templates["shot.prefab"] = {{"name", "shot"}, {"layer", "Bullet"},
                                    {"components", Json::array({Json{{"type", "GameBulletChallenge"}, {"speed", 10}}})}};
        templates["sword.prefab"] = {{"name", "sword"}, {"layer", "Bullet"},
                                     {"components", Json::array({Json{{"type", "GameBulletChallenge"}, {"speed", 10}}})},
                                     {"children", Json::array({Json{{"name", "blueEff"}}, Json{{"name", "redEff"}}})}};
        // No speed is given, unlike the shot and the sword: an orb is carried round by its ring.
        templates["orb.prefab"] = {{"name", "orb"}, {"components", Json::array({Json{{"type", "GameBulletChallenge"}}})}};
        // The two looks start with guiWawa shown and guiXinniang hidden. The last weapon level
        // swaps them.
        templates["ghost.prefab"] = {
            {"name", "ghost"},
            {"components", Json::array({Json{{"type", "GameFollowerChallenge"},
                                              {"guiWawa", {{"ref", "guiWawa"}}},
                                              {"guiXinniang", {{"ref", "guiXinniang"}}}}})},
            {"children", Json::array({Json{{"name", "guiWawa"}}, Json{{"name", "guiXinniang"}, {"active", false}}})}};
        // Drives the hero's own update once a frame. The null check lets frames run before
        // startHero().
        engine::Engine::instance().addHook(engine::FramePhase::Update, [this] {
            if (hero && hero->isAlive()) hero->customUpdate();
        });
    }
    // A damage node: "node/<kind>" with its hurt box.
    static RunAssets::TemplatePtr nodeTemplate(const std::string& key) {
        return RunAssets::fromBuilder(key, [key](SceneObject* p) {
            // The object is named after its key, which is what nodes() searches for.
            SceneObject* o = engine::Scene::instance().createObject(key, p);
            o->addComponent<GamePropNodeChallenge>();
            return o;
        });
    }
    // Numbers start at 1 and the children start inactive: a prefix of bulletJian, n = 7 and the
    // suffix Challenge give bulletJian1Challenge to bulletJian7Challenge.
    static Json kids(const std::string& prefix, int n, const std::string& suffix = "") {
        Json k = Json::array();
        for (int i = 1; i <= n; ++i) k.push_back({{"name", prefix + std::to_string(i) + suffix}, {"active", false}});
        return k;
    }
    void startHero() {
        // The references are paths from below the stage root, so they hold only while the hero is
        // named player and sits under carrier.
        Json heroJ = {
            {"name", "player"},
            {"layer", "Player"},
            {"components",
             Json::array({Json{{"type", "GamePlayerChallenge"},
                               {"bulletNum", 1},
                               {"tianLeiTriggerBox", {{"ref", "carrier/player/tianLei"}}},
                               {"feiJianTriggerBox", {{"ref", "carrier/player/feiJianBox"}}},
                               {"baGuaJingRoot", {{"ref", "carrier/player/baGuaJingRoot"}}},
                               {"lightBallRoot", {{"ref", "carrier/player/ring1"}}},
                               {"lightBallRoot2", {{"ref", "carrier/player/ring2"}}},
                               {"feiJianRoot", {{"ref", "carrier/player/feiJianRoot"}}},
                               {"feijian", {{"ref", "carrier/player/ride"}}},
                               {"feiJianPrefabList", Json::array({"sword.prefab", "sword.prefab"})}}})},
            {"children",
             Json::array({Json{{"name", "tianLei"},
                               {"active", false},
                               {"components", Json::array({Json{{"type", "BoxCollider"}, {"size", {4, 2, 6}}}})}},
                          Json{{"name", "feiJianBox"}, {"active", false}},
                          Json{{"name", "baGuaJingRoot"}, {"active", false}, {"children", kids("baguajing", 6)}},
                          Json{{"name", "ring1"}, {"active", false}, {"children", kids("holder", 8)}},
                          Json{{"name", "ring2"}, {"active", false}, {"children", kids("holder", 8)}},
                          Json{{"name", "feiJianRoot"}, {"active", false}, {"children", kids("bulletJian", 7, "Challenge")}},
                          Json{{"name", "ride"},
                               {"active", false},
                               {"children", Json::array({Json{{"name", "rideBox"},
                                                              {"components", Json::array({Json{{"type", "BoxCollider"}}})}}})}}})}};
        Json j = {{"name", "stage"}, {"children", Json::array({Json{{"name", "carrier"}, {"children", Json::array({heroJ})}}})}};
        stage = engine::Prefab::instantiate(j, nullptr);
        // A fatal assertion needs a void function and leaves only this helper, not the calling
        // test.
        ASSERT_NE(stage, nullptr);
        for (auto& e : errors) ADD_FAILURE() << e;
        carrier = stage->findDescendant("carrier");
        ASSERT_NE(stage->findDescendant("player"), nullptr);
        hero = stage->findDescendant("player")->getComponent<GamePlayerChallenge>();
        // The run is opened only once the rig stands. The two frames after it let the hero start
        // before a test acts.
        mgrChallengeGame::bStart = true;
        mgrChallengeGame::bPause = false;
        mgrChallengeGame::bRunNodeLoaded = true;
        step(2);
    }
    // All steps are added before any frame runs, but each still sends its own message. The counts
    // of spins and bobs below rely on that.
    void level(int w, int times = 1) {
        for (int i = 0; i < times; ++i) mgrChallengeGame::addBulletLevel(w);
        step(2);
    }
    // The default of 1000 hit points lets an enemy outlast strikes of 20, so it does not vanish in
    // the middle of a check.
    GameObstacleHitChallenge* enemy(glm::vec3 pos, int hp = 1000) {
        SceneObject* o = engine::Scene::instance().createObject("enemy", stage);
        o->setPosition(pos);
        auto* e = o->addComponent<GameObstacleHitChallenge>();
        e->initHp = hp;
        return e;
    }
    std::vector<SceneObject*> nodes(const std::string& key) const {
        std::vector<SceneObject*> out;
        // Inactive nodes are included, so an empty result means that none exists at all.
        for (auto* n : stage->getComponentsInChildren<GamePropNodeChallenge>(true))
            if (n->object()->name() == key) out.push_back(n->object());
        return out;
    }
    std::vector<GameFollowerChallenge*> ghosts() const {
        return hero->object()->getComponentsInChildren<GameFollowerChallenge>(true);
    }
    std::vector<GameBulletChallenge*> flying(int id) const {
        std::vector<GameBulletChallenge*> out;
        // Searches the carrier, not the hero, and leaves out inactive projectiles, so those ended
        // by doDead no longer count.
        for (auto* b : carrier->getComponentsInChildren<GameBulletChallenge>(true))
            if (b->object()->activeInHierarchy() && b->bulletId == id) out.push_back(b);
        return out;
    }
    // Adds a fresh piece at level 1 and puts it into the slot its row names, taking the place of
    // whatever was there. Two frames then let the hero apply the change.
    EquipLevelPtr equip(int equipId) {
        int uid = mgrEquip::addEquip(equipId, 1);
        EquipLevelPtr piece = *mgrEquip::getEquipLevelDict().find(std::to_string(uid));
        mgrEquip::equipToRole(piece->equipType, piece);
        step(2);
        return piece;
    }
    // This angle is an arcsine and covers -90 to 90 degrees, enough for the turns of 30 and 45
    // checked here.
    static float yaw(const SceneObject* o) { return glm::degrees(glm::eulerAngles(o->rotation()).y); }
};

TEST_F(ChallengeWeaponsTest, RepeatedLevelStepsAddNoGhostPastTheCountAndARewardAddsOne) {
    startHero();
    level(3);  // level 1: number 1
    EXPECT_EQ(ghosts().size(), 1u);
    // The same message without a new level: the hero has to compare with the ghosts it already has
    // instead of adding the row's number again.
    for (int i = 0; i < 3; ++i) KVEventDispatcher::DispatchEvent(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE, 3);
    step(3);
    EXPECT_EQ(ghosts().size(), 1u);
    EXPECT_EQ(hero->followerCount, 1);
    mgrChallengeGame::rewardBulletNum = 1;
    // The level's one ghost plus one from the reward makes two.
    KVEventDispatcher::DispatchEvent(MSG::MSG_REWARD_BULLET_NUM_CHALLENGE, 1);
    step(3);
    EXPECT_EQ(ghosts().size(), 2u);
    level(3, 2);  // level 3, the last: number 3, every ghost in its last look
    // The level message fills up to the row's 3, and the ghost from the reward is one of them, so
    // there are three and not four.
    ASSERT_EQ(hero->followPerfabList.size(), 3u);
    // From slot 1 on the offset is half the slot number, positive for odd and negative for even
    // slots: 0.5, -1, 1.5, -2. Slot 0 is the exception at -0.5.
    float xs[] = {-0.5f, 0.5f, -1.0f};
    for (size_t k = 0; k < 3; ++k) {
        SceneObject* g = hero->followPerfabList[k].get();
        EXPECT_EQ(g->localPosition(), glm::vec3(xs[k], 1, 1));
        EXPECT_FALSE(g->findChild("guiWawa")->activeSelf());
        EXPECT_TRUE(g->findChild("guiXinniang")->activeSelf());
    }
    EXPECT_FLOAT_EQ(RunFollower::slotX(3), 1.5f);
    EXPECT_FLOAT_EQ(RunFollower::slotX(4), -2.0f);
    // The mirrors and orbs are safe to repeat too: one spin, one orb per holder.
    level(2);
    level(6);
    for (int i = 0; i < 3; ++i) {
        KVEventDispatcher::DispatchEvent(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE, 6);
        KVEventDispatcher::DispatchEvent(MSG::MSG_REWARD_BULLET_NUM_CHALLENGE, 1);
    }
    step(3);
    SceneObject* ring = stage->findDescendant("ring1");
    ASSERT_EQ(hero->lightBallRoot.get(), ring);
    EXPECT_EQ(mgrChallengeGame::getBulletLevel(6), 1);
    EXPECT_EQ(hero->lightBallNum, 1);
    EXPECT_TRUE(ring->activeSelf());
    // One orb from the level and one from the reward still in force fill holders 1 and 2. The
    // repeated messages must not put a second orb into either.
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(ring->findChild("holder" + std::to_string(k))->childCount(), k <= 2 ? 1 : 0) << k;
    EXPECT_EQ(ring->findChild("holder1")->child(0)->getComponent<GameBulletChallenge>()->bulletId, 6);
}

TEST_F(ChallengeWeaponsTest, TheThunderLimitCountsARewardGivenBeforeTheLevelTwice) {
    for (bool rewardFirst : {true, false}) {
        // Each order of events needs a fresh run, so the fixture is set up and torn down by hand
        // inside the loop.
        SetUp();
        startHero();
        if (rewardFirst) mgrChallengeGame::rewardBulletNum = 1;
        level(4);
        if (!rewardFirst) mgrChallengeGame::rewardBulletNum = 1;
        // Given first, the reward is already part of tianLeiNum, 1 + 1 = 2, and is added again
        // when the limit is formed: 3 strikes. Given afterwards, it counts only in the limit, 1 +
        // 1 = 2.
        EXPECT_EQ(hero->tianLeiNum, rewardFirst ? 2 : 1);
        EXPECT_TRUE(stage->findDescendant("tianLei")->activeSelf());
        // Three enemies, so that the higher limit can be reached and the lower one leaves an enemy
        // unstruck.
        for (int i = 0; i < 3; ++i)
            KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_BULLET_TIAN_LEI_TRIGGER_ENTER_CHALLENGE,
                                                enemy(glm::vec3(i, 0, -5)));
        step(40);  // due once its interval has passed since the start
        auto strikes = nodes("node/w4");
        EXPECT_EQ(strikes.size(), rewardFirst ? 3u : 2u);
        // At the enemy, with floor(H x D(4)) = floor(A 2 x atk 5 x P 1 x 2).
        ASSERT_FALSE(strikes.empty());
        EXPECT_EQ(strikes[0]->position(), glm::vec3(0, 0, -5));
        EXPECT_EQ(strikes[0]->getComponent<GamePropNodeChallenge>()->getHurtNum(), 20);
        TearDown();
    }
    // The framework runs TearDown once more after the body, and this gives it a fixture that is
    // set up.
    SetUp();
}

TEST_F(ChallengeWeaponsTest, AnEnemyInABoxBeforeTheWeaponOrGoneBeforeItsStrikeIsNoTarget) {
    startHero();
    auto* early = enemy(glm::vec3(0, 0, -4));
    // Enter messages that arrive while the weapon is not owned are dropped, not kept for later.
    // Hence both lists are still empty after the weapons come.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_BULLET_TIAN_LEI_TRIGGER_ENTER_CHALLENGE, early);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_FEI_JIAN_TRIGGER_ENTER_CHALLENGE, early);
    level(4);
    level(5);
    EXPECT_TRUE(hero->tianLeiEnemyList.empty());
    EXPECT_TRUE(hero->feiJianEnemyList.empty());
    // Level 2 of thunder: the box reaches G(4) ahead.
    level(4);
    auto* box = stage->findDescendant("tianLei")->getComponent<engine::BoxCollider>();
    // The depth grows from the rig's 6 to 10. With the centre at half of that the box spans 0 to
    // -10, so its near face stays at the hero.
    EXPECT_EQ(box->size(), glm::vec3(4, 2, 10));
    EXPECT_EQ(box->center(), glm::vec3(0, 0, -5));
    // Entered, then gone before the strike's model arrives: skipped.
    auto* late = enemy(glm::vec3(1, 0, -4));
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_BULLET_TIAN_LEI_TRIGGER_ENTER_CHALLENGE, late);
    // A time far in the past makes the next strike due at once.
    hero->lastShootTianLeiTime = -100;
    step(1);  // fired; the model comes next frame
    // The enemy has to go between the shot and the arrival of the model, so the steps of one and
    // three frames matter.
    late->object()->destroyImmediate();
    step(3);
    EXPECT_TRUE(nodes("node/w4").empty());
    // The enemy that is gone must also leave the target list, or a later strike would pick it.
    EXPECT_TRUE(hero->tianLeiEnemyList.empty());
}

TEST_F(ChallengeWeaponsTest, MirrorBeamsSitInARowAndPopBeamsTurn) {
    startHero();
    level(2, 3);  // three mirrors
    EXPECT_EQ(hero->baGuaJingNum, 3);
    SceneObject* root = stage->findDescendant("baGuaJingRoot");
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(root->findChild("baguajing" + std::to_string(k))->activeSelf(), k <= 3);
    // 40 frames are 0.67 s, past the interval of 0.5.
    step(40);
    auto beams = nodes("node/w2");
    ASSERT_GE(beams.size(), 3u);
    std::vector<float> xs;
    for (size_t i = 0; i < 3; ++i) xs.push_back(beams[i]->position().x - hero->object()->position().x);
    // Half the index with alternating sign: 0, 0.5, -1. Unlike the ghosts, the first beam is in
    // the middle.
    EXPECT_NEAR(xs[0], 0, 1e-4f);
    EXPECT_NEAR(xs[1], 0.5f, 1e-4f);
    EXPECT_NEAR(xs[2], -1.0f, 1e-4f);
    // The beam is stretched to the weapon's range of 10.
    EXPECT_NEAR(beams[0]->localScale().z, 10, 1e-4f);
    // One turn per level event, the running ones kept.
    EXPECT_EQ(engine::Tweens::kill(root), 3);
    // Pop shots: one beam turns R or -R, two turn R and -R with R 45 or 30.
    for (int popNum : {1, 2}) {
        // Beams from the regular volley carry the same name and would be counted among the pop
        // shots.
        for (auto* b : nodes("node/w2")) b->destroyImmediate();
        hero->baGuaJingPopShootNum = popNum;
        hero->tryPopShootBaGuaJing(enemy(glm::vec3(0, 0, -6)));
        step(2);
        auto pops = nodes("node/w2");
        ASSERT_EQ(pops.size(), static_cast<size_t>(popNum));
        float r = yaw(pops[0]);
        // Size and sign of the turn are random, so every permitted value has to pass.
        EXPECT_TRUE(std::fabs(std::fabs(r) - 45) < 0.01f || std::fabs(std::fabs(r) - 30) < 0.01f) << r;
        if (popNum == 2) {
            EXPECT_NEAR(yaw(pops[1]), -r, 0.01f);
        }
        EXPECT_TRUE(pops[0]->getComponent<GamePropNodeChallenge>()->bBaGuaJingPopShoot);
        // The beam starts one up and two further along negative z than the enemy at (0, 0, -6).
        EXPECT_EQ(pops[0]->position(), glm::vec3(0, 1, -8));
    }
}

TEST_F(ChallengeWeaponsTest, SwordsFlyParallelAtTheirTargetFromTheTurnedCarrier) {
    auto shots = ChallengeWeapons::swordShots(5);
    ASSERT_EQ(shots.size(), 5u);
    // Spaced by 0.3 and centred on 0, so five shots begin at 2 x 0.3 = 0.6.
    float off[] = {0.6f, 0.3f, 0, -0.3f, -0.6f};
    bool late[] = {true, false, false, true, false};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(shots[i].xOffset, off[i]);
        EXPECT_EQ(shots[i].delayed, late[i]);
    }
    // The count is capped at 12, however many are asked for.
    EXPECT_EQ(ChallengeWeapons::swordShots(20).size(), 12u);
    startHero();
    // With the carrier turned, local and world directions differ, so a sword aimed in the wrong
    // space would miss the direction checked below.
    carrier->setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    level(5, 2);
    EXPECT_EQ(hero->feiJianNum, 2);
    SceneObject* root = stage->findDescendant("feiJianRoot");
    EXPECT_TRUE(root->findChild("bulletJian2Challenge")->activeSelf());
    EXPECT_FALSE(root->findChild("bulletJian3Challenge")->activeSelf());
    // One more bob per level event (six now): the root rises by up to 0.1 for each, no further.
    for (int i = 0; i < 4; ++i) KVEventDispatcher::DispatchEvent(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE, 5);
    // Read before the queued messages arrive, so the rise is measured from here.
    float rest = root->localPosition().y;
    float top = rest;
    for (int i = 0; i < 130; ++i) {
        step(1);
        top = std::max(top, root->localPosition().y);
    }
    // More than 0.1 proves that several bobs add up. Six of them can give 0.6 at the most.
    EXPECT_GT(top - rest, 0.1f + 1e-3f);
    EXPECT_LE(top - rest, 0.6f + 1e-3f);
    // The offset (3, 0, 4) has length 5, which gives the unit direction (0.6, 0, 0.8) used below.
    auto* target = enemy(hero->object()->position() + glm::vec3(3, 0, 4));
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_FEI_JIAN_TRIGGER_ENTER_CHALLENGE, target);
    glm::vec3 start = hero->object()->position();
    step(1);
    auto swords = flying(5);
    ASSERT_EQ(swords.size(), 2u);
    EXPECT_TRUE(swords[0]->object()->findChild("blueEff")->activeSelf() == false);
    step(20);
    // Both moved along the hero-to-target direction in the world.
    for (auto* s : swords) {
        glm::vec3 moved = s->object()->position() - start;
        // For unit vectors the length of the cross product is the sine of the angle between them.
        // Below 0.1 means less than about 6 degrees, which leaves room for the sideways offset of
        // each sword.
        glm::vec3 side = glm::cross(glm::normalize(moved), glm::vec3(0.6f, 0, 0.8f));
        EXPECT_LT(glm::length(side), 0.1f);
    }
    EXPECT_EQ(swords[0]->poolKey(), "BulletChallenge5");
}

TEST_F(ChallengeWeaponsTest, CloudAndStrikeComeOnTheMiddleLineTenAheadEveryFiveSeconds) {
    startHero();
    // An x of 2 tells the middle line from the carrier's own line: the strike is expected at x = 0
    // and at z = -30 - 10 = -40.
    stage->findDescendant("carrier")->setPosition(glm::vec3(2, 0, -30));
    equip(2001);  // thunder piece with the cloud
    // Both pieces use slot 2, so wearing this one takes the thunder piece off.
    equip(2004);  // replaced by the sword piece: the cloud goes, the strike comes
    EXPECT_FALSE(hero->bLeiCloud);
    EXPECT_TRUE(hero->bWanJianJue);
    // Every 5 s from the start of the game clock.
    auto at = [](double s) {
        while (engine::Engine::instance().clock().time() < s) engine::Engine::instance().step(1.0 / 60);
    };
    // The checks at 4.9 and 5.1 bracket the moment of the strike.
    at(4.9);
    EXPECT_TRUE(nodes("node/wanjian").empty());
    at(5.1);
    auto strikes = nodes("node/wanjian");
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_EQ(strikes[0]->position(), glm::vec3(0, 0, -40));
    EXPECT_EQ(strikes[0]->getComponent<GamePropNodeChallenge>()->getHurtNum(), 5);  // floor(H x atk)
    at(7.2);  // ended after 2 s, not again before 10 s
    EXPECT_TRUE(nodes("node/wanjian").empty());
    at(9.9);
    EXPECT_TRUE(nodes("node/wanjian").empty());
    at(10.1);
    EXPECT_EQ(nodes("node/wanjian").size(), 1u);
}

TEST_F(ChallengeWeaponsTest, GhostsKeepTheirRangeAndEachPopsThree) {
    startHero();
    level(3, 2);  // two ghosts
    step(2);
    ASSERT_EQ(ghosts().size(), 2u);
    // Volley: the bell's two in the hero's fan, power floor(2 x 5 x 1 x 2).
    step(40);
    auto shots = flying(3);
    ASSERT_FALSE(shots.empty());
    // 2 x 5 x 1 x 2 = 20.
    EXPECT_EQ(shots[0]->power, 20);
    hero->bulletRangeLevel = 2;  // a range gate after the ghosts came
    setAmount("40", 10);         // blessings do not reach the ghosts' interval and range
    // The ghosts keep the 10 of their own row although the hero's range level has been raised.
    for (auto* g : ghosts()) EXPECT_NEAR(g->getShootRange(), 10, 1e-4f);
    EXPECT_NEAR(ghosts()[0]->getShootInterval(), 0.5f, 1e-5f);
    // Ends the volley so that the later count of weapon 3 holds pop shots alone.
    for (auto* s : shots) s->doDead();
    // No bell piece, no pop shot; a bell piece with 2 extra: three from every ghost.
    auto* e = enemy(glm::vec3(0, 0, -10));
    // A last shot far in the future keeps the ghosts from firing volleys of their own during the
    // pop check.
    for (auto* g : ghosts()) g->lastShootTime = 1e9f;
    equip(2002);
    step(2);  // the re-granted level reloads the ghosts' model
    ASSERT_EQ(ghosts().size(), 2u);  // the bell piece re-grants the level held: no ghost past its count
    for (auto* g : ghosts()) g->tryPopShoot(e);
    step(4);
    auto pops = flying(3);
    // Two ghosts with 1 + 2 shots each.
    ASSERT_EQ(pops.size(), 6u);
    for (auto* p : pops) EXPECT_TRUE(p->bLingDangPopShoot);
    // The game over stops them until the revive.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{true, false, 0, false});
    // The hero's ghosts are stopped, not destroyed, so reviveWeapons can set the same ones going
    // again.
    EXPECT_TRUE(ghosts()[0]->dead);
    hero->reviveWeapons();
    EXPECT_FALSE(ghosts()[0]->dead);
    // A level change of the bell destroys the pooled projectiles of the old model.
    for (auto* p : flying(3)) p->doDead();
    // Makes sure the pool holds something first, as an empty pool would pass the next check for
    // nothing.
    ASSERT_GT(ScenePool::count("BulletChallenge3"), 0u);
    level(3);
    EXPECT_EQ(ScenePool::count("BulletChallenge3"), 0u);
    // Searches inactive objects too: the old projectiles must be destroyed, not just dropped from
    // the pool.
    EXPECT_EQ(engine::Scene::instance().find("shot", true), nullptr);
}

TEST_F(ChallengeWeaponsTest, EquipmentCountsOncePerPieceAndTakingItOffUndoesIt) {
    // Worn before the hero exists, so no equip message reaches it and it has to read the equipment
    // when it is created.
    EquipLevelPtr hat;
    {
        int uid = mgrEquip::addEquip(2006, 1);
        hat = *mgrEquip::getEquipLevelDict().find(std::to_string(uid));
        mgrEquip::equipToRole(1, hat);
    }
    startHero();
    EXPECT_EQ(hero->bulletRateLevel, 2);  // the hat, applied at creation
    listen({MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE});
    equip(2002);  // bell: weapon 3 at level 1, one event
    EXPECT_EQ(mgrChallengeGame::getBulletLevel(3), 1);
    EXPECT_EQ(count(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE), 1);
    // A re-apply (any equip event) adds no second rate bonus and no second weapon-3 event.
    KVEventDispatcher::DispatchEvent(MSG::MSG_EQUIP_TO_ROLE_SUC_CHALLENGE);
    step(2);
    EXPECT_EQ(hero->bulletRateLevel, 2);
    EXPECT_EQ(count(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE), 1);
    EXPECT_EQ(ghosts().size(), 1u);
    // The bell off: its level and its last ghost go.
    mgrEquip::unequipFromRole(2);
    step(2);
    EXPECT_EQ(mgrChallengeGame::getBulletLevel(3), 0);
    EXPECT_TRUE(ghosts().empty());
    EXPECT_EQ(hero->followerCount, 0);
    // A mirror piece's pop shot of 3 is ignored.
    equip(2003);
    EXPECT_EQ(hero->baGuaJingPopShootNum, 0);
    EXPECT_EQ(mgrChallengeGame::getBulletLevel(2), 1);
    // The thunder piece replaces it: its rate bonus once, off again with it.
    equip(2001);
    // 1 to begin with, 1 from the hat and 2 from the thunder piece.
    EXPECT_EQ(hero->bulletRateLevel, 4);
    EXPECT_EQ(mgrChallengeGame::getBulletLevel(2), 0);
    KVEventDispatcher::DispatchEvent(MSG::MSG_EQUIP_TO_ROLE_SUC_CHALLENGE);
    step(2);
    EXPECT_EQ(hero->bulletRateLevel, 4);
    mgrEquip::unequipFromRole(2);
    mgrEquip::unequipFromRole(1);
    step(2);
    // Back at the starting level: each bonus was taken away exactly as often as it was added.
    EXPECT_EQ(hero->bulletRateLevel, 1);
    EXPECT_FALSE(stage->findDescendant("tianLei")->activeSelf());
    // The orb piece: two extra orbs; off, the rings hide.
    equip(2005);
    step(2);
    auto* ring = stage->findDescendant("ring1");
    // One orb from level 1 and two from the piece fill holders 1 to 3.
    EXPECT_EQ(ring->findChild("holder3")->childCount(), 1);
    EXPECT_EQ(ring->findChild("holder4")->childCount(), 0);
    mgrEquip::unequipFromRole(2);
    step(2);
    EXPECT_FALSE(ring->activeSelf());
    // With no piece left the hero's hit points are the bare base again, so nothing from the
    // equipment remains.
    EXPECT_EQ(hero->hpNum, mgrChallengeGame::getBaseHpNum());
}

TEST_F(ChallengeWeaponsTest, TheRightWayRaisesEveryWeaponAndTheGoldenImmortalSwordStrikes) {
    startHero();
    level(1);
    level(2, 3);  // at its top already
    listen({MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE});
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_RIGHT_WAY_START_CHALLENGE);
    step(2);
    // One message per weapon, including weapon 2, which cannot rise above 3.
    EXPECT_EQ(count(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE), 6);
    // Weapon 1 goes from 1 to 2, and the weapons not yet owned from 0 to 1.
    EXPECT_EQ(mgrChallengeGame::getBulletLevel(1), 2);
    EXPECT_EQ(mgrChallengeGame::getBulletLevel(2), 3);
    for (int w = 3; w <= 6; ++w) EXPECT_EQ(mgrChallengeGame::getBulletLevel(w), 1) << w;
    // The raised weapons must also be on the hero's own list, not just in the level dictionary.
    for (int w = 1; w <= 6; ++w) EXPECT_NE(std::find(hero->bulletIdList.begin(), hero->bulletIdList.end(), w), hero->bulletIdList.end());
    SceneObject* ride = stage->findDescendant("ride");
    EXPECT_TRUE(ride->activeSelf());
    // At this stage the ride is only a sight. Its box is switched on by the later message, along
    // with the growth from half to full size.
    EXPECT_FALSE(ride->findChild("rideBox")->getComponent<engine::BoxCollider>()->enabled());
    step(40);
    EXPECT_NEAR(ride->localScale().x, 0.5f, 1e-3f);
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_RIGHT_WAY_BECOME_JIN_XIAN_CHALLENGE);
    step(70);
    EXPECT_TRUE(hero->bJinXian);
    EXPECT_TRUE(ride->findChild("rideBox")->getComponent<engine::BoxCollider>()->enabled());
    EXPECT_NEAR(ride->localScale().x, 1.0f, 1e-3f);
    // The wrong way raises the attack level by five.
    int before = mgrChallengeGame::roleAtkLevel;
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE);
    // The attack table ends at level 5, so from level 1 the sum of 6 is held at 5.
    EXPECT_EQ(mgrChallengeGame::roleAtkLevel, std::min(before + 5, 5));
}

TEST_F(ChallengeWeaponsTest, AWallDeathLeavesNoKillerAndTheOrbsStopTillTheRevive) {
    startHero();
    level(6);
    auto* e = enemy(glm::vec3(0, 0, -3), 1);
    // A killer is set beforehand, so that an empty reference afterwards proves that the wall's
    // death cleared it.
    hero->killObj = engine::WeakRef<GameObstacleHitChallenge>(e);
    SceneObject* w = engine::Scene::instance().createObject("wall");
    // The wall carries both the layer and the tag a deadly wall has in the run.
    w->setLayer(engine::Layers::nameToLayer("Prop"));
    w->setTag("WallDead");
    auto* c = w->addComponent<engine::BoxCollider>();
    // Called directly, so the outcome does not depend on the physics step finding the overlap.
    hero->onTriggerEnter(*c);
    EXPECT_TRUE(hero->dead);
    EXPECT_FALSE(hero->killObj);
    SceneObject* ring = stage->findDescendant("ring1");
    EXPECT_FALSE(ring->activeSelf());
    // No spin may be left running on the hidden ring. After the revive exactly one runs, not one
    // on top of an old one.
    EXPECT_EQ(engine::Tweens::kill(ring), 0);
    hero->reviveWeapons();
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_EQ(engine::Tweens::kill(ring), 1);
}

TEST_F(ChallengeWeaponsTest, TheSplitShotComesFromTheEnemyShiftedAlike) {
    // A single shot has no middle to spread around, so the flag picks its side. With three shots
    // the fan spans -15 to 15.
    auto one = ChallengeWeapons::splitShots(1, true);
    EXPECT_FLOAT_EQ(one[0].yaw, 15);
    EXPECT_FLOAT_EQ(ChallengeWeapons::splitShots(1, false)[0].yaw, -15);
    auto three = ChallengeWeapons::splitShots(3, true);
    EXPECT_FLOAT_EQ(three[0].yaw, -15);
    EXPECT_TRUE(three[0].delayed);
    EXPECT_FLOAT_EQ(three[2].yaw, 15);
    // Three shots spread evenly over twice the angle, and the outer two carry the delay.
    auto pop = ChallengeWeapons::popShots(3, 45);
    EXPECT_FLOAT_EQ(pop[0].yaw, -45);
    EXPECT_FLOAT_EQ(pop[1].yaw, 0);
    EXPECT_FLOAT_EQ(pop[2].yaw, 45);
    EXPECT_TRUE(pop[0].delayed && !pop[1].delayed && pop[2].delayed);
    startHero();
    step(2);
    // The number of split shots follows the hero's bulletNum.
    hero->bulletNum = 2;
    auto* e = enemy(glm::vec3(1, 0, -8));
    hero->tryDivideShoot(e);
    step(1);
    // Split shots carry bulletId 0, not the id of a weapon, so they are found under 0.
    auto split = flying(0);
    ASSERT_EQ(split.size(), 2u);
    for (auto* s : split) {
        EXPECT_TRUE(s->bHuanFuDivideShoot);
        // The start lies two beyond the enemy, -8 - 2 = -10. One frame at speed 10 moves a shot by
        // about 0.17, within the tolerance.
        EXPECT_NEAR(s->object()->position().z, -10, 0.5f);
    }
}

}  // namespace

namespace {

Json readAsset(const std::string& key) { return readAssetJson(key); }

TEST_F(ChallengeWeaponsTest, TheCommittedWeaponModelsBuildWithTheirKinds) {
    Json cfg = readAsset("Assets/Game/cfg/allCfgDb.json");
    ASSERT_FALSE(cfg.is_null());
    const Json& levels = cfg["challenge_bullet_level_db"];
    // The last row of a weapon is taken here and below, so the models of the top level are the
    // ones checked.
    const Json& top = levels["2"].back();
    // Asset key, damage kind (0: a projectile, -1: the ghost).
    std::vector<std::pair<std::string, int>> cases = {
        {top["prefab"], 1},
        {levels["4"].back()["prefab"], 3},
        {levels["4"].back()["leiBaoPrefab"], 3},
        {levels["4"].back()["leiCloudPrefab"], 4},
        {levels["5"].back()["wanJianJuePrefab"], 4},
        {levels["5"].back()["extraFeiJianPrefab"], 2},
        {"Assets/Game/res/prefab/challengeStage/map/prop2NodeLanFu.prefab", 2},
        {levels["6"].back()["prefab"], 0},
        {levels["3"].back()["followerBulletPrefab"], 0},
        {"Assets/Game/res/prefab/challengeStage/map/bulletLightBallBombChallenge.prefab", 0},
        {levels["3"].back()["prefab"], -1},
    };
    // Twelve sword models, as many as swordShots hands out at the most.
    for (int k = 1; k <= 12; ++k)
        cases.push_back({"Assets/Game/res/prefab/challenge/bullet/feijian" + std::to_string(k) + ".prefab", 0});
    for (const auto& [key, kind] : cases) {
        Json j = readAsset(key);
        ASSERT_FALSE(j.is_null()) << key;
        std::vector<std::string> problems;
        // With a list to fill, references that do not resolve and similar troubles are reported by
        // name, next to the asset key.
        SceneObject* o = engine::Prefab::instantiate(j, nullptr, &problems);
        ASSERT_NE(o, nullptr) << key;
        EXPECT_TRUE(problems.empty()) << key << ": " << (problems.empty() ? "" : problems[0]);
        if (kind > 0) {
            auto* node = o->getComponent<GamePropNodeChallenge>();
            ASSERT_NE(node, nullptr) << key;
            EXPECT_EQ(node->propId, kind) << key;
            EXPECT_EQ(engine::Layers::layerToName(o->layer()), "PropNode") << key;
        } else if (kind == 0) {
            EXPECT_NE(o->getComponent<GameBulletChallenge>(), nullptr) << key;
        } else {
            auto* ghost = o->getComponent<GameFollowerChallenge>();
            ASSERT_NE(ghost, nullptr);
            // The two looks are references inside the model, so this shows that they resolved to
            // real children.
            EXPECT_NE(ghost->guiWawa.get(), nullptr);
            EXPECT_NE(ghost->guiXinniang.get(), nullptr);
        }
        // Removed at once, so the models do not pile up in the scene from one case to the next.
        o->destroyImmediate();
    }
}

TEST_F(ChallengeWeaponsTest, AStrikeNobodyRemovesEndsItself) {
    Json cfg = readAsset("Assets/Game/cfg/allCfgDb.json");
    Json j = readAsset(cfg["challenge_bullet_level_db"]["4"].back()["prefab"]);
    SceneObject* strike = engine::Prefab::instantiate(j, nullptr);
    ASSERT_NE(strike, nullptr);
    // The weak reference turns false once the object is destroyed, where a plain pointer could not
    // be asked.
    engine::WeakRef<SceneObject> ref(strike);
    // Still there after half a second and gone after a whole one, with nobody else removing it.
    step(30);
    EXPECT_TRUE(ref);
    step(30);
    EXPECT_FALSE(ref);
}

TEST_F(ChallengeWeaponsTest, TheScriptedArmsRaiseEveryWeaponAndWearABell) {
    startHero();
    listen({MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE});
    ChallengeArms::raiseAll();
    ASSERT_TRUE(ChallengeArms::equipBell());
    step(4);
    EXPECT_EQ(ChallengeArms::levelsText(), "weapons=1:3,2:3,3:3,4:3,5:3,6:3");
    // Six weapons with three steps each make 18. The bell grants a level weapon 3 already has,
    // which is announced once more: 19.
    EXPECT_EQ(count(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE), 6 * 3 + 1);  // one a level, and the bell's
    EXPECT_EQ(mgrEquip::getEquippedByTypeId(2)->equipId, 2002);
    // The row of level 3 allows three ghosts, and the bell adds none to them.
    EXPECT_EQ(ghosts().size(), 3u);
}

}  // namespace
