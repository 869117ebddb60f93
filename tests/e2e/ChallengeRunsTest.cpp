// The challenge road played by the scripted player from a fresh data folder: a win pays its coins and
// saves the next stage; a losing run with a reviving cloth worn revives by the cloth and by the video
// before it gives up, and the gift after it is taken for a video; two won runs with the meta screens
// between them are all there after a clean restart, and what the restarted game did before a SIGKILL
// in its next run is there after the start that follows, without a reset of the record.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/ChildState.h"
#include "e2e/GameChild.h"
#include "engine/core/Engine.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Main.h"
#include "framework/core/MSG.h"
#include "framework/data/mItem.h"
#include "meta/challenge/mgrChallengeShop.h"
#include "meta/challenge/mgrChallengeSign.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/mgrChallengeGame.h"

namespace {

namespace fs = std::filesystem;

int item(const char* id) { return mItem::Inst ? mItem::Inst->getItemAmount(id) : -1; }

// What the challenge keeps in its record, in one line: stage, coins, bag, slots, sign-in, shop, boxes,
// stage rewards.
std::string state() {
    std::string out = "STATE stage=" + mgrChallengeGame::curStageId + "/" +
                      std::to_string(mgrChallengeGame::curShowStageId) + " coins=" + std::to_string(item("4")) +
                      " bag=";
    for (const auto& k : mgrEquip::getEquipLevelIdList()) {
        const EquipLevelPtr* p = mgrEquip::getEquipLevelDict().find(k);
        out += k + ":" + std::to_string((*p)->equipId) + "@" + std::to_string((*p)->level) + ",";
    }
    out += " slots=";
    for (int t = 1; t <= 3; ++t) {
        const EquipLevel* s = mgrEquip::getEquippedByTypeId(t);
        out += (s ? std::to_string(s->id) : std::string("-")) + (t < 3 ? "," : "");
    }
    RecoreSignInfo sign = mgrChallengeSign::get7Signin();
    out += " sign=" + std::to_string(sign.count) + "@" + std::to_string(sign.lastTime) + " shop=";
    for (int i = 1; i <= 3; ++i)
        out += std::to_string(mgrChallengeShop::getShopReceivedState(i)) + ":" +
               std::to_string(mgrChallengeShop::getShopReward(i)) + (i < 3 ? "," : "");
    out += " boxes=" + std::to_string(mgrChallengeShop::getBoxReceivedState(1)) + "," +
           std::to_string(mgrChallengeShop::getBoxReceivedState(2)) + " rewards=";
    for (int i = 1; i <= 3; ++i) out += std::to_string(mgrChallengeGame::getStageRewardState(i));
    return out;
}

void print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

nlohmann::json record(const fs::path& data) {
    std::ifstream in(data / "game" / "record_game517");
    return nlohmann::json::parse(in, nullptr, false);
}

int recordCoins(const nlohmann::json& r) {
    auto items = nlohmann::json::parse(r.value("items_data", "{}"), nullptr, false);
    return items.is_object() && items.contains("4") ? items["4"].value("amount", -1) : -1;
}

class ChallengeRuns : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("e2e_challenge_runs_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }
    e2e::GameChild child(int runs) const {
        e2e::GameChild c;
        c.dataDir = dir / "data";
        c.runs = runs;
        c.mode = AutoPlayer::Mode::Challenge;
        return c;
    }
};

TEST_F(ChallengeRuns, AWinPaysItsCoinsAndTheRecordHoldsTheNextStage) {
    auto play = child(1);
    play.before = [] {
        KVEventDispatcher::RegisterCommonEvent(MSG::GAME_START_CHALLENGE, [](const std::any&) {
            print("START coins=" + std::to_string(item("4")));
        });
        KVEventDispatcher::RegisterCommonEvent(MSG::GAME_NEXT_CHALLENGE, [](const std::any& d) {
            if (const int* n = eventData<int>(d)) print("NEXT paid=" + std::to_string(*n));
        });
    };
    auto r = play.run(dir / "win.log");
    ASSERT_EQ(r.status, 0) << r.log.substr(0, 6000);
    std::string won = e2e::firstLine(r.log, "autoplay: run 1 challenge stage 1 won coins ");
    ASSERT_NE(won, "") << r.log.substr(0, 6000);
    int runCoins = std::stoi(won.substr(won.find("coins ") + 6));
    std::string start = e2e::firstLine(r.log, "START coins="), next = e2e::firstLine(r.log, "NEXT paid=");
    ASSERT_NE(start, "");
    ASSERT_NE(next, "") << "the win screen paid nothing";
    int before = std::stoi(start.substr(12)), paid = std::stoi(next.substr(10));
    // The run's coins and the stage's pass reward on top.
    EXPECT_GT(paid, runCoins);
    EXPECT_GT(runCoins, 0);
    nlohmann::json saved = record(play.dataDir);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(recordCoins(saved), before + paid);
    EXPECT_EQ(saved.value("mgrChallengeGame", ""), "2");
    EXPECT_EQ(saved.value("mgrChallengeGameCurShowStageId", ""), "2");
}

TEST_F(ChallengeRuns, ALostRunRevivesByItsClothAndByTheVideoAndTheGiftAfterItIsTakenForAVideo) {
    auto play = child(2);
    play.style = AutoPlayer::Style::Lose;
    play.before = [] {
        // The reviving cloth worn before the first run; the gifts are what a new player has.
        e2e::onceLoaded<mgrEquip, mgrChallengeGame>([](long f) {
            if (f != 0) return;
            print("GIFTS " + std::to_string(mItem::Inst->getItemAmount("50")));
            int cloth = mgrEquip::addEquip(1029, 1);
            mgrEquip::equipToRole(3, *mgrEquip::getEquipLevelDict().find(std::to_string(cloth)));
        });
        KVEventDispatcher::RegisterCommonEvent(MSG::MSG_ADD_EQUIP_SUC_CHALLENGE, [](const std::any& d) {
            const int* id = eventData<int>(d);
            const EquipLevelPtr* p = id ? mgrEquip::getEquipLevelDict().find(std::to_string(*id)) : nullptr;
            if (p) print("ADDED " + std::to_string((*p)->equipId));
        });
    };
    auto r = play.run(dir / "lose.log");
    ASSERT_EQ(r.status, 0) << r.log.substr(0, 8000);
    size_t cloth = r.log.find("autoplay: run 1 revived by cloth");
    ASSERT_NE(cloth, std::string::npos) << r.log.substr(0, 8000);
    size_t video = r.log.find("autoplay: video ad_revive_challenge watched", cloth);
    ASSERT_NE(video, std::string::npos) << r.log.substr(0, 8000);
    size_t byVideo = r.log.find("autoplay: run 1 revived by video", video);
    ASSERT_NE(byVideo, std::string::npos);
    size_t lost = r.log.find("autoplay: run 1 challenge stage 1 lost coins ", byVideo);
    ASSERT_NE(lost, std::string::npos) << r.log.substr(0, 8000);
    EXPECT_NE(r.log.find("autoplay: run 1 weapons="), std::string::npos);
    EXPECT_NE(e2e::firstLine(r.log, "autoplay: run 1 weapons=").find(" revives 2"), std::string::npos)
        << e2e::firstLine(r.log, "autoplay: run 1 weapons=");
    // The third death went to the lose screen: the video is taken once a run.
    size_t afterVideo = r.log.find('\n', byVideo);
    std::string between = r.log.substr(afterVideo, lost - afterVideo);
    EXPECT_EQ(between.find("revived by"), std::string::npos) << between;
    EXPECT_NE(between.find("autoplay: run 1 given up in the pause dialog"), std::string::npos) << between;
    // After the lose screen: the gift, for its video.
    std::string gift = e2e::firstLine(r.log, "autoplay: gift piece ", lost);
    ASSERT_NE(gift, "") << r.log.substr(0, 8000);
    EXPECT_NE(r.log.find("autoplay: video ad_got_equip_challenge watched", lost), std::string::npos);
    // The loss is retried on the same stage.
    EXPECT_NE(r.log.find("autoplay: run 2 challenge stage 1 lost coins "), std::string::npos) << r.log.substr(0, 8000);
    nlohmann::json saved = record(play.dataDir);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("mgrChallengeGame", ""), "1");
    // A fresh player has gifts; each one taken is counted off.
    std::string start = e2e::firstLine(r.log, "GIFTS ");
    ASSERT_NE(start, "") << r.log.substr(0, 8000);
    int gifts = std::stoi(start.substr(6)), taken = 0;
    EXPECT_GT(gifts, 0) << "the shipped tables give no gift";
    for (size_t at = r.log.find("autoplay: video ad_got_equip_challenge watched"); at != std::string::npos;
         at = r.log.find("autoplay: video ad_got_equip_challenge watched", at + 1))
        ++taken;
    auto items = nlohmann::json::parse(saved.value("items_data", "{}"), nullptr, false);
    EXPECT_EQ(items["50"].value("amount", -1), gifts - taken) << "the gift was not counted";
    // The piece came into the store (a later bag visit may merge it).
    std::string piece = gift.substr(21, gift.find(' ', 21) - 21);
    EXPECT_NE(r.log.find("ADDED " + piece + "\n", lost), std::string::npos) << gift;
}

