// The arena's pick panels on the shipped packages: buttons, the "No" button, videos and the close.
#include "challenge/ArenaFixture.h"
#include "framework/core/BASE_MSG.h"
#include "framework/services/SdkStruct.h"
#include "meta/ScreenFixture.h"
#include "engine/ui/Button.h"
#include "modes/vedidov/VedIdovPanels.h"

namespace {

using M = mgrChallengeVedIdovGame;

// Opens the pick panels with a callback that counts closes, and reads the effect of a skill from
// the static attributes of M.
struct ArenaPicks : ScreenFixture {
    int closes = 0;
    void SetUp() override {
        ScreenFixture::SetUp();
        loadTables(arena_fixture::tables());
        // The attributes are static, so a skill taken in an earlier test would otherwise still
        // count in changes().
        M::clearAttrValue();
        listen({MSG::GAME_PAUSE_CHALLENGE, MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE, MSG::GAME_MAO_SHAN_RESUME_CHALLENGE,
                MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE});
    }
    // Stands in for a finished video by dispatching its success event at once. Panels tell videos
    // apart by the name.
    static void video(const std::string& name) {
        KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, AdvUserData{name, "", false});
    }
    PanelChallengeVedIdovStartSelectSkill* openStart() {
        return open<PanelChallengeVedIdovStartSelectSkill>(
            PanelChallengeVedIdovStartSelectSkillContext{[this] { ++closes; }});
    }
    PanelChallengeVedIdovThreeSelectOne* openThree() {
        return open<PanelChallengeVedIdovThreeSelectOne>(
            PanelChallengeVedIdovThreeSelectOneContext{[this] { ++closes; }});
    }
    // Points, weapon levels, extra power and item "12" together: what the skills changed.
    int changes() const {
        // Weapon 1 at level 1, extra power 2 and five points would give 8; no skill taken gives 0.
        int n = M::roleLevelPoint + M::extraBullet1Power;
        for (auto& [w, l] : M::bulletLevelDict) n += l;
        return n;
    }
};

TEST_F(ArenaPicks, TheStartPickTakesOneOrNoneAndAVideoDrawsANewPair) {
    auto* p = openStart();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->propIdList.size(), 2u);
    EXPECT_TRUE(p->buttonReward1->visible());
    // The pause is sent some frames after the opening, so the count is read only after these
    // steps.
    step(15);
    EXPECT_EQ(count(MSG::GAME_PAUSE_CHALLENGE), 1);
    p->on_click_buttonAd();
    video("ad_other");  // another video: nothing
    // The success event comes twice, and the panel must still hold exactly two ids.
    video("ad_replace_prop_challenge");
    video("ad_replace_prop_challenge");
    ASSERT_EQ(p->propIdList.size(), 2u);
    int first = p->propIdList[0];
    EXPECT_EQ(db::get_challenge_mao_shan_prop_skill_db(first)->type, 1);
    p->on_click_buttonReward1();
    p->on_click_buttonReward2();  // closed: nothing more
    EXPECT_EQ(closes, 1);
    step();
    // The drawn skill is of type 1, which changes a weapon level. Two buttons were clicked, yet
    // one message shows that one skill was applied.
    EXPECT_EQ(count(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE), 1);
    EXPECT_EQ(Director::findPanel<PanelChallengeVedIdovStartSelectSkill>(), nullptr);
}

TEST_F(ArenaPicks, TheStartPicksNoTakesNothingAndAnEarlyCloseSendsNoPause) {
    auto* p = openStart();
    ASSERT_TRUE(p);
    p->on_click_buttonNo();
    // Twice the 15 steps after which the other test has seen its pause, so a pause still pending
    // after the close would show up.
    step(30);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(changes(), 0);
    EXPECT_EQ(count(MSG::GAME_PAUSE_CHALLENGE), 0);
}

