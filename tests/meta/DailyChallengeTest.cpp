/*
 * Drives the daily challenge dialog with made-up touches, button clicks and video results, then
 * reads back its public state. Item 30 holds the tries, and tests that depend on it set the amount
 * before the panel opens. A drawn stroke unlocks OK, which spends a try and sends a load message
 * and later an enter message. The fixture records those messages, while tip texts go into a list
 * of their own. Delays run only through step(), at 60 frames a second.
 */
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "meta/ScreenFixture.h"
#include "meta/challenge/PanelChallengeDailyChallenge.h"

namespace {

struct DailyChallenge : ScreenFixture {
    std::vector<std::string> toasts;
    void SetUp() override {
        ScreenFixture::SetUp();
        Json t = screenTables();
        t["item_db"]["30"] = {{"id", "30"}, {"type", 1}};
        loadTables(t);
        listen({BASE_MSG::MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE, BASE_MSG::MSG_ENTER_EASTER_EGG_STAGE_CHALLENGE});
        // The pointer form of any_cast gives null for a payload of another type, so such a tip is
        // skipped instead of throwing.
        KVEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, this, [this](const std::any& d) {
            if (const auto* s = std::any_cast<std::string>(&d)) toasts.push_back(*s);
        });
    }
    static void touch(PanelChallengeDailyChallenge* p, glm::vec2 at, bool begin, bool move, bool end) {
        KVTouchEventContext e;
        e.bBegin = begin;
        e.bMove = move;
        e.bEnd = end;
        e.curPos = at;
        p->onDrawTouch(e);
    }
    // One stroke: touch at c, move to c + d, let go.
    static void stroke(PanelChallengeDailyChallenge* p, glm::vec2 from, glm::vec2 d) {
        touch(p, from, true, false, false);
        // This move without displacement puts the first dot at the start point. A stroke by 3
        // therefore leaves two dots, one here and one at the end.
        touch(p, from, false, true, false);
        touch(p, from + d, false, true, false);
        touch(p, from + d, false, false, true);
    }
};

TEST_F(DailyChallenge, DrawThenOkSpendsATryLoadsAtOnceAndEntersThreeAndAHalfSecondsLater) {
    setAmount("30", 1);
    auto* p = open<PanelChallengeDailyChallenge>();
    ASSERT_TRUE(p && p->buttonOk && p->groupBtns);
    EXPECT_TRUE(p->buttonOk->visible());
    EXPECT_FALSE(p->buttonAd->visible());
    EXPECT_EQ(p->labelLeftCount->text(), "1");
    p->on_click_buttonOk();
    // The refused click must leave the try unspent, so the amount is checked along with the tip.
    EXPECT_EQ(toasts.back(), "请先画出传送阵~");
    EXPECT_EQ(amount("30"), 1);

    glm::vec2 c = p->areaCentre();
    touch(p, c, true, false, false);
    EXPECT_FALSE(p->groupBtns->visible());
    touch(p, c, false, true, false);
    EXPECT_EQ(p->pointsList.size(), 1u);
    // A move of 12 fills in three dots, then one at the touch point.
    touch(p, c + glm::vec2(12, 0), false, true, false);
    // One dot from the first move, three fillers and one at the touch point make five.
    ASSERT_EQ(p->pointsList.size(), 5u);
    EXPECT_NEAR(p->pointsList[1]->x() - p->pointsList[0]->x(), 4.0f, 0.01f);
    EXPECT_EQ(p->pointsList[4]->fillColor().r, 234 / 255.0f);
    EXPECT_EQ(p->pointsList[4]->width(), 15.0f);
    touch(p, c + glm::vec2(12, 0), false, false, true);
    EXPECT_TRUE(p->bDrawEnd);
    EXPECT_TRUE(p->groupBtns->visible());
    // Further strokes draw nothing until Cancel.
    stroke(p, c, {20, 20});
    EXPECT_EQ(p->pointsList.size(), 5u);

    p->on_click_buttonOk();
    // The try is gone and the pause set within the click itself; the load message is looked for a
    // frame later.
    EXPECT_EQ(amount("30"), 0);
    EXPECT_TRUE(mgrChallengeEasterEggGame::bPause);
    step();
    ASSERT_EQ(count(BASE_MSG::MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE), 1);
    // Only two messages are listened to and none came earlier, so the first recorded event is the
    // load message. The cast throws if the payload is not an int.
    EXPECT_EQ(std::any_cast<int>(events[0].second), 2) << "the first entry leads to stage 2";
    // Inert while entering.
    p->on_click_buttonCancel();
    p->on_click_buttonClose();
    p->on_click_buttonOk();
    EXPECT_EQ(p->pointsList.size(), 5u);
    EXPECT_EQ(amount("30"), 0);
    // With the frame already stepped this makes 181 frames, about 3.02 s, still short of 3.5 s.
    // The next 40 bring it to 221 frames, about 3.68 s.
    step(3 * 60);
    EXPECT_EQ(count(BASE_MSG::MSG_ENTER_EASTER_EGG_STAGE_CHALLENGE), 0);
    step(40);
    EXPECT_EQ(count(BASE_MSG::MSG_ENTER_EASTER_EGG_STAGE_CHALLENGE), 1);
    EXPECT_FALSE(mgrChallengeEasterEggGame::bPause);
    step(30);
    EXPECT_EQ(Director::findPanel<PanelChallengeDailyChallenge>(), nullptr);
}

