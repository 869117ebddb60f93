// A normal run killed with SIGKILL in its third stage, after two won ones: the restart goes on at
// stage 3 with the coins the two wins paid, and never resets the record.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/GameChild.h"
#include "engine/core/Engine.h"
#include "framework/data/mItem.h"
#include "modes/normal/mgrGame.h"

namespace {

namespace fs = std::filesystem;

int coins() { return mItem::Inst ? mItem::Inst->getItemAmount("2") : -1; }

std::string lineOf(const std::string& log, const std::string& head) {
    auto at = log.find(head);
    if (at == std::string::npos) return "";
    return log.substr(at, log.find('\n', at) - at);
}

TEST(NormalKill, KilledInTheThirdStageRestartsThereWithItsCoins) {
    fs::path dir = fs::temp_directory_path() / ("e2e_normal_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    // The third stage's run, two seconds in (the record writes itself within a second): SIGKILL.
    e2e::GameChild first;
    first.dataDir = dir / "data";
    first.runs = 3;
    first.before = [] {
        // After the second result, once the third stage's run has begun (bStart off, then on again).
        auto stopped = std::make_shared<bool>(false);
        auto running = std::make_shared<long>(0);
        engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [stopped, running] {
            if (AutoPlayer::runsDone() != 2) return;
            if (!mgrGame::bStart) *stopped = true;
            if (!*stopped || !mgrGame::bStart) return;
            if ((*running)++ == 0) {
                std::printf("AT stage=%s coins=%d\n", mgrGame::curStageId.c_str(), coins());
                std::fflush(stdout);
            }
            if (*running == 120) e2e::killAfterSaving();
        });
    };
    auto r1 = first.run(dir / "run1.log");
    ASSERT_EQ(r1.status, 128 + SIGKILL) << r1.log.substr(0, 4000);
    EXPECT_NE(r1.log.find("autoplay: run 1 normal stage 1 won"), std::string::npos) << r1.log.substr(0, 4000);
    EXPECT_NE(r1.log.find("autoplay: run 2 normal stage 2 won"), std::string::npos);
    std::string killed = lineOf(r1.log, "AT ");
    ASSERT_NE(killed, "") << r1.log.substr(0, 4000);

    // The restart: the same stage and coins as the killed run had, the third stage played and won.
    e2e::GameChild second;
    second.dataDir = dir / "data";
    second.runs = 1;
    second.before = [] {
        auto done = std::make_shared<bool>(false);
        engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [done] {
            if (*done || !mItem::Inst || !mgrGame::bStart) return;
            *done = true;
            std::printf("AT stage=%s coins=%d\n", mgrGame::curStageId.c_str(), coins());
            std::fflush(stdout);
        });
    };
    auto r2 = second.run(dir / "run2.log");
    EXPECT_EQ(r2.status, 0) << r2.log.substr(0, 4000);
    EXPECT_EQ(lineOf(r2.log, "AT "), killed);
    EXPECT_NE(r2.log.find("autoplay: run 1 normal stage 3 won"), std::string::npos) << r2.log.substr(0, 4000);
    EXPECT_EQ(r2.log.find("重置存档"), std::string::npos) << "the restart reset the record";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
