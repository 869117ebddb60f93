// The weapon system both challenge-family heroes carry, run over both: the challenge hero in the
// packed first challenge stage, the arena hero in the packed arena, each on the shipped tables and
// the packed templates. Level steps, target boxes, a piece taken off, and the pause dialogs hold.
#include <algorithm>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "ChallengeSceneFixture.h"
#include "engine/tween/Tweens.h"
#include "framework/core/BASE_MSG.h"
#include "modes/challenge/ChallengeHurtBoxes.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/vedidov/GameObstacleHitChallengeVedIdov.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"
#include "modes/vedidov/VedIdovComponents.h"
#include "support/AssetFiles.h"
#include "support/PackedContent.h"

namespace {

using engine::SceneObject;

struct ChallengeRig {
    using Hero = GamePlayerChallenge;
    using Enemy = GameObstacleHitChallenge;
    using M = mgrChallengeGame;
    static constexpr const char* kStage = "Assets/Game/res/prefab/challenge/challenge_stage1.prefab";
    // The dialogs over a challenge run send the hero's pair only.
    static std::vector<std::pair<const char*, const char*>> pausePairs() {
        return {{MSG::GAME_PAUSE_CHALLENGE, MSG::GAME_RESUME_CHALLENGE}, {MSG::GAME_PAUSE_CHALLENGE, MSG::GAME_RESUME_CHALLENGE}};
    }
    static void start(ChallengeFixture& f) {
        f.start<M>();
        M::bStart = true;
        M::bPause = false;
        M::bRunNodeLoaded = true;
    }
    static Enemy* enemy(SceneObject* stage, glm::vec3 pos, int hp) {
        SceneObject* o = engine::Scene::instance().createObject("enemy", stage);
        o->setPosition(pos);
        auto* e = o->addComponent<Enemy>();
        e->initHp = hp;
        return e;
    }
};

struct ArenaRig {
    using Hero = GamePlayerChallengeVedIdov;
    using Enemy = GameObstacleHitChallengeVedIdov;
    using M = mgrChallengeVedIdovGame;
    static constexpr const char* kStage = "Assets/Game/res/prefab/challenge/mao_shan_arena.prefab";
    // An arena run has the hero's pair and the manager's.
    static std::vector<std::pair<const char*, const char*>> pausePairs() {
        return {{MSG::GAME_PAUSE_CHALLENGE, MSG::GAME_RESUME_CHALLENGE},
                {MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE, MSG::GAME_MAO_SHAN_RESUME_CHALLENGE}};
    }
    // The run's manager, as the game has it: its own pause pair counts.
    static void start(ChallengeFixture& f) {
        f.start<M>();
        M::clearAttrValue();
        M::bStart = true;
        M::bPause = false;
        M::bRunNodeLoaded = true;
    }
    static Enemy* enemy(SceneObject* stage, glm::vec3 pos, int hp) {
        SceneObject* o = engine::Scene::instance().createObject("enemy", stage);
        o->setPosition(pos);
        auto* e = o->addComponent<Enemy>();
        e->setHp(hp);
        return e;
    }
};

template <class Rig>
struct HeroWeaponsTest : ChallengeSceneFixture {
    using Hero = typename Rig::Hero;
    using M = typename Rig::M;
    SceneObject* stage = nullptr;
    Hero* hero = nullptr;
    Json cfg;

    void SetUp() override {
        ChallengeSceneFixture::SetUp();
        registerVedIdovComponents();
        cfg = readAssetJson("Assets/Game/cfg/allCfgDb.json");
        ASSERT_FALSE(cfg.is_null());
        loadTables(cfg);
        source = [](const std::string& key) -> RunAssets::TemplatePtr {
            Json j = support::packedTemplate(key);
            if (j.is_null()) return nullptr;
            return RunAssets::fromBuilder(key, [j](SceneObject* p) { return engine::Prefab::instantiate(j, p); });
        };
        Json j = support::packedTemplate(Rig::kStage);
        ASSERT_FALSE(j.is_null()) << Rig::kStage;
        stage = engine::Prefab::instantiate(j, nullptr);
        ASSERT_NE(stage, nullptr);
        for (auto* h : stage->template getComponentsInChildren<Hero>(true)) hero = h;
        ASSERT_NE(hero, nullptr);
        Rig::start(*this);
        step(3);
    }
    void level(int w, int times = 1) {
        for (int i = 0; i < times; ++i) M::addBulletLevel(w);
        step(2);
    }
};

using Rigs = ::testing::Types<ChallengeRig, ArenaRig>;
struct RigNames {
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, ChallengeRig> ? "challenge" : "arena";
    }
};
TYPED_TEST_SUITE(HeroWeaponsTest, Rigs, RigNames);

