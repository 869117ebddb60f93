/*
 * Checks the followers that run beside the hero: which side slot each one takes, and when its
 * frame update does anything. A test subclass counts shots and reads the run's state from flags
 * that the test flips between frames. One frame per row is then enough to see whether the update
 * ran or was held back.
 */
#include "SharedFixture.h"
#include "modes/shared/RunFollower.h"
#include "modes/shared/RunState.h"

namespace {

struct FlagState : RunState {
    bool s = true, p = false;
    bool started() const override { return s; }
    bool paused() const override { return p; }
};

class Follower : public RunFollower {
  public:
    // Must be set before the first frame, because runState dereferences it.
    FlagState* state = nullptr;
    int shots = 0;
    float getShootInterval() const override { return 1; }
    float getShootRange() const override { return 1; }
    int getBulletDandaoIdx() const override { return 1; }
    // Replaces real shooting with a count, so one more shot means one update that got through.
    void tryShoot() override { ++shots; }

  protected:
    const RunState& runState() const override { return *state; }
};

using RunFollowerTest = SharedFixture;

TEST_F(RunFollowerTest, SlotsAlternateSidesFromTheLeft) {
    // Even slots lie left and odd ones right. From slot 1 on the distance is k / 2, so slot 3 is
    // at 1.5 and slot 4 at -2; slot 0 would come out at 0 and takes -0.5 instead.
    const float xs[] = {-0.5f, 0.5f, -1.0f, 1.5f, -2.0f, 2.5f};
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(RunFollower::slotX(k), xs[k]) << k;
}

TEST_F(RunFollowerTest, ItStepsOnlyWhileTheRunMovesAndItLivesAndKeepsZeroZ) {
    FlagState state;
    engine::SceneObject* o = make("follower", make("hero"));
    auto* f = o->addComponent<Follower>();
    f->state = &state;
    // Starts off the line with z = 1, so the final check can see z brought back to 0 while x and y
    // stay.
    o->setLocalPosition(glm::vec3(0.5f, 1, 1));
    struct Case {
        bool started, paused, dead, end;
        bool steps;
    } cases[] = {{true, false, false, false, true},
                 {false, false, false, false, false},
                 {true, true, false, false, false},
                 {true, false, true, false, false},
                 {true, false, false, true, false}};
    for (const auto& c : cases) {
        state.s = c.started;
        state.p = c.paused;
        f->dead = c.dead;
        f->bEnd = c.end;
        int before = f->shots;
        step();
        EXPECT_EQ(f->shots - before, c.steps ? 1 : 0) << c.started << c.paused << c.dead << c.end;
    }
    EXPECT_EQ(o->localPosition(), glm::vec3(0.5f, 1, 0));
}

}  // namespace
