// The four heroes on one base: the fields the run kit reads, the coin and power changes, each sent
// with its own mode's event, and the camera following the hero's height.
#include <glm/glm.hpp>

#include "ChallengeFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MSG.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/GamePlayerChallengeEasterEgg.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/GamePlayerAddCoinData.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/GateDebounce.h"
#include "modes/shared/RunHero.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

namespace {

// What differs between the heroes here: the events they send, and whether a door at the run's start
// already counts (only the bonus hero's does).
template <class H>
struct HeroCase;
template <>
struct HeroCase<GamePlayer> {
    static constexpr const char* coin = MSG::GAME_STAGE_COIN_CHANGE;
    static constexpr const char* power = MSG::GAME_BULLET_POWER_CHANGE;
    static constexpr bool firstDoorAtOnce = false;
    static void letRun() { mgrGame::bStart = true; }
    static void follow(GamePlayer& h) { h.lateUpdate(); }
};
template <>
struct HeroCase<GamePlayerChallenge> {
    static constexpr const char* coin = MSG::GAME_STAGE_COIN_CHANGE_CHALLENGE;
    static constexpr const char* power = MSG::GAME_BULLET_POWER_CHANGE_CHALLENGE;
    static constexpr bool firstDoorAtOnce = false;
    static void letRun() {
        mgrChallengeGame::bStart = true;
        mgrChallengeGame::bRunNodeLoaded = true;
    }
    static void follow(GamePlayerChallenge& h) { h.lateUpdate(); }
};
template <>
struct HeroCase<GamePlayerChallengeVedIdov> {
    static constexpr const char* coin = MSG::GAME_STAGE_COIN_CHANGE_CHALLENGE;
    static constexpr const char* power = MSG::GAME_BULLET_POWER_CHANGE_CHALLENGE;
    static constexpr bool firstDoorAtOnce = false;
    static void letRun() {
        mgrChallengeVedIdovGame::bStart = true;
        mgrChallengeVedIdovGame::bRunNodeLoaded = true;
    }
    // The arena hero follows in its own frame step, after its weapons.
    static void follow(GamePlayerChallengeVedIdov& h) { h.followCameraHeight(); }
};
template <>
struct HeroCase<GamePlayerChallengeEasterEgg> {
    static constexpr const char* coin = MSG::GAME_STAGE_COIN_CHANGE;
    static constexpr const char* power = BASE_MSG::GAME_BULLET_POWER_CHANGE_EASTER_EGG_CHALLENGE;
    static constexpr bool firstDoorAtOnce = true;
    static void letRun() { mgrChallengeEasterEggGame::bStart = true; }
    static void follow(GamePlayerChallengeEasterEgg& h) { h.lateUpdate(); }
};

template <class H>
class RunHeroTest : public ChallengeFixture {
  protected:
    H* hero = nullptr;
    engine::Camera* cam = nullptr;
    void SetUp() override {
        ChallengeFixture::SetUp();
        static_assert(std::is_base_of_v<RunHero, H>);
        hero = engine::Scene::instance().createObject("hero")->addComponent<H>();
        cam = engine::Scene::instance().createObject("camera")->addComponent<engine::Camera>();
        hero->mainCamera = cam;
        listen({HeroCase<H>::coin, HeroCase<H>::power});
    }
    void TearDown() override {
        engine::Scene::instance().reset();
        ChallengeFixture::TearDown();
    }
    template <class D>
    std::vector<D> sent(const char* name) const {
        std::vector<D> out;
        for (const auto& [n, d] : events)
            if (n == name) out.push_back(std::any_cast<D>(d));
        return out;
    }
};

using Heroes = ::testing::Types<GamePlayer, GamePlayerChallenge, GamePlayerChallengeVedIdov,
                                GamePlayerChallengeEasterEgg>;
TYPED_TEST_SUITE(RunHeroTest, Heroes);

// Coins count even in flight, but only a change on foot is sent; power neither grows nor is sent in
// flight. Each goes out with the hero's own event and the run camera.
TYPED_TEST(RunHeroTest, CoinsAndPowerGoOutWithTheModesEventOnlyOnFoot) {
    using C = HeroCase<TypeParam>;
    auto* h = this->hero;
    h->numCoin = 5;
    h->bulletPower = 10;
    h->addCoin(3, glm::vec3(1, 2, 3));
    h->addPower(4, glm::vec3(4, 5, 6));
    h->bFlying = true;
    h->addCoin(2, glm::vec3(0));
    h->addPower(7, glm::vec3(0));
    EXPECT_EQ(h->numCoin, 10);
    EXPECT_EQ(h->bulletPower, 14);

    auto coins = this->template sent<GamePlayerAddCoinData>(C::coin);
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0].allCoin, 8);
    EXPECT_EQ(coins[0].addNum, 3);
    EXPECT_EQ(coins[0].hitPos, glm::vec3(1, 2, 3));
    EXPECT_EQ(coins[0].camera, this->cam);
    auto power = this->template sent<GamePlayerAddPowerData>(C::power);
    ASSERT_EQ(power.size(), 1u);
    EXPECT_EQ(power[0].allPower, 14);
    EXPECT_EQ(power[0].addNum, 4);
    EXPECT_EQ(power[0].hitPos, glm::vec3(4, 5, 6));
    EXPECT_EQ(power[0].camera, this->cam);
    EXPECT_FALSE(power[0].bChangeNumAtOnce);
    EXPECT_EQ(this->events.size(), 2u);  // nothing else under these names
}

