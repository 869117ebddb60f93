// The challenge hero as it ships: the packed stage template with its road, the shipped tables. What a
// piece put on in the lobby does to the run, what the revive strikes, what the golden immortal's sword
// kills.
#include <fstream>

#include "ChallengeSceneFixture.h"
#include "engine/physics/Collider.h"
#include "engine/prefab/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/BASE_MSG.h"
#include "framework/data/db.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "support/PackedContent.h"

namespace {

using engine::SceneObject;
using M = mgrChallengeGame;

class ShippedHeroTest : public ChallengeSceneFixture {
  protected:
    Json shipped;
    SceneObject* stage = nullptr;
    GamePlayerChallenge* hero = nullptr;

    void SetUp() override {
        ChallengeSceneFixture::SetUp();
        std::ifstream in(CfgLoader::sourceAssetPath());
        shipped = Json::parse(in, nullptr, false);
        ASSERT_TRUE(shipped.is_object());
        loadTables(shipped);
        source = [](const std::string& key) -> RunAssets::TemplatePtr {
            Json j = support::packedTemplate(key);
            if (j.is_null()) return nullptr;
            return RunAssets::fromBuilder(key,
                                          [j](SceneObject* p) { return engine::Prefab::instantiate(j, p); });
        };
    }
    // A stage's packed template in the scene, its road loaded and its enemies scaled.
    void openStage(const std::string& id = "1") {
        if (stage) stage->destroyImmediate();
        M::curStageId = id;
        std::string key = shipped["challenge_stage_db"][id].value("prefab", "");
        Json j = support::packedTemplate(key);
        ASSERT_FALSE(j.is_null()) << key << " is not packed";
        stage = engine::Prefab::instantiate(j, nullptr);
        ASSERT_NE(stage, nullptr);
        step(20);
        auto heroes = stage->getComponentsInChildren<GamePlayerChallenge>(true);
        ASSERT_EQ(heroes.size(), 1u);
        hero = heroes[0];
    }
    std::vector<GameObstacleHitChallenge*> roadEnemies() const {
        std::vector<GameObstacleHitChallenge*> out;
        for (auto* e : stage->getComponentsInChildren<GameObstacleHitChallenge>(false))
            if (e->hp() > 0) out.push_back(e);
        return out;
    }
    static int wear(int equipId) {
        int id = mgrEquip::addEquip(equipId, 1);
        const EquipLevelPtr* p = mgrEquip::getEquipLevelDict().find(std::to_string(id));
        if (!p) return 0;
        mgrEquip::equipToRole(db::get_challenge_equip_db(equipId)->equipType, *p);
        return id;
    }
};

TEST_F(ShippedHeroTest, APiecePutOnInTheLobbyGivesTheRunItsHitPointsAndAttack) {
    // Shipped rows: 1029 a robe (+50 HP), 1001 a sword (+10 attack), 1025 a hat (+5 % attack).
    struct Case {
        const char* name;
        std::vector<int> pieces;
        bool hpMoves, atkMoves;
    } cases[] = {
        {"a robe into the empty cloth slot", {1029}, true, false},
        {"a weapon into the empty weapon slot", {1001}, false, true},
        {"a hat into the empty hat slot", {1025}, false, true},
        {"a better robe replaces the worn one", {1029, 1032}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mgrEquip::resetForTests();
        wear(1001);  // the hat's percentage needs some attack to show
        openStage();
        step(2);
        if (c.pieces.size() > 1) {
            wear(c.pieces[0]);
            step(2);
        }
        int hpBefore = M::getBaseHpNum(), atkBefore = M::getBaseAtkNum();
        ASSERT_EQ(hero->hpNum, hpBefore);
        ASSERT_EQ(hero->atkNum, atkBefore);
        ASSERT_NE(wear(c.pieces.back()), 0);
        step(2);
        EXPECT_EQ(M::getBaseHpNum() != hpBefore, c.hpMoves);
        EXPECT_EQ(hero->hpNum, M::getBaseHpNum());
        EXPECT_EQ(hero->atkNum, M::getBaseAtkNum());
    }
}

TEST_F(ShippedHeroTest, TheReviveStrikesTheEnemiesAroundTheHero) {
    openStage();
    M::bStart = true;
    M::bRunNodeLoaded = true;
    auto enemies = roadEnemies();
    ASSERT_GE(enemies.size(), 3u);
    // Two beside the hero, out of its own reach; one far ahead.
    glm::vec3 at = hero->object()->position();
    enemies[0]->object()->setPosition(at + glm::vec3(2.2f, 0, 1));
    enemies[1]->object()->setPosition(at + glm::vec3(-2.2f, 0, -1));
    enemies[2]->object()->setPosition(at + glm::vec3(0, 0, 60));
    step(2);
    EXPECT_EQ(hero->reviveCanHurtEnemyList.size(), 2u);
    hero->dead = true;
    M::bPause = true;
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_REVIVE_CHALLENGE);
    step(2);
    EXPECT_EQ(enemies[0]->hp(), 0);
    EXPECT_EQ(enemies[1]->hp(), 0);
    EXPECT_GT(enemies[2]->hp(), 0);
    EXPECT_TRUE(hero->reviveCanHurtEnemyList.empty());
}

TEST_F(ShippedHeroTest, TheGoldenImmortalsSwordKillsWhatItTouches) {
    openStage();
    M::bStart = true;
    M::bRunNodeLoaded = true;
    M::bRightWay = true;
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_RIGHT_WAY_START_CHALLENGE);
    step(40);
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_RIGHT_WAY_BECOME_JIN_XIAN_CHALLENGE);
    step(70);
    SceneObject* sword = hero->feijian.get();
    ASSERT_NE(sword, nullptr);
    ASSERT_TRUE(sword->activeInHierarchy());
    auto* box = sword->getComponent<engine::Collider>();
    ASSERT_TRUE(box && box->enabled());
    auto enemies = roadEnemies();
    ASSERT_FALSE(enemies.empty());
    // Stronger than the hero: only the sword can break it.
    GameObstacleHitChallenge* e = enemies[0];
    hero->hpNum = 1;
    ASSERT_GT(e->hp(), hero->hpNum);
    e->onTriggerEnter(*box);
    EXPECT_EQ(e->hp(), 0);
    EXPECT_FALSE(hero->dead);
}

