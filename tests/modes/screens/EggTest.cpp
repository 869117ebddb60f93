/*
 * Plays the egg panel by tapping its button while the frame clock runs. Enough quick taps smash
 * the egg, which brings up the got-item dialog; closing that dialog sends EGG_REWARD and pays the
 * coins. Slow taps expire before enough of them gather. Offers are tested apart from the panel,
 * through mgrGame::tryAlertEggDialog(). The settings sit in the static egg_dialog list, so SetUp
 * fills it again before each test.
 */
#include <algorithm>

#include "ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "framework/data/db.h"
#include "ui/common/PanelGotItem.h"
#include "ui/common/PanelEgg.h"
#include "ui/common/PanelEggMsgData.h"

namespace {

class Egg : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // Entry 0 is the chance of an offer (0 none, 100 certain), entry 1 the seconds between
        // offers, entry 3 the taps needed and entry 4 the seconds before the first offer.
        db::rixa_db::egg_dialog = {100, 10, 3, 10, 20};
        bus.listen("EGG_REWARD");
    }
    PanelEgg* openEgg() {
        Director::openPanel<PanelEgg>();
        return waitPanel<PanelEgg>();
    }
    // Taps the egg button n times, `frames` frames apart.
    void tapEgg(PanelEgg* e, int n, int frames) {
        // Stops at the smash without stepping further, so the caller sees the panel as the last
        // tap left it.
        for (int i = 0; i < n && !e->bOver; ++i) {
            tap(e->buttonEgg);
            if (!e->bOver) step(frames);
        }
    }
};

TEST_F(Egg, TenQuickTapsSmashItBelow85AndTheStageCoinsArriveWhenTheGotItemDialogCloses) {
    setAmount("2", 0);
    openGame();
    mgrGame::curStageId = "3";
    PanelEgg* e = openEgg();
    ASSERT_NE(e, nullptr);
    // Nine taps 6 frames apart take about 0.9 s, so they still count when the tenth arrives.
    tapEgg(e, 9, 6);
    EXPECT_FALSE(e->bOver);
    tap(e->buttonEgg);
    ASSERT_TRUE(e->bOver);
    EXPECT_LT(e->progress(), 85);
    EXPECT_FALSE(e->buttonEgg->visible());
    EXPECT_FALSE(e->progressBarClick->visible());

    auto* got = waitPanel<PanelGotItem>();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(bus.count("EGG_REWARD"), 0);
    EXPECT_NE(Director::findPanel<PanelEgg>(), nullptr);
    tap(got->buttonClose);
    auto rewards = bus.values<PanelEggMsgData>("EGG_REWARD");
    ASSERT_EQ(rewards.size(), 1u);
    int coins = db::get_stage_db("3")->eggRewardNum;
    EXPECT_EQ(rewards[0].count, coins);
    EXPECT_EQ(amount("2"), coins);
    step(2);
    EXPECT_EQ(Director::findPanel<PanelEgg>(), nullptr);
}

TEST_F(Egg, SlowTapsNeverSmashItHoweverFullTheBar) {
    PanelEgg* e = openEgg();
    ASSERT_NE(e, nullptr);
    double fullest = 0;
    for (int i = 0; i < 60 && !e->bOver; ++i) {
        tap(e->buttonEgg);
        fullest = std::max(fullest, e->progress());
        // Seven taps 0.45 s apart span 2.7 s; an eighth would make it 3.15 s, and by then the
        // first has expired. The ten needed are never alive together, even with the bar near full.
        EXPECT_LE(e->aClickTime.size(), 7u);
        step(27);  // 0.45 s: at most 7 taps alive
    }
    EXPECT_FALSE(e->bOver);
    EXPECT_GE(fullest, 99);
    EXPECT_EQ(Director::findPanel<PanelGotItem>(), nullptr);
}

TEST_F(Egg, TheCloseButtonEndsWithoutARewardOnlyBeforeTheFirstTap) {
    PanelEgg* e = openEgg();
    ASSERT_TRUE(e->buttonClose->visible());
    tap(e->buttonEgg);
    EXPECT_FALSE(e->buttonClose->visible());
    runFor(5);  // every tap has expired and the bar has drained
    EXPECT_TRUE(e->aClickTime.empty());
    EXPECT_FALSE(e->buttonClose->visible());

    // Starts over with an untapped egg, because the first tap hid the close button for good.
    Director::reset();
    Director::init();
    e = openEgg();
    tap(e->buttonClose);
    step(2);
    EXPECT_EQ(Director::findPanel<PanelEgg>(), nullptr);
    EXPECT_EQ(Director::findPanel<PanelGotItem>(), nullptr);
    EXPECT_EQ(bus.count("EGG_REWARD"), 0);
}

TEST_F(Egg, NoTapsNeededMeansTheFirstTapSmashesIt) {
    db::rixa_db::egg_dialog = {100, 10, 3, 0, 20};
    PanelEgg* e = openEgg();
    tap(e->buttonEgg);
    EXPECT_TRUE(e->bOver);
}

TEST_F(Egg, OffersWaitForTheFirstDelayAndTheGapAndTheChance) {
    auto at = [this](double seconds) {  // the clock lands on the time itself
        // Steps at most 0.25 s and cuts the last step to what remains, so 21 to 21.5 takes two
        // steps.
        for (double t; (t = engine::Engine::instance().clock().time()) < seconds;) step(1, std::min(0.25, seconds - t));
    };
    // 19 is before the delay of 20. At 21 the chance fails and leaves the stamp at 0, so 21.5 can
    // still open. 30 is only 8.5 s after that, short of the gap of 10, and 32 is 10.5 s after.
    struct Case {
        double time;
        int rate;
        bool opened;
        float stamp;  // fEggAlertTime afterwards
    } cases[] = {{19, 100, false, 0},
                 {21, 0, false, 0},
                 {21.5, 100, true, 21.5},
                 {30, 100, false, 21.5},
                 {32, 100, true, 32}};
    for (const auto& c : cases) {
        at(c.time);
        db::rixa_db::egg_dialog[0] = c.rate;
        EXPECT_EQ(mgrGame::tryAlertEggDialog(), c.opened) << c.time;
        EXPECT_NEAR(mgrGame::fEggAlertTime, c.stamp, 0.01) << c.time;
    }
    EXPECT_NE(waitPanel<PanelEgg>(), nullptr);
}

}  // namespace