TEST_F(ChallengeRuns, TheMetaScreensOfTwoRunsSurviveARestartAndASigkillInTheNextRun) {
    // Two won runs with the visit between them; the state as the game quits.
    auto play = child(2);
    // The state whenever it changes, after the player's frame: the last line is the state at the end.
    play.before = [] {
        engine::Engine::instance().addHook(
            engine::FramePhase::LateUpdate,
            [] {
                static std::string last;
                if (!Main::Inst || !Main::Inst->object() || !Main::Inst->object()->getComponent<mgrChallengeShop>())
                    return;
                std::string now = state();
                if (now != last) print(last = now);
            },
            1000);
    };
    auto r1 = play.run(dir / "play.log");
    ASSERT_EQ(r1.status, 0) << r1.log.substr(0, 8000);
    for (const char* done : {"autoplay: 2 runs, 2 won", "autoplay: signed in day 1", "autoplay: shop piece ",
                             "autoplay: shop box ", "autoplay: reward taken: piece", "autoplay: blessing videos today",
                             "autoplay: bag visit merged"})
        EXPECT_NE(r1.log.find(done), std::string::npos) << done << "\n" << r1.log.substr(0, 8000);
    std::string end = e2e::lastLine(r1.log, "STATE ");
    ASSERT_NE(end, "") << r1.log.substr(0, 8000);

    // Restarted: the same state; two more runs, SIGKILL two seconds into the second (after the visit
    // between them, which the record must keep).
    auto again = child(2);
    again.before = [] {
        e2e::onceLoaded<mgrEquip, mgrChallengeGame, mgrChallengeShop, mgrChallengeSign>([](long f) {
            if (f == 0) print(state());
        });
        // After the first result, once the second run has begun (bStart off, then on again).
        auto stopped = std::make_shared<bool>(false);
        auto at = std::make_shared<long>(-1);
        engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [stopped, at] {
            if (AutoPlayer::runsDone() != 1) return;
            if (!mgrChallengeGame::bStart) *stopped = true;
            if (!*stopped || !mgrChallengeGame::bStart) return;
            if (++*at == 0) print("KILLED AT " + state().substr(6));
            if (*at == 120) e2e::killAfterSaving();
        });
    };
    auto r2 = again.run(dir / "again.log");
    ASSERT_EQ(r2.status, 128 + SIGKILL) << r2.log.substr(0, 8000);
    EXPECT_EQ(e2e::stateLine(r2.log), end);
    EXPECT_NE(r2.log.find("autoplay: run 1 challenge stage 3 won"), std::string::npos) << r2.log.substr(0, 8000);
    std::string killed = e2e::firstLine(r2.log, "KILLED AT ");
    ASSERT_NE(killed, "") << r2.log.substr(0, 8000);
    // The visit before the killed run changed the record (a piece upgraded, one sold, a stage won).
    EXPECT_NE(killed.substr(10), end.substr(6));
    EXPECT_NE(r2.log.find("autoplay: piece "), std::string::npos) << r2.log.substr(0, 8000);

    // The start after the kill: what the killed game had before its run.
    auto third = child(0);
    third.autoplay = false;
    third.frameBound = 60 * 2;
    third.before = [] {
        e2e::onceLoaded<mgrEquip, mgrChallengeGame, mgrChallengeShop, mgrChallengeSign>([](long f) {
            if (f == 0) print("KILLED AT " + state().substr(6));
        });
    };
    auto r3 = third.run(dir / "third.log");
    EXPECT_EQ(e2e::lastLine(r3.log, "KILLED AT "), killed) << r3.log.substr(0, 4000);
    EXPECT_EQ(r3.log.find("重置存档"), std::string::npos) << "the restart reset the record";
    EXPECT_EQ(r2.log.find("重置存档"), std::string::npos) << "the restart reset the record";
}

