/*
 * Opens the infinite-energy offer for the challenge mode, reports watched videos by event, and
 * checks that counting, payment and saving go through mgrChallengeGame while mgrGame stays
 * untouched.
 */
#include <gtest/gtest.h>

#include "framework/core/BASE_MSG.h"
#include "framework/services/SdkStruct.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/normal/PanelEnergyInfinite.h"
#include "modes/screens/ScreensFixture.h"
#include "modes/shared/EnergyInfinite.h"

namespace {

struct EnergyInfiniteOffer : ScreensFixture {
    // Both hold static state, which would otherwise carry counts and infinite energy into the next
    // test.
    void TearDown() override {
        EnergyInfinite::reset();
        mgrChallengeGame::resetForTests();
        ScreensFixture::TearDown();
    }
    void watch(const char* advName) {
        // The name in the event decides which offer the video counts for.
        KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, AdvUserData{advName, "", false});
        step();
    }
};

TEST_F(EnergyInfiniteOffer, TheChallengeOfferCountsAndSavesThroughTheChallengeManager) {
    mgrChallengeGame challenge;  // supplies the challenge energy counters
    int called = 0;
    // The 1 selects the challenge offer; the callback counts how often the offer reports that it
    // was completed.
    Director::openPanel<PanelEnergyInfinite>(PanelEnergyInfiniteContext{1, [&] { ++called; }});
    ASSERT_NE(waitPanel<PanelEnergyInfinite>(), nullptr);
    int energy = amount("5");
    watch("infinite_energy");  // the normal offer's video: not this one
    EXPECT_EQ(mgrChallengeGame::energyInfiniteAdLookedCount, 0);
    watch("infinite_energy_challenge");
    watch("infinite_energy_challenge");
    EXPECT_EQ(mgrChallengeGame::energyInfiniteAdLookedCount, 2);
    // Two videos add 8 + 16 = 24 energy. The third turns infinite energy on and puts the count
    // back to 0 instead of 3.
    EXPECT_EQ(amount("5"), energy + 8 + 16);
    watch("infinite_energy_challenge");
    EXPECT_TRUE(mgrChallengeGame::bEnergyInfinite);
    EXPECT_EQ(mgrChallengeGame::energyInfiniteAdLookedCount, 0);
    EXPECT_EQ(*FileRecord::getData("mgrChallengeGameEnergyInfiniteTime"),
              std::to_string(mgrChallengeGame::lastEnergyInfiniteTime));
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(mgrGame::bEnergyInfinite);
    EXPECT_EQ(mgrGame::energyInfiniteAdLookedCount, 0);
}

}  // namespace
