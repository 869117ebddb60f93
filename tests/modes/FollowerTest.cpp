// Followers: joining through a level gate and firing, steering with the hand's lean, and the ends of
// the run a follower can bring; the trail index of the volleys.
#include "NormalFixture.h"
#include "modes/normal/GameFollower.h"
#include "modes/normal/NormalRun.h"

namespace {

const char* kFollower1 = "Assets/Game/res/prefab/role/follower1.prefab";

class Followers : public NormalFixture {
  protected:
    void SetUp() override {
        NormalFixture::SetUp();
        // Registers a minimal follower under the path that the game loads. The hand must exist as
        // a child, because the component refers to it by name and the lean is read from it.
        templates[kFollower1] =
            Json{{"name", "follower"},
                 {"components", Json::array({Json{{"type", "GameFollower"}, {"hand", {{"ref", "hand"}}}}})},
                 {"children", Json::array({Json{{"name", "hand"}}})}};
    }
    // The hand's lean, in degrees from -180 to 180.
    static float lean(GameFollower* f) {
        float z = f->object()->findPath("hand")->localEulerAngles().z;
        // Euler angles may come back as 0 to 360, so 300 is read as -60. Without this a lean to
        // the right would look like a large positive angle.
        return z > 180 ? z - 360 : z;
    }
    // Sends the bullet change directly instead of driving through a gate, then gives the game
    // three steps to add the follower. Returns null if none joined, so callers check it.
    GameFollower* join() {
        KVEventDispatcher::DispatchEventImm(MSG::MSG_ROLE_BASE_BULLET_CHANGED, std::string("1"));
        step(3);
        if (hero->followPerfabList.empty()) return nullptr;
        engine::SceneObject* f = hero->followPerfabList.back().get();
        return f ? f->getComponent<GameFollower>() : nullptr;
    }
};

TEST_F(Followers, ALevelGateBringsAFollowerThatFiresItsOwnVolleys) {
    Json gate = {{"name", "gate"},
                 {"layer", "Prop"},
                 {"position", {0, 0, -12}},
                 {"components", Json::array({Json{{"type", "BoxCollider"},
                                                  {"size", {2, 2.6, 0.5}},
                                                  {"center", {0, 1.3, 0}},
                                                  {"isTrigger", true}},
                                             Json{{"type", "GamePropBaseBulletNum"}, {"bulletId", 1}}})}};
    loadStage(straightRoad(), 10, Json::array({gate}));
    beginRun();
    // At 8 units a second this covers 20 units, well past the gate 12 units ahead.
    runFor(2.5);  // through the gate at 8 units a second
    ASSERT_EQ(hero->followPerfabList.size(), 1u) << "no follower joined";
    engine::SceneObject* f = hero->followPerfabList[0].get();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->parent(), hero->object());
    EXPECT_FLOAT_EQ(f->localPosition().x, GamePlayer::followerX(0));
    auto* follower = f->getComponent<GameFollower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->bulletNum, hero->bulletNum);
    // Taken after the follower has joined, so a later time one second on proves a shot of its own.
    float shot = follower->lastShootTime;
    runFor(1);
    EXPECT_GT(follower->lastShootTime, shot) << "the follower does not fire";
}

TEST_F(Followers, SteeringClampsLikeTheHerosAndLeansTheHandIntoTheMove) {
    loadStage(straightRoad(), 0.01f);
    beginRun();
    GameFollower* f = join();
    ASSERT_NE(f, nullptr);
    f->object()->setLocalPosition(glm::vec3(0, 1, 1));
    f->movePos(5);  // x 1.2: clamped at 2.2
    step(1);
    EXPECT_LT(lean(f), -30) << "the hand leans into the move";
    // A move to the right gives a negative tilt and a move to the left a positive one.
    EXPECT_FLOAT_EQ(GameFollower::handTilt(0, 2.2f), -60);
    EXPECT_FLOAT_EQ(GameFollower::handTilt(0, -1.1f), 45);
    // The move takes a few frames. After 0.3 seconds it has ended at the edge and the hand is
    // upright again.
    runFor(0.3);
    EXPECT_NEAR(f->object()->localPosition().x, 2.2f, 1e-3);
    EXPECT_NEAR(lean(f), 0, 1e-2) << "the hand turns back";
    // Confined to the right half by a separating wall.
    f->bFixMoveXDir = true;
    f->fixMoveXDirFlag = 1;
    f->fixMoveCenterW = 0.5f;
    // Starts at 2.2 and heads left, but the confinement stops it at the centre value 0.5.
    f->movePos(-2);
    runFor(0.3);
    EXPECT_NEAR(f->object()->localPosition().x, 0.5f, 1e-3);
    // Not while the run stands still.
    mgrGame::bPause = true;
    // From 0.5 a move to the right would be allowed, so an unchanged x shows that the pause
    // blocked it.
    f->movePos(1);
    runFor(0.3);
    EXPECT_NEAR(f->object()->localPosition().x, 0.5f, 1e-3);
}

TEST_F(Followers, AFollowerEndsTheRunOnceAtOnceOrAfterItsKnockBack) {
    for (bool knock : {false, true}) {
        SCOPED_TRACE(knock ? "doBeHit" : "doDead");
        bus.events.clear();
        loadStage(straightRoad(), 0.01f);
        beginRun();
        GameFollower* f = join();
        ASSERT_NE(f, nullptr);
        if (knock) {
            // The run must not end with the hit itself: there is no event after 0.7 seconds and
            // exactly one by 1.0.
            f->doBeHit();
            runFor(0.7);
            EXPECT_EQ(bus.count("GAME_OVER"), 0) << "the knock-back is still running";
            runFor(0.3);
        } else {
            f->doColliderObstacle();
        }
        // Stops the test here if there is no event, since the next lines read the first entry.
        ASSERT_EQ(bus.count("GAME_OVER"), 1);
        EXPECT_TRUE(gameOvers()[0].bCollision);
        EXPECT_FALSE(gameOvers()[0].bWin);
        f->doDead();  // ended: nothing more
        f->doBeHit();
        runFor(1);
        EXPECT_EQ(bus.count("GAME_OVER"), 1);
        // Removes this round's stage, so that the second round does not load its own beside it.
        stage->destroyImmediate();
    }
}

TEST_F(Followers, TheTrailIndexFollowsTheGunRowsThresholds) {
    mgrGame::curStageId = "1";  // gun row 1: thresholds 10, 25, 45
    struct Case {
        int gain, idx;
    } cases[] = {{0, 1}, {9, 1}, {10, 2}, {24, 2}, {25, 3}, {44, 3}, {45, 4}, {500, 4}, {-5, 1}};
    // The index is 1 plus the number of thresholds reached, and a threshold counts from its exact
    // value: 24 has reached one and gives 2, 25 has reached two and gives 3. A negative gain stays
    // at 1, and values past 45 stay at 4.
    for (auto& c : cases) EXPECT_EQ(NormalRun::dandaoIdx(c.gain), c.idx) << c.gain;
}

}  // namespace
