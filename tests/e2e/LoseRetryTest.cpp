// A stage lost and retried from the lose panel: the scripted player collects coins, runs into what
// kills, taps retry; the run's coins are credited and the same stage starts again.
#include <gtest/gtest.h>

#include <any>
#include <cstdio>
#include <regex>
#include <sstream>
#include <vector>

#include "e2e/GameChild.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/data/mItem.h"
#include "modes/shared/GameEndData.h"
#include "modes/normal/mgrGame.h"

namespace {

int coins() { return mItem::Inst ? mItem::Inst->getItemAmount("2") : -1; }

TEST(LoseRetry, LostRunsCoinsAreCreditedAndTheSameStageStartsAgain) {
    e2e::fs::path dir = e2e::fs::temp_directory_path() / ("e2e_lose_" + std::to_string(::getpid()));
    e2e::fs::remove_all(dir);
    e2e::fs::create_directories(dir);
    e2e::GameChild child;
    child.dataDir = dir / "data";
    child.runs = 4;  // stages 1 and 2 are won (bullets clear their pillars); stage 3 is lost twice
    child.style = AutoPlayer::Style::Lose;
    child.before = [] {
        KVEventDispatcher::RegisterCommonEvent(MSG::GAME_START, [](const std::any&) {
            std::printf("fact start stage %s coins %d\n", mgrGame::curStageId.c_str(), coins());
        });
        KVEventDispatcher::RegisterCommonEvent(MSG::GAME_OVER, [](const std::any& d) {
            if (const GameEndData* e = eventData<GameEndData>(d))
                std::printf("fact over win %d collision %d got %d coins %d\n", e->bWin, e->bCollision,
                            e->gotCoin, coins());
        });
        KVEventDispatcher::RegisterCommonEvent(MSG::GAME_RESTART, [](const std::any& d) {
            std::printf("fact restart %d\n", eventValue<int>(d, -1));
        });
    };
    e2e::ChildRun r = child.run(dir / "child.log");
    ASSERT_EQ(r.status, 0) << r.log;

    // The facts in order; the first loss is the one retried.
    std::vector<std::string> facts;
    std::istringstream lines(r.log);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind("fact ", 0) == 0) facts.push_back(l);
    std::smatch m;
    const std::regex startRe("fact start stage (\\S+) coins (-?\\d+)");
    const std::regex lossRe("fact over win 0 collision 1 got (\\d+) coins (-?\\d+)");
    size_t loss = 0;
    while (loss < facts.size() && !std::regex_match(facts[loss], m, lossRe)) ++loss;
    ASSERT_LT(loss, facts.size()) << "no run was lost:\n" << r.log;
    int got = std::stoi(m[1]);
    int atLoss = std::stoi(m[2]);
    EXPECT_GT(got, 0) << "the run was lost before it held coins:\n" << r.log;
    ASSERT_TRUE(loss >= 1 && std::regex_match(facts[loss - 1], m, startRe)) << r.log;
    std::string stage = m[1];
    ASSERT_LT(loss + 2, facts.size()) << "no retry:\n" << r.log;
    EXPECT_EQ(facts[loss + 1], "fact restart " + std::to_string(got));
    ASSERT_TRUE(std::regex_match(facts[loss + 2], m, startRe)) << r.log;
    EXPECT_EQ(m[1], stage) << "the retry entered another stage";
    EXPECT_EQ(std::stoi(m[2]), atLoss + got) << "the lost run's coins were not credited:\n" << r.log;
    e2e::fs::remove_all(dir);
}

}  // namespace