TEST_F(ShippedHeroTest, EnemyPilesStandAtMostSixHighOnEveryStage) {
    // The stage's ratio lifts the hit points above the start value from the first segment on.
    for (const char* id : {"1", "12"}) {
        SCOPED_TRACE(std::string("stage ") + id);
        openStage(id);
        int above = 0;
        auto enemies = roadEnemies();
        ASSERT_FALSE(enemies.empty());
        for (auto* e : enemies) {
            above += e->hp() > e->initHp;
            SceneObject* top = e->topItem.get();
            ASSERT_NE(top, nullptr);
            EXPECT_LE(top->localPosition().y, 6 * 0.14f + 1e-4f) << e->object()->name() << " hp " << e->hp();
            int shown = 0;
            for (auto& seg : e->bedItems)
                if (SceneObject* s = seg.get()) shown += s->activeSelf();
            EXPECT_EQ(shown, std::min<int>(6, static_cast<int>(e->bedItems.size())));
        }
        EXPECT_GT(above, 0) << "no enemy above its start value: the cap is not tried";
    }
}

// The world bottom and top of an upright box part (a unit box scaled to its size).
std::pair<float, float> boxSpan(SceneObject* part) {
    if (!part) return {0, 0};
    float half = part->lossyScale().y / 2;
    return {part->position().y - half, part->position().y + half};
}

// Every enemy's hit points stand clear over its name plate (妖, 首领), on every stage.
TEST_F(ShippedHeroTest, EnemyNumbersStandClearOfTheirNamePlates) {
    int seen = 0;
    for (auto& [id, row] : shipped["challenge_stage_db"].items()) {
        openStage(id);
        if (HasFatalFailure()) return;
        for (GameObstacleHitChallenge* e : roadEnemies()) {
            if (e->bBigBoss) continue;  // its number hangs before its chest
            SceneObject* number = e->object()->findChild("number");
            SceneObject* plate = e->object()->findDescendant("levelNameParent");
            ASSERT_TRUE(number && plate) << e->object()->name();
            ASSERT_TRUE(number->findChild("back") && plate->findChild("back")) << e->object()->name();
            auto n = boxSpan(number->findChild("back"));
            auto p = boxSpan(plate->findChild("back"));
            EXPECT_GE(n.first - p.second, 0.15f) << "stage " << id << " " << e->object()->name();
            ++seen;
        }
    }
    EXPECT_GT(seen, 20);
}

// A gate's word shows under the hero on the screen, not over the road ahead of him.
TEST_F(ShippedHeroTest, AGatesWordShowsUnderTheHeroClearOfTheRoadAhead) {
    openStage();
    ASSERT_TRUE(hero->mainCamera.get());
    engine::Camera::setScreenSize(576, 1024);
    for (int effect : {4, -1}) {
        if (effect > 0)
            hero->playAddEffect(effect);
        else
            hero->playReduceEffect(-effect);
        step(2);
        SceneObject* word = nullptr;
        for (auto* t : hero->object()->getComponentsInChildren<engine::TextMesh>(false))
            if (t->text == (effect > 0 ? "生命提升" : "攻速降低")) word = t->object();
        ASSERT_TRUE(word) << effect;
        engine::Camera* cam = hero->mainCamera.get();
        glm::vec3 w = cam->worldToScreenPoint(word->position());
        glm::vec3 feet = cam->worldToScreenPoint(hero->object()->position() - glm::vec3(0, 0.6f, 0));
        // Screen y grows upwards: the word sits below the hero's feet, on the screen.
        EXPECT_LT(w.y, feet.y) << effect;
        EXPECT_GT(w.y, 0) << effect << ": out of sight";
        step(90);
    }
}

}  // namespace
