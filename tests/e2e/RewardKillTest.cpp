// A reward dialog open when the game is killed: the sign-in day claimed in each of seven children,
// each one killed at another frame after its dialog opened (before and after the record's write),
// and the next start finds every claimed day's coins and pieces once, none lost, none twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e/ChildState.h"
#include "e2e/GameChild.h"
#include "engine/core/WallClock.h"
#include "engine/ui/List.h"
#include "framework/core/Director.h"
#include "framework/data/mItem.h"
#include "meta/challenge/ChallengeRewardRows.h"
#include "meta/challenge/PanelChallengeGotItem.h"
#include "meta/challenge/PanelChallengeSign.h"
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
                        if (auto* cell = dynamic_cast<CustomChallgenSignItem*>(p->listSign->getChildAt(next))) {
                            cell->on_click_buttonCanReceive();
                            *opened = f;
                        }
                    }
                    return;
                }
                // Killed with the dialog open, 0 to 90 frames after the claim (the record writes each second).
                if (f - *opened >= (day * 15) % 91) {
                    if (f - *opened > 20 && !Director::findPanel<PanelChallengeGotItem>()) std::printf("NO DIALOG\n");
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