// The stage reward of a later stage sits below the reward list's edge: the visit scrolls to it and
// claims it (a tap on a row out of view is lost, and the visit used to wait on the open list for good,
// the lobby's start under it).
TEST_F(ChallengeRuns, AStageRewardBelowTheListsEdgeIsClaimedAndTheNextRunStarts) {
    auto setUp = child(0);
    setUp.autoplay = false;
    setUp.frameBound = 60 * 2;
    setUp.before = [] {
        // Stages 1 to 7 won, the rewards of 1 to 6 taken: the seventh is the one to claim.
        e2e::onceLoaded<mgrEquip, mgrChallengeGame>([](long f) {
            if (f != 0) return;
            for (int s = 1; s <= 7; ++s) {
                mgrChallengeGame::curStageId = std::to_string(s);
                mgrChallengeGame::curShowStageId = s;
                mgrChallengeGame::passStage();
            }
            for (int s = 1; s <= 6; ++s) mgrChallengeGame::receiveStageReward(s);
            print("SET stage=" + mgrChallengeGame::curStageId + " reward7=" +
                  std::to_string(mgrChallengeGame::getStageRewardState(7)));
        });
    };
    auto r0 = setUp.run(dir / "setup.log");
    ASSERT_EQ(e2e::firstLine(r0.log, "SET "), "SET stage=8 reward7=1") << r0.log.substr(0, 4000);

    auto play = child(2);
    auto r = play.run(dir / "play.log");
    ASSERT_EQ(r.status, 0) << r.log.substr(0, 8000);
    std::string visit = e2e::firstLine(r.log, "autoplay: visit stage rewards ");
    ASSERT_NE(visit, "") << r.log.substr(0, 8000);
    EXPECT_NE(visit, "autoplay: visit stage rewards 0 shop coins taken sign-in count 1") << visit;
    EXPECT_NE(r.log.find("autoplay: run 2 challenge stage "), std::string::npos);
    EXPECT_EQ(r.log.find("visit of the daily screens given up"), std::string::npos);
    nlohmann::json saved = record(play.dataDir);
    ASSERT_TRUE(saved.is_object());
    EXPECT_NE(saved.value("mgrChallengeGameSaveInfo", "").find("\"7\":2"), std::string::npos)
        << saved.value("mgrChallengeGameSaveInfo", "");
}

}  // namespace
