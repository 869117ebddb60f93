// The scripted player plays two challenge stages from a fresh data folder and visits the bag between
// them; what the visit left (pieces and slots) is there after a clean restart, and what changes
// before a SIGKILL is there after the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "e2e/ChildState.h"
#include "e2e/GameChild.h"
#include "engine/core/Engine.h"
#include "framework/core/Main.h"
#include "meta/challenge/mgrEquip.h"

namespace {

namespace fs = std::filesystem;

// The bag in map order and the three slots, as "BAG id:equipId@level ... | slots a,b,c".
std::string bagState() {
    std::string out = "BAG";
    for (const auto& k : mgrEquip::getEquipLevelIdList()) {
        const EquipLevelPtr* p = mgrEquip::getEquipLevelDict().find(k);
        out += " " + k + ":" + std::to_string((*p)->equipId) + "@" + std::to_string((*p)->level);
    }
    out += " | slots";
    for (int t = 1; t <= 3; ++t) {
        const EquipLevel* s = mgrEquip::getEquippedByTypeId(t);
        out += (t == 1 ? " " : ",") + (s ? std::to_string(s->id) : std::string("-"));
    }
    return out;
}

bool storeLoaded() {
    return Main::Inst && Main::Inst->object() && Main::Inst->object()->getComponent<mgrEquip>();
}

// Prints the state line whenever it changes (the last one is the state at the end).
void printChanges() {
    auto last = std::make_shared<std::string>();
    engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [last] {
        if (!storeLoaded()) return;
        std::string s = bagState();
        if (s == *last) return;
        *last = s;
        std::printf("%s\n", s.c_str());
        std::fflush(stdout);
    });
}

}  // namespace

TEST(ChallengeVisitE2E, TwoStagesWithTheBagVisitedBetweenAndTheRecordKeptThroughASigkill) {
    fs::path dir = fs::temp_directory_path() / ("e2e_challenge_bag_visit_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    e2e::GameChild play;
    play.dataDir = dir / "data";
    play.runs = 2;
    play.mode = AutoPlayer::Mode::Challenge;
    play.before = printChanges;
    auto r1 = play.run(dir / "play.log");
    ASSERT_EQ(r1.status, 0) << r1.log.substr(0, 6000);
    // run 1, the visit, run 2, in that order (found line by line: a regex over the whole log
    // overflows the stack under the sanitizers).
    size_t won1 = r1.log.find("autoplay: run 1 challenge stage 1 won");
    ASSERT_NE(won1, std::string::npos) << r1.log.substr(0, 6000);
    size_t visit = r1.log.find("autoplay: bag visit merged ", won1);
    ASSERT_NE(visit, std::string::npos) << r1.log.substr(0, 6000);
    size_t won2 = r1.log.find("autoplay: run 2 challenge stage 2 won", visit);
    ASSERT_NE(won2, std::string::npos) << r1.log.substr(0, 6000);
    std::string visitLine = r1.log.substr(visit, r1.log.find('\n', visit) - visit);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(visitLine, m,
                                  std::regex("merged (\\d+) equipped (\\d+) slots (\\S+) pieces (\\d+)")))
        << visitLine;
    EXPECT_NE(r1.log.find("2 runs, 2 won"), std::string::npos);
    std::string end = e2e::lastLine(r1.log, "BAG");
    ASSERT_FALSE(end.empty());
    // The visit wore a piece in every slot it had one for.
    if (std::stoi(m[4]) > 0) {
        EXPECT_NE(m[3], "-,-,-") << r1.log.substr(0, 6000);
    }

    // A clean restart: the same bag and slots; then one slot emptied and a piece added, and a SIGKILL
    // two seconds later (the record writes itself within a second).
    e2e::GameChild again;
    again.dataDir = play.dataDir;
    again.autoplay = false;
    again.frameBound = 60 * 30;
    again.before = [] {
        printChanges();
        auto frame = std::make_shared<long>(-1);
        engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [frame] {
            if (!storeLoaded()) return;
            ++*frame;
            if (*frame == 2) {
                for (int t = 1; t <= 3; ++t)
                    if (mgrEquip::getEquippedByTypeId(t)) {
                        mgrEquip::unequipFromRole(t);
                        break;
                    }
                mgrEquip::addEquip(1013, 2);
            }
            if (*frame == 120) e2e::killAfterSaving();
        });
    };
    auto r2 = again.run(dir / "again.log");
    EXPECT_EQ(r2.status, 128 + SIGKILL);
    EXPECT_EQ(e2e::firstLine(r2.log, "BAG"), end) << r2.log.substr(0, 4000);
    std::string killed = e2e::lastLine(r2.log, "BAG");
    EXPECT_NE(killed, end);

    e2e::GameChild third;
    third.dataDir = play.dataDir;
    third.autoplay = false;
    third.frameBound = 60 * 2;
    third.before = printChanges;
    auto r3 = third.run(dir / "third.log");
    EXPECT_EQ(e2e::firstLine(r3.log, "BAG"), killed) << r3.log.substr(0, 4000);
    fs::remove_all(dir);
}
