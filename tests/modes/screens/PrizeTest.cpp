#include "ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/data/db.h"
#include "framework/services/SdkStruct.h"
#include "modes/normal/PanelPrize.h"

namespace {

class Prize : public ScreensFixture {
  protected:
    PanelPrize* open(std::vector<int> freePrize, std::vector<int> adPrize) {
        auto* row = const_cast<db::stage_db*>(db::get_stage_db("1"));
        savedFree = row->freePrize;
        savedAd = row->adPrize;
        row->freePrize = freePrize;
        row->adPrize = adPrize;
        mgrGame::playedStageId = "1";
        PanelPrize* p = Director::openPanel<PanelPrize>();
        for (int i = 0; i < 60 && !p->isLoaded(); ++i) step();
        step(2);
        return p;
    }
    void TearDown() override {
        if (auto* row = const_cast<db::stage_db*>(db::get_stage_db("1")); row && !savedFree.empty()) {
            row->freePrize = savedFree;
            row->adPrize = savedAd;
        }
        ScreensFixture::TearDown();
    }
    static void adSuccess(const std::string& param) {
        KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC,
                                            AdvUserData{"ad_add_prize_count", param, false});
    }
    std::vector<int> savedFree, savedAd;
};

TEST_F(Prize, FreeBoxesThenTheAdvertisementOpensTheTappedBoxAndTwoMore) {
    setAmount("2", 0);
    PanelPrize* p = open({10, 10, 10}, {50, 50});
    for (int i : {1, 2, 3}) p->doClickPrize(i);
    EXPECT_EQ(amount("2"), 30);
    EXPECT_TRUE(p->buttonAd->visible());
    EXPECT_TRUE(p->buttonOk->visible());
    p->doClickPrize(5);  // asks for the advertisement
    EXPECT_TRUE(p->buttonPrize[4]->visible());
    adSuccess("5");
    EXPECT_FALSE(p->buttonPrize[4]->visible());
    EXPECT_EQ(amount("2"), 80);
    EXPECT_EQ(p->freeCount, 2);
    EXPECT_FALSE(p->buttonOk->visible());
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(p->comPrize[4]->getChild("labelPrize"))->text(), "50");
}

TEST_F(Prize, TheLoneTakeButtonSitsInTheMiddleOnceEveryBoxIsOpen) {
    PanelPrize* p = open({10, 10, 10}, {50, 50, 50});
    for (int i : {1, 2, 3}) p->doClickPrize(i);
    float pairMid = (p->buttonAd->x() + p->buttonOk->x() + p->buttonOk->width()) / 2;
    float besideX = p->buttonOk->x();
    for (int round = 0; round < 2; ++round) {
        adSuccess(std::to_string(4 + round * 3));
        for (int i = 5 + round * 3; i < 7 + round * 3; ++i) p->doClickPrize(i);
    }
    ASSERT_EQ(p->openedCount, 9);
    EXPECT_FALSE(p->buttonAd->visible());
    ASSERT_TRUE(p->buttonOk->visible());
    EXPECT_FLOAT_EQ(p->buttonOk->x() + p->buttonOk->width() / 2, pairMid);
    EXPECT_GT(besideX, p->buttonOk->x());
}

TEST_F(Prize, AHostParameterOpensOnlyAClosedBoxInRange) {
    setAmount("2", 0);
    PanelPrize* p = open({10}, {50});
    p->doClickPrize(1);
    for (const char* bad : {"0", "10", "-3", "x", "1"}) {
        adSuccess(bad);  // box 1 is open already; the others are no box
        EXPECT_EQ(p->openedCount, 1) << bad;
    }
    EXPECT_EQ(amount("2"), 10);
}

}  // namespace
