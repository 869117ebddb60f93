// A reward dialog open when the game is killed: the sign-in day claimed in each of seven children,
// each one killed at another frame after its dialog opened (before and after the record's write),
// and the next start finds every claimed day's coins and pieces once, none lost, none twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "e2e/ChildState.h"
#include "e2e/GameChild.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/List.h"
#include "framework/core/Director.h"
#include "framework/data/mItem.h"
#include "meta/challenge/ChallengeRewardRows.h"
#include "meta/challenge/PanelChallengeGotItem.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengeShop.h"
#include "meta/challenge/PanelChallengeSign.h"
#include "meta/challenge/mgrChallengeShop.h"
#include "meta/challenge/mgrChallengeSign.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/mgrChallengeGame.h"

namespace {

namespace fs = std::filesystem;

void printState() {
    std::printf("STATE signed=%d coins=%d pieces=%zu\n", mgrChallengeSign::get7Signin().count,
                mItem::Inst ? mItem::Inst->getItemAmount("4") : -1, mgrEquip::getEquipLevelIdList().size());
    std::fflush(stdout);
}

TEST(RewardKillE2E, SignInDialogsKilledAtAnyFrameLoseNothingAndPayNothingTwice) {
    fs::path dir = fs::temp_directory_path() / ("e2e_reward_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const int64_t start = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    // Day d of the shipped sign-in gives 100 d coins and one piece. Each start holds the coins a new
    // record starts with plus every claimed day's reward once: a kill before the record's write loses
    // the claim with its mark (offered again), a later one keeps both.
    int coins0 = -1, signedBefore = 0, kept = 0;
    for (int day = 0; day <= 7; ++day) {
        SCOPED_TRACE(day);
        e2e::GameChild c;
        c.dataDir = dir / "data";
        c.runs = 0;
        c.autoplay = false;
        c.frameBound = 60 * 8;
        c.before = [day, start] {
            // Each child a calendar day later than the one before.
            engine::WallClock::setOverride([day, start] { return start + day * 86400000LL; }, 0);
            auto opened = std::make_shared<long>(-1);
            e2e::onceLoaded<mgrEquip, mgrChallengeSign, mgrChallengeGame>([day, opened](long f) {
                if (f == 0) {
                    printState();
                    if (day < 7) Director::openPanel<PanelChallengeSign>();
                }
                if (day == 7) {
                    if (f == 1) ::_exit(0);
                    return;
                }
                if (*opened < 0) {
                    int next = mgrChallengeSign::get7Signin().count;
                    auto* p = Director::findPanel<PanelChallengeSign>();
                    if (p && p->isLoaded() && p->listSign && p->listSign->numItems() > next) {
                        if (auto* cell =
                                dynamic_cast<CustomChallgenSignItem*>(p->listSign->getChildAt(next))) {
                            cell->on_click_buttonCanReceive();
                            *opened = f;
                        }
                    }
                    return;
                }
                // Killed with the dialog open, 0 to 90 frames after the claim (the record writes each
                // second).
                if (f - *opened >= (day * 15) % 91) {
                    if (f - *opened > 20 && !Director::findPanel<PanelChallengeGotItem>())
                        std::printf("NO DIALOG\n");
                    std::fflush(stdout);
                    e2e::killAfterSaving();
                }
            });
        };
        auto r = c.run(dir / ("run" + std::to_string(day) + ".log"));
        std::string state = e2e::stateLine(r.log);
        int s = -1, coins = -1, pieces = -1;
        ASSERT_EQ(std::sscanf(state.c_str(), "STATE signed=%d coins=%d pieces=%d", &s, &coins, &pieces), 3)
            << r.log.substr(0, 3000);
        if (day == 0) coins0 = coins;
        EXPECT_TRUE(s == signedBefore || s == signedBefore + 1) << state;
        kept += s > signedBefore;
        signedBefore = s;
        EXPECT_EQ(coins, coins0 + 50 * s * (s + 1)) << state;
        EXPECT_EQ(pieces, s) << state;
        if (day < 7) {
            EXPECT_EQ(r.status, 128 + SIGKILL) << r.log.substr(0, 3000);
            EXPECT_EQ(r.log.find("NO DIALOG"), std::string::npos);
        }
    }
    // The kills a second or more after the claim come after the record's write.
    EXPECT_GE(kept, 3);
    fs::remove_all(dir);
}

}  // namespace

namespace {

// The four dialogs that show a reward granted with its mark: each claimed from the same record and the
// game killed 0 to 95 frames after its dialog opened (before and after the record's write, once a
// second); the next start finds the reward with its mark, or neither (still offered), never one without
// the other, never twice. Half the kills come at once, whatever the writer thread is doing (a kill during
// the write); the other half come as a player's kill comes after that many frames of real time, once
// the writes handed by then are on disk: those a second or more after the dialog opened find the claim
// saved. Both children run on one pinned calendar instant, so no day or hour turns between them.
struct KillFlow {
    const char* name;
    int price;  // coins the claim takes
    // The flow's mark in the stores: the days signed, a box's state, the sweeps left.
    std::function<int()> mark;
    std::function<void()> open;
    // One try at the claim on an open screen; true once made.
    std::function<bool()> claim;
};

int coinsNow() { return mItem::Inst ? mItem::Inst->getItemAmount("4") : -1; }

const KillFlow killFlows[] = {
    {"sign-in", 0, [] { return mgrChallengeSign::get7Signin().count; },
     [] { Director::openPanel<PanelChallengeSign>(); },
     [] {
         auto* p = Director::findPanel<PanelChallengeSign>();
         if (!p || !p->isLoaded() || !p->listSign || p->listSign->numItems() < 1) return false;
         auto* cell = dynamic_cast<CustomChallgenSignItem*>(p->listSign->getChildAt(0));
         if (!cell) return false;
         cell->on_click_buttonCanReceive();
         return true;
     }},
    {"box 1", 3000, [] { return mgrChallengeShop::getBoxReceivedState(1); },
     [] { Director::openPanel<PanelChallengeShop>(); },
     [] {
         auto* p = Director::findPanel<PanelChallengeShop>();
         if (!p || !p->isLoaded()) return false;
         p->on_click_buttonBox1();
         return true;
     }},
    {"box 2", 0, [] { return mgrChallengeShop::getBoxReceivedState(2); },
     [] { Director::openPanel<PanelChallengeShop>(); },
     [] {
         auto* p = Director::findPanel<PanelChallengeShop>();
         if (!p || !p->isLoaded()) return false;
         p->on_click_buttonAdBox2();
         return true;
     }},
    {"sweep", 0, [] { return mItem::Inst ? mItem::Inst->getItemAmount("20") : -1; },
     [] { Director::openPanel<PanelChallengeMain>(); },
     [] {
         auto* p = Director::findPanel<PanelChallengeMain>();
         if (!p || !p->isLoaded() || !p->bPrefabLoaded || !p->buttonSaoDangAd ||
             !p->buttonSaoDangAd->visible())
             return false;
         p->on_click_buttonSaoDangAd();
         return true;
     }},
};

void printFlowState(const char* tag, const KillFlow& flow) {
    std::printf("%s coins=%d pieces=%zu mark=%d\n", tag, coinsNow(), mgrEquip::getEquipLevelIdList().size(),
                flow.mark());
    std::fflush(stdout);
}

constexpr int kKillsPerDialog = 20;
// The record is handed to its writer once a second of frames: a kill this many frames after the dialog
// opened comes after a hand-over that holds the claim.
constexpr int kSavedAfterFrames = 62;

TEST(RewardKillE2E, EachRewardDialogKilledAtAnyFrameLosesNothingAndPaysNothingTwice) {
    fs::path dir = fs::temp_directory_path() / ("e2e_dialog_kill_" + std::to_string(::getpid()));
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // Noon of today (UTC): every child of the test on the same calendar instant.
    const int64_t noon = now / 86400000LL * 86400000LL + 12 * 3600000LL;
    for (const KillFlow& flow : killFlows) {
        int kept = 0;
        for (int k = 0; k < kKillsPerDialog; ++k) {
            SCOPED_TRACE(std::string(flow.name) + ", kill " + std::to_string(k));
            fs::remove_all(dir);
            fs::create_directories(dir);
            const int offset = k * 5;
            const bool waited = k % 2 == 1;
            e2e::GameChild kill;
            kill.dataDir = dir / "data";
            kill.autoplay = false;
            kill.frameBound = 60 * 10;
            kill.before = [&flow, offset, waited, noon] {
                engine::WallClock::setOverride([noon] { return noon; }, 0);
                auto setUp = std::make_shared<bool>(false);
                auto claimed = std::make_shared<long>(-1);
                auto shown = std::make_shared<long>(-1);
                e2e::onceLoaded<mgrEquip, mgrChallengeSign, mgrChallengeShop, mgrChallengeGame>(
                    [&flow, offset, waited, setUp, claimed, shown](long f) {
                        if (!*setUp) {
                            // The shop's first tick walks the refresh hours that passed before the
                            // start (all of them on a new record) and opens the boxes again: the claim
                            // comes after it, as any player's does.
                            const auto& shop = mgrChallengeShop::currSaveInfo;
                            if (shop.lastBoxRefreshTime == 0 || shop.lastShopRefreshTime == 0) return;
                            *setUp = true;
                            // A player with coins, energy, sweeps and two stages behind; on disk before the
                            // claim.
                            mItem::Inst->setItem("4", 5000);
                            mItem::Inst->setItem("5", 30);
                            mItem::Inst->setItem("20", 2);
                            mgrChallengeGame::curShowStageId = 3;
                            mgrChallengeGame::setStageId("2");
                            mgrChallengeGame::saveRecord();
                            FileRecord::flush();
                            printFlowState("BEFORE", flow);
                            flow.open();
                            return;
                        }
                        if (*claimed < 0) {
                            if (flow.claim()) *claimed = f;
                            return;
                        }
                        auto* got = Director::findPanel<PanelChallengeGotItem>();
                        if (got && got->isLoaded() && !got->ctx.rewardList.empty() && *shown < 0) {
                            int coins = 0, pieces = 0;
                            for (const auto& e : got->ctx.rewardList) {
                                if (e.type == 1) coins += e.amount;
                                if (e.type == 2) ++pieces;
                            }
                            std::printf("SHOWN coins=%d pieces=%d\n", coins, pieces);
                            std::fflush(stdout);
                            *shown = f;
                        }
                        if (*shown >= 0 && f - *shown >= offset) {
                            if (waited) e2e::killAfterSaving();
                            ::kill(::getpid(), SIGKILL);
                        }
                        if (f - *claimed > 300) {
                            std::printf("NO DIALOG\n");
                            std::fflush(stdout);
                            ::_exit(4);
                        }
                    });
            };
            auto r = kill.run(dir / "kill.log");
            ASSERT_EQ(r.status, 128 + SIGKILL) << r.log.substr(0, 4000);
            int c0 = 0, p0 = 0, m0 = 0, sc = 0, sp = 0;
            ASSERT_EQ(std::sscanf(e2e::firstLine(r.log, "BEFORE ").c_str(),
                                  "BEFORE coins=%d pieces=%d mark=%d", &c0, &p0, &m0),
                      3);
            ASSERT_EQ(
                std::sscanf(e2e::firstLine(r.log, "SHOWN ").c_str(), "SHOWN coins=%d pieces=%d", &sc, &sp),
                2);
            ASSERT_GT(sc + sp, 0);

            // The next start, from what the killed game left on disk.
            e2e::GameChild next;
            next.dataDir = dir / "data";
            next.autoplay = false;
            next.frameBound = 60 * 10;
            next.before = [&flow, noon] {
                engine::WallClock::setOverride([noon] { return noon; }, 0);
                e2e::onceLoaded<mgrEquip, mgrChallengeSign, mgrChallengeShop, mgrChallengeGame>(
                    [&flow](long) {
                        printFlowState("AFTER", flow);
                        ::_exit(0);
                    });
            };
            auto after = next.run(dir / "next.log");
            int c1 = 0, p1 = 0, m1 = 0;
            ASSERT_EQ(std::sscanf(e2e::firstLine(after.log, "AFTER ").c_str(),
                                  "AFTER coins=%d pieces=%d mark=%d", &c1, &p1, &m1),
                      3)
                << after.log.substr(0, 3000);
            if (waited && offset >= kSavedAfterFrames) {
                EXPECT_NE(m1, m0) << "a kill a second after the dialog opened finds the claim saved";
            }
            if (m1 != m0) {
                ++kept;
                EXPECT_EQ(c1, c0 - flow.price + sc) << "the reward with its mark, once";
                EXPECT_EQ(p1, p0 + sp);
            } else {
                EXPECT_EQ(c1, c0) << "neither mark nor reward: still offered";
                EXPECT_EQ(p1, p0);
            }
        }
        std::printf("%s: %d of %d kills kept the claim\n", flow.name, kept, kKillsPerDialog);
    }
    fs::remove_all(dir);
}

}  // namespace
