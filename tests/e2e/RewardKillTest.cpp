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
    // Day d of the shipped sign-in: 100 d coins and one piece, on top of the coins a new record starts with.
    int coins = -1;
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
                    auto* p = Director::findPanel<PanelChallengeSign>();
                    if (p && p->isLoaded() && p->listSign && p->listSign->numItems() > day) {
                        if (auto* cell = dynamic_cast<CustomChallgenSignItem*>(p->listSign->getChildAt(day))) {
                            cell->on_click_buttonCanReceive();
                            *opened = f;
                        }
                    }
                    return;
                }
                // Killed with the dialog open, 0 to 90 frames after the claim (the record writes each second).
                if (f - *opened >= (day * 15) % 91) {
                    // Past its loading the dialog is on screen when the game dies.
                    if (f - *opened > 20 && !Director::findPanel<PanelChallengeGotItem>()) std::printf("NO DIALOG\n");
                    std::fflush(stdout);
                    ::kill(::getpid(), SIGKILL);
                }
            });
        };
        auto r = c.run(dir / ("run" + std::to_string(day) + ".log"));
        std::string state = e2e::stateLine(r.log);
        if (day == 0) {
            auto at = state.find("coins=");
            ASSERT_NE(at, std::string::npos) << r.log.substr(0, 3000);
            coins = std::stoi(state.substr(at + 6));
        }
        EXPECT_EQ(state, "STATE signed=" + std::to_string(day) + " coins=" + std::to_string(coins) +
                                             " pieces=" + std::to_string(day))
            << r.log.substr(0, 3000);
        if (day < 7) {
            EXPECT_EQ(r.status, 128 + SIGKILL) << r.log.substr(0, 3000);
            EXPECT_EQ(r.log.find("NO DIALOG"), std::string::npos);
        }
        coins += 100 * (day + 1);
    }
    fs::remove_all(dir);
}

}  // namespace