TEST_F(ArenaPicks, AThinStartPickShowsFewerButtons) {
    Json t = arena_fixture::tables();
    // With a single row in the table the draw can fill only one of the two places.
    t["challenge_mao_shan_prop_skill_db"] = {
        {"1", {{"id", "1"}, {"type", 1}, {"weight", 5}, {"threeToOneWeight", 5}, {"addCount", 1}}}};
    loadTables(t);
    auto* p = openStart();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->propIdList.size(), 1u);
    EXPECT_TRUE(p->buttonReward1->visible());
    EXPECT_FALSE(p->buttonReward2->visible());
    p->on_click_buttonReward2();  // no skill there: closes without one
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(changes(), 0);
}

TEST_F(ArenaPicks, TheAfterBossNoAppliesOneShownSkillAndClosesOnce) {
    auto* p = openThree();
    ASSERT_TRUE(p);
    // This panel has its pause out as soon as it is open, without the extra steps the start pick
    // needs.
    EXPECT_EQ(count(MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE), 1);
    ASSERT_EQ(p->propIdList.size(), 3u);
    p->on_click_buttonNo();
    // The second click meets a panel that is already closing and must not run the callback again.
    p->on_click_buttonNo();
    EXPECT_EQ(closes, 1);
    step(2);
    EXPECT_EQ(Director::findPanel<PanelChallengeVedIdovThreeSelectOne>(), nullptr);
    // One resume for the one pause, or the run would stay halted after the panel is gone.
    EXPECT_EQ(count(MSG::GAME_MAO_SHAN_RESUME_CHALLENGE), 1);
}

TEST_F(ArenaPicks, TheAfterBossVideoTakesAllThree) {
    // Three skills, each of a kind the counters show: weapon 1, extra power 2, five role points.
    Json t = arena_fixture::tables();
    t["challenge_mao_shan_prop_skill_db"] = {
        {"1", {{"id", "1"}, {"type", 1}, {"weight", 5}, {"threeToOneWeight", 5}, {"addCount", 1}}},
        {"4", {{"id", "4"}, {"type", 3}, {"weight", 5}, {"threeToOneWeight", 5}, {"addCount", 2}}},
        {"7", {{"id", "7"}, {"type", 6}, {"weight", 5}, {"threeToOneWeight", 5}, {"addCount", 5}}}};
    loadTables(t);
    auto* p = openThree();
    ASSERT_TRUE(p);
    p->on_click_buttonAd();
    video("ad_get_all_prop_challenge");
    EXPECT_EQ(closes, 1);
    // Each addCount lands in a counter of its own: 1 as weapon level, 2 as extra power, 5 as role
    // points.
    EXPECT_EQ(M::getBulletLevel(1), 1);
    EXPECT_EQ(M::extraBullet1Power, 2);
    EXPECT_EQ(M::roleLevelPoint, 5);
}

TEST_F(ArenaPicks, TheAfterBossNoOnThreeCountableSkillsAppliesExactlyOne) {
    Json t = arena_fixture::tables();
    // Each row adds 1, so changes() equals the number of skills applied, whichever one the button
    // picks.
    t["challenge_mao_shan_prop_skill_db"] = {
        {"1", {{"id", "1"}, {"type", 1}, {"weight", 5}, {"threeToOneWeight", 5}, {"addCount", 1}}},
        {"4", {{"id", "4"}, {"type", 3}, {"weight", 5}, {"threeToOneWeight", 5}, {"addCount", 1}}},
        {"7", {{"id", "7"}, {"type", 6}, {"weight", 5}, {"threeToOneWeight", 5}, {"addCount", 1}}}};
    loadTables(t);
    auto* p = openThree();
    ASSERT_TRUE(p);
    p->on_click_buttonNo();
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(closes, 1);
}

TEST_F(ArenaPicks, TheSquadOfferPausesAndResumes) {
    auto* p = open<PanelChallengeVedIdovAdGetGun>();
    ASSERT_TRUE(p);
    EXPECT_EQ(count(MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE), 1);
    // The success event alone closes the offer; its button need not be clicked first.
    video("ad_get_gun_challenge");
    step(2);
    EXPECT_EQ(Director::findPanel<PanelChallengeVedIdovAdGetGun>(), nullptr);
    EXPECT_EQ(count(MSG::GAME_MAO_SHAN_RESUME_CHALLENGE), 1);
}

}  // namespace