// The gates' debounce reads the hero's stamp: a door 0.2 s into the run counts only for the bonus hero,
// then every hero waits its interval.
TYPED_TEST(RunHeroTest, TheDoorStampStartsAsTheModeHasIt) {
    auto* h = this->hero;
    EXPECT_EQ(GateDebounce::pass(*h, 0.2f), HeroCase<TypeParam>::firstDoorAtOnce);
    EXPECT_TRUE(GateDebounce::pass(*h, 1.0f));
    EXPECT_FALSE(GateDebounce::pass(*h, 1.3f));
    EXPECT_TRUE(GateDebounce::pass(*h, 1.6f));
}

// The camera's height goes toward the hero's plus the offset by the frame's share of the way, only while
// the run moves; the normal hero's camera keeps to it at once in the underworld.
TYPED_TEST(RunHeroTest, TheCameraFollowsTheHerosHeightWhileTheRunMoves) {
    using C = HeroCase<TypeParam>;
    auto* h = this->hero;
    engine::SceneObject* camObj = this->cam->object();
    h->object()->setLocalPosition(glm::vec3(0, 2, 0));
    h->cameraWithPlayerOffsetPosY = 6;
    camObj->setLocalPosition(glm::vec3(1, 4, -5));
    engine::Engine::instance().clock().advance(0.25);
    C::follow(*h);
    EXPECT_EQ(camObj->localPosition(), glm::vec3(1, 4, -5));  // not started: it stays

    C::letRun();
    C::follow(*h);
    EXPECT_NEAR(camObj->localPosition().y, 5.0f, 1e-4f);  // a quarter of the way to 8
    EXPECT_EQ(camObj->localPosition().x, 1.0f);
    EXPECT_EQ(camObj->localPosition().z, -5.0f);
    engine::Engine::instance().clock().advance(2.0);  // a stall: the frame is capped, never overshoots
    for (int i = 0; i < 40; ++i) C::follow(*h);
    EXPECT_NEAR(camObj->localPosition().y, 8.0f, 1e-3f);
    EXPECT_LE(camObj->localPosition().y, 8.0f);

    h->dead = true;
    h->object()->setLocalPosition(glm::vec3(0, 10, 0));
    C::follow(*h);
    EXPECT_NEAR(camObj->localPosition().y, 8.0f, 1e-3f);  // a dead hero's camera stays

    if constexpr (std::is_same_v<TypeParam, GamePlayer>) {
        h->dead = false;
        mgrGame::bDiFuStage = true;
        C::follow(*h);
        EXPECT_EQ(camObj->localPosition().y, 16.0f);
    }
}

}  // namespace
