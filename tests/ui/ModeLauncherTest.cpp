/*
 * Checks that launching a mode runs its registered enter action and otherwise does nothing, with
 * the registry, which is static, reset before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/common/ModeLauncher.h"

namespace {

struct ModeLauncherTest : ::testing::Test {
    void SetUp() override { ModeLauncher::reset(); }
    void TearDown() override { ModeLauncher::reset(); }
};

TEST_F(ModeLauncherTest, ButtonsOfModesWithoutAnEntryDoNothing) {
    std::vector<std::string> log;
    ModeLauncher::registerMode(ModeLauncher::NORMAL, {[&] { log.push_back("enter normal"); },
                                                      [&] { log.push_back("menu normal"); }});
    EXPECT_FALSE(ModeLauncher::launch(ModeLauncher::CHALLENGE));
    EXPECT_FALSE(ModeLauncher::has(ModeLauncher::VEDIDOV));
    EXPECT_TRUE(ModeLauncher::launch(ModeLauncher::NORMAL));
    // A menu hook alone does not make a mode launchable, yet mainMenuShown still runs it: the log
    // ends with both hooks, normal before challenge.
    ModeLauncher::registerMode(ModeLauncher::CHALLENGE, {nullptr, [&] { log.push_back("menu challenge"); }});
    EXPECT_FALSE(ModeLauncher::launch(ModeLauncher::CHALLENGE));  // no enter: still nothing
    ModeLauncher::mainMenuShown();
    EXPECT_EQ(log, (std::vector<std::string>{"enter normal", "menu normal", "menu challenge"}));
}

TEST_F(ModeLauncherTest, ALaterEntryReplacesTheEarlierOne) {
    int first = 0, second = 0;
    ModeLauncher::registerMode(ModeLauncher::NORMAL, {[&] { ++first; }, nullptr});
    ModeLauncher::registerMode(ModeLauncher::NORMAL, {[&] { ++second; }, nullptr});
    // Registering a mode again overwrites its actions rather than adding to them, so one launch
    // raises second alone.
    ModeLauncher::launch(ModeLauncher::NORMAL);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