TEST_F(DailyChallenge, AStrokeOutsideTheAreaDrawsNothingAndCancelClears) {
    auto* p = open<PanelChallengeDailyChallenge>();
    ASSERT_TRUE(p && p->nodeTouchArea);
    glm::vec2 c = p->areaCentre();
    float w = p->nodeTouchArea->width();
    // Half the width plus 1 from the centre lies just outside the right edge, and the stroke moves
    // further away from there.
    stroke(p, c + glm::vec2(w * 0.5f + 1, 0), {5, 0});
    EXPECT_TRUE(p->pointsList.empty());
    EXPECT_FALSE(p->bDrawEnd);
    EXPECT_TRUE(p->groupBtns->visible());
    stroke(p, c, {3, 0});
    EXPECT_EQ(p->pointsList.size(), 2u) << "a gap of 5 or less is not filled";
    p->on_click_buttonCancel();
    EXPECT_TRUE(p->pointsList.empty());
    EXPECT_FALSE(p->bDrawEnd);
    EXPECT_EQ(p->lastPos, glm::vec2(0, 0));
}

TEST_F(DailyChallenge, WithNoTryTheVideosEnterOrAddATryAndWithoutThemOkStillEnters) {
    setAmount("30", 0);
    activeVideo("daily_challenge_ad_count_challenge");
    auto* p = open<PanelChallengeDailyChallenge>();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->buttonOk->visible());
    EXPECT_TRUE(p->buttonAd->visible());
    EXPECT_TRUE(p->buttonAd2->visible());
    // Both offers share one video name. This result, carrying "1", adds a try and leaves bAded
    // false; the one sent through video() enters without spending that try.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC,
                                        AdvUserData{"daily_challenge_ad_count_challenge", "1", false});
    EXPECT_EQ(amount("30"), 1);
    EXPECT_TRUE(p->buttonOk->visible());
    EXPECT_FALSE(p->bAded);
    video("daily_challenge_ad_count_challenge");
    EXPECT_TRUE(p->bAded) << "the other video enters at once, without drawing";
    EXPECT_EQ(amount("30"), 1);
    step();
    EXPECT_EQ(count(BASE_MSG::MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE), 1);
    // Four seconds cover the 3.5 s entry delay, so the first entry is over before the next dialog
    // opens.
    step(4 * 60);

    // No try and no video to offer: OK shows, but with no try left the stage is not entered.
    mgrAdv::reset();
    setAmount("30", 0);
    auto* q = open<PanelChallengeDailyChallenge>();
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->buttonOk->visible());
    EXPECT_FALSE(q->buttonAd->visible());
    // Drawing first rules out the missing stroke as the reason why OK enters nothing.
    stroke(q, q->areaCentre(), {8, 0});
    q->on_click_buttonOk();
    EXPECT_FALSE(q->bAded);
    EXPECT_EQ(amount("30"), 0);
    step(4 * 60);
    // The recorded events were not cleared, so the count of 1 is the entry made by the video
    // above.
    EXPECT_EQ(count(BASE_MSG::MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE), 1) << "no second entry";
}

}  // namespace