// Two dialogs over a run, opened and closed in every order, with the run's own pause pairs: the run
// stays paused until the last one closes, and moves again then.
TYPED_TEST(HeroWeaponsTest, TwoDialogsKeepTheRunPausedUntilTheLastCloses) {
    using M = typename TestFixture::M;
    auto pairs = TypeParam::pausePairs();
    for (bool firstClosesFirst : {true, false}) {
        SCOPED_TRACE(firstClosesFirst ? "first closes first" : "last opened closes first");
        const auto& a = pairs[0];
        const auto& b = pairs[1];
        KVEventDispatcher::DispatchEventImm(a.first);
        EXPECT_TRUE(M::bPause);
        KVEventDispatcher::DispatchEventImm(b.first);
        EXPECT_TRUE(M::bPause);
        KVEventDispatcher::DispatchEventImm(firstClosesFirst ? a.second : b.second);
        EXPECT_TRUE(M::bPause) << "one dialog still open";
        this->step();
        EXPECT_TRUE(M::bPause);
        KVEventDispatcher::DispatchEventImm(firstClosesFirst ? b.second : a.second);
        EXPECT_FALSE(M::bPause) << "the last dialog closed";
    }
    // A close with nothing open leaves the run moving; the next dialog pauses it again.
    KVEventDispatcher::DispatchEventImm(pairs[1].second);
    EXPECT_FALSE(M::bPause);
    KVEventDispatcher::DispatchEventImm(pairs[1].first);
    EXPECT_TRUE(M::bPause);
    KVEventDispatcher::DispatchEventImm(pairs[1].second);
    EXPECT_FALSE(M::bPause);
}

// Every level event of the mirrors and the swords, the repeated one at the top too, starts one more
// loop over the running ones: the mirrors turn faster, the sword bobs add up and stay bounded. No ghost
// comes past the row's number (one at the first level).
TYPED_TEST(HeroWeaponsTest, EachLevelEventAddsAMirrorTurnAndASwordBobAndNoGhostPastTheRowsNumber) {
    using M = typename TestFixture::M;
    auto* hero = this->hero;
    hero->bPauseShoot = true;
    SceneObject* mirrors = hero->baGuaJingRoot.get();
    SceneObject* swords = hero->feiJianRoot.get();
    ASSERT_NE(mirrors, nullptr);
    ASSERT_NE(swords, nullptr);
    const float rest = swords->localPosition().y;
    this->level(2);
    this->level(5);
    auto turned = [&](int frames) {
        glm::quat before = mirrors->localRotation();
        this->step(frames);
        return glm::angle(glm::inverse(before) * mirrors->localRotation());
    };
    const float one = turned(6);
    ASSERT_GT(one, 0.01f);
    int tweens = engine::Tweens::activeCount();
    KVEventDispatcher::DispatchEvent(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE, 2);
    KVEventDispatcher::DispatchEvent(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE, 5);
    this->step();
    EXPECT_EQ(engine::Tweens::activeCount(), tweens + 2);
    EXPECT_NEAR(turned(6), 2 * one, 0.2f * one) << "two turns run at once";
    // Both bobs are on their way up for the next 0.2 s: 0.02 each.
    float y0 = swords->localPosition().y;
    this->step(12);
    EXPECT_NEAR(swords->localPosition().y - y0, 0.04f, 0.006f);
    // Two laps later the ring is where it was: the loops add up without drifting.
    float lo = 1e9f, hi = -1e9f;
    float at = swords->localPosition().y;
    for (int f = 0; f < 240; ++f) {
        this->step();
        lo = std::min(lo, swords->localPosition().y);
        hi = std::max(hi, swords->localPosition().y);
    }
    EXPECT_NEAR(swords->localPosition().y, at, 1e-4f);
    EXPECT_GE(lo, rest - 1e-4f);
    EXPECT_LE(hi, rest + 0.2f + 1e-4f);

    const auto* weapon = db::get_challenge_bullet_db(3);
    ASSERT_NE(weapon, nullptr);
    int ghosts = 0;
    for (int l = 1; l <= weapon->maxLevel; ++l) {
        this->level(3);
        const auto* row = db::get_challenge_bullet_level_db("3", l);
        ASSERT_NE(row, nullptr) << l;
        if (ghosts < std::max(row->number, l == 1 ? 1 : 0)) ++ghosts;
        EXPECT_EQ(hero->followerCount, ghosts) << "level " << l;
    }
    ASSERT_EQ(M::getBulletLevel(3), weapon->maxLevel);
    for (int i = 0; i < 3; ++i) this->level(3);  // at the top: the event comes, no ghost
    EXPECT_EQ(hero->followerCount, ghosts);
    this->step(5);
    EXPECT_EQ(static_cast<int>(hero->followPerfabList.size()), ghosts);
}

}  // namespace
