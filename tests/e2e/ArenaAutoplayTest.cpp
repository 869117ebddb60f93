// The scripted player plays two arena runs headless from the main menu on the packed content: the
// first beats a boss and takes its pick, each run raises three weapon kinds or more, a carrier's weapon
// squad comes and leaves after its time, each run ends on its lose screen once, a revive taken by
// advertisement counting one game over more, and the best score is on disk and survives a restart.
// Short runs in children on their own plans: a ball's contact offers the revive, which the simulated
// advertisement grants, and the run goes on; a boss's contact offers none; the six record keys stay as
// they were across a restart and across a SIGKILL in the middle of a run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "app/ArenaAutoPlayer.h"
#include "e2e/ChildState.h"
#include "e2e/GameChild.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "meta/challenge/PanelChallengePause.h"
#include "meta/challenge/PanelChallengeResult.h"
#include "modes/shared/GameEndData.h"
#include "modes/vedidov/GameObstacleHitChallengeVedIdov.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

namespace fs = std::filesystem;

namespace {

std::string runGame(const std::string& args, int& status) {
    fs::path game = fs::path(GR_BUILD_DIR) / "game";
    std::string cmd = game.string() + " " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
        status = -1;
        return "";
    }
    std::string out;
    char buf[1024];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    status = ::pclose(p);
    return out;
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

int bestOnDisk(const fs::path& dir) {
    std::ifstream in(dir / "game" / "record_game517");
    nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
    if (!record.is_object()) return -1;
    auto info = nlohmann::json::parse(record.value("mgrChallengeVedIdovGameSaveInfo", ""), nullptr, false);
    return info.is_object() ? info.value("gotMaxScore", -1) : -1;
}

}  // namespace

TEST(ArenaAutoplay, TwoRunsFromTheMainMenuAndTheBestSurvivesARestart) {
    ASSERT_TRUE(fs::exists(fs::path(GR_BUILD_DIR) / "game"));
    fs::path dir = fs::temp_directory_path() / ("gr_arena_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    int status = 0;
    // The seed only picks a run that meets a boss and several weapons; the flow is what is tested. Every
    // number drawn before the run (each advertisement check of the lobby draws one) moves the run, so
    // a lobby that checks once more or less may need another seed.
    std::string out =
        runGame("--headless --autoplay --mode arena --stages 2 --seed 5 --data-dir " + dir.string(), status);
    EXPECT_EQ(status, 0) << out;
    std::regex line(
        R"(autoplay: run (\d) arena stage 2001 (won|lost) coins \d+ frames \d+ score=(\d+) best=(\d+) bosses=(\d+) weapons=(\d) squads=(\d+)/(\d+) overs=(\d+) revives=(\d) squadFrames=(\d+))");
    std::smatch m;
    std::string rest = out;
    int runs = 0, best = 0, firstBosses = -1, squadsGone = 0, revives = 0;
    while (std::regex_search(rest, m, line)) {
        ++runs;
        best = std::max(best, std::stoi(m[4]));
        EXPECT_GE(std::stoi(m[4]), std::stoi(m[3]));
        if (runs == 1) firstBosses = std::stoi(m[5]);
        EXPECT_GE(std::stoi(m[6]), 3) << m[0];
        // One game over ends the run, one more before it for each revive (the first offer is taken).
        EXPECT_LE(std::stoi(m[10]), 1) << m[0];
        EXPECT_EQ(std::stoi(m[9]), 1 + std::stoi(m[10])) << m[0];
        revives += std::stoi(m[10]);
        // A squad that left stood its ten seconds (a pick may hold the run a while longer).
        squadsGone += std::stoi(m[8]);
        if (std::stoi(m[8]) > 0) {
            EXPECT_GE(std::stoi(m[11]), 590) << m[0];
            EXPECT_LE(std::stoi(m[11]), 1200) << m[0];
        }
        rest = m.suffix();
    }
    ASSERT_EQ(runs, 2) << out;
    EXPECT_GE(squadsGone, 1) << out;
    EXPECT_GE(firstBosses, 1) << out;
    // A ball's contact was revived by the simulated advertisement (the other run is given up).
    EXPECT_GE(revives, 1) << out;
    EXPECT_EQ(occurrences(out, R"(responseS:{"cmd":"/c/openAdvResult","data":{"code":1)"),
              static_cast<size_t>(revives));
    // The after-boss pick was taken, and each run ended once (one end-of-stage report each).
    EXPECT_NE(out.find("---> on_click_buttonItem"), std::string::npos);
    EXPECT_EQ(occurrences(out, R"("levelComplete","52001")"), 2u) << out;
    EXPECT_EQ(occurrences(out, R"("levelStart","52001")"), 2u);
    EXPECT_EQ(bestOnDisk(dir), best);

    out =
        runGame("--headless --autoplay --mode arena --stages 1 --seed 9 --data-dir " + dir.string(), status);
    EXPECT_EQ(status, 0) << out;
    ASSERT_TRUE(std::regex_search(out, m, line)) << out;
    EXPECT_GE(std::stoi(m[4]), best);
    EXPECT_GE(bestOnDisk(dir), best);
    fs::remove_all(dir);
}

namespace {

using M = mgrChallengeVedIdovGame;
using Plan = ArenaAutoPlayer::Plan;

long frameNow() { return static_cast<long>(engine::Engine::instance().clock().frameCount()); }

template <class T>
bool shown() {
    T* p = Director::findPanel<T>();
    return p && p->isLoaded();
}

GamePlayerChallengeVedIdov* hero() {
    auto heroes = engine::Scene::instance().findComponents<GamePlayerChallengeVedIdov>();
    return heroes.empty() ? nullptr : heroes.front();
}

// The hero's weapons clear early balls and bosses long before they arrive: while `when` says so, the
// balls (or only the bosses) on the road get hit points no volley takes down in time; after, those
// still standing get their own back (else they would shield the next rows from every volley).
enum class Harden { Balls, Bosses };
void hardenWhile(Harden which, std::function<bool()> when) {
    using Ball = GameObstacleHitChallengeVedIdov;
    auto hardened = std::make_shared<std::vector<std::pair<engine::WeakRef<Ball>, int>>>();
    engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [which, when, hardened] {
        if (!when()) {
            for (auto& [ref, hp] : *hardened)
                if (Ball* b = ref.get(); b && b->hp() > hp) b->setHp(hp);
            hardened->clear();
            return;
        }
        for (Ball* b : engine::Scene::instance().findComponents<Ball>()) {
            if (b->hp() <= 0 || b->hp() >= 10000 || (!b->bBoss && which == Harden::Bosses)) continue;
            hardened->emplace_back(engine::WeakRef<Ball>(b), b->hp());
            b->setHp(50000);
        }
    });
}

// In the child: the scripted arena player on `plan` for one run, printing what the tests read: each
// game over's payload, each revive offer, the hero's numbers the frame after a revive, and the lose
// screen's score. quitAfter >= 0: the game quits that many frames after the first revive, printing
// the hero's state.
void playPrinting(const Plan& plan, long quitAfter = -1) {
    KVEventDispatcher::RegisterCommonEvent(MSG::GAME_OVER_CHALLENGE, [](const std::any& d) {
        const GameEndData* e = eventData<GameEndData>(d);
        if (!e) return;
        GamePlayerChallengeVedIdov* h = hero();
        auto* killer = h ? h->killObj.get() : nullptr;
        std::printf("OVER frame=%ld collision=%d noRevive=%d score=%d killer=%s\n", frameNow(), e->bCollision,
                    e->bNoRevive, M::gotScore,
                    !killer         ? "none"
                    : killer->bBoss ? "boss"
                                    : "ball");
    });
    struct Seen {
        bool offer = false, lose = false;
        int revives = 0;
        long revivedAt = -1;
    };
    auto seen = std::make_shared<Seen>();
    engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [seen, quitAfter] {
        bool offer = shown<PanelChallengeRevive>();
        if (offer && !seen->offer) std::printf("OFFER frame=%ld\n", frameNow());
        seen->offer = offer;
        bool lose = shown<PanelChallengeLoseGame>();
        if (lose && !seen->lose) {
            auto* p = Director::findPanel<PanelChallengeLoseGame>();
            std::printf("LOSE frame=%ld shows=%s score=%d\n", frameNow(),
                        p->labelVedIdovGotScore ? p->labelVedIdovGotScore->text().c_str() : "-", M::gotScore);
        }
        seen->lose = lose;
        if (ArenaAutoPlayer::revives() > seen->revives) {
            seen->revives = ArenaAutoPlayer::revives();
            seen->revivedAt = frameNow();
        } else if (seen->revivedAt >= 0 && frameNow() == seen->revivedAt + 1) {
            GamePlayerChallengeVedIdov* h = hero();
            std::printf("REVIVED frame=%ld hp=%d base=%d running=%d score=%d\n", frameNow(),
                        h ? h->hpNum : -1, M::getBaseHpNum(), h && h->canRuning(), M::gotScore);
        }
        if (quitAfter >= 0 && seen->revivedAt >= 0 && frameNow() == seen->revivedAt + quitAfter) {
            GamePlayerChallengeVedIdov* h = hero();
            std::printf("QUIT frame=%ld running=%d score=%d\n", frameNow(), h && h->canRuning(), M::gotScore);
            engine::Engine::instance().requestQuit(0);
        }
        std::fflush(stdout);
    });
    ArenaAutoPlayer::start(1, plan);
}

e2e::ChildRun arenaChild(const fs::path& dir, const std::string& name, std::function<void()> before,
                         uint64_t seed = 7) {
    e2e::GameChild child;
    child.dataDir = dir / "data";
    child.seed = seed;
    child.autoplay = false;
    child.before = std::move(before);
    return child.run(dir / (name + ".log"));
}

struct Over {
    long frame = 0;
    int collision = 0, noRevive = 0, score = 0;
    std::string killer;
};
std::vector<Over> oversIn(const std::string& log) {
    std::vector<Over> out;
    std::regex re(R"(OVER frame=(\d+) collision=(\d) noRevive=(\d) score=(\d+) killer=(\w+))");
    for (std::sregex_iterator it(log.begin(), log.end(), re), end; it != end; ++it)
        out.push_back(
            {std::stol((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]), (*it)[5]});
    return out;
}

// The one game over of the log: a contact of the boss (no revive) or of a ball.
Over oneContact(const std::string& log, bool boss) {
    auto overs = oversIn(log);
    EXPECT_EQ(overs.size(), 1u) << log;
    if (overs.empty()) return {};
    EXPECT_EQ(overs[0].collision, 1);
    EXPECT_EQ(overs[0].noRevive, boss ? 1 : 0);
    EXPECT_EQ(overs[0].killer, boss ? "boss" : "ball");
    return overs[0];
}

fs::path freshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("e2e_arena_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A ball's contact (10 s in): the revive offered; declined, the run ends on the lose screen with the
// run's score (one end report, collision reason "0"). Taken, the advertisement goes to the in-process
// SDK, whose simulator grants it: the hero comes back with 30 % of its base HP, the killer gone, and
// the run goes on (dodging, scoring, no game over) until the test ends it.
TEST(ArenaAutoplay, ABallContactOffersARevive) {
    for (int revives : {0, 1}) {
        SCOPED_TRACE(revives);
        fs::path dir = freshDir("contact" + std::to_string(revives));
        Plan plan;
        plan.dodgeFrames = 600;
        plan.revives = revives;
        plan.dodgeAfterRevive = 100000;
        // The seed picks a road the scripted player can dodge through after the revive.
        auto r = arenaChild(
            dir, "run",
            [plan, revives] {
                hardenWhile(Harden::Balls,
                            [] { return !ArenaAutoPlayer::dodging() && ArenaAutoPlayer::overs() == 0; });
                playPrinting(plan, revives ? 900 : -1);
            },
            3);
        const std::string& log = r.log;
        ASSERT_EQ(r.status, 0) << log.substr(0, 4000);
        Over over = oneContact(log, false);
        EXPECT_EQ(occurrences(log, "OFFER frame="), 1u) << log;
        std::smatch m;
        if (revives == 0) {
            EXPECT_EQ(log.find("/c/openAdv\""), std::string::npos);
            EXPECT_EQ(occurrences(log, R"("levelComplete","52001","0","0")"), 1u) << log;
            ASSERT_TRUE(
                std::regex_search(log, m, std::regex(R"(LOSE frame=\d+ shows=\S*?(\d+) score=(\d+))")))
                << log;
            EXPECT_EQ(m[1], m[2]);
            EXPECT_EQ(std::stoi(m[2]), over.score);
            EXPECT_TRUE(std::regex_search(
                log,
                std::regex(
                    R"(autoplay: run 1 arena stage 2001 lost coins \d+ frames \d+ .* overs=1 revives=0)")))
                << log;
        } else {
            EXPECT_NE(log.find(R"(responseS:{"cmd":"/c/openAdvResult","data":{"code":1)"), std::string::npos)
                << log;
            ASSERT_TRUE(std::regex_search(
                log, m, std::regex(R"(REVIVED frame=(\d+) hp=(\d+) base=(\d+) running=(\d) score=(\d+))")))
                << log;
            EXPECT_EQ(std::stoi(m[2]), std::stoi(m[3]) * 3 / 10);
            EXPECT_EQ(m[4], "1");
            int scoreAtRevive = std::stoi(m[5]);
            EXPECT_EQ(log.find("LOSE frame="), std::string::npos);
            EXPECT_EQ(log.find("levelComplete\",\"52001"), std::string::npos);
            ASSERT_TRUE(std::regex_search(log, m, std::regex(R"(QUIT frame=\d+ running=(\d) score=(\d+))")))
                << log;
            EXPECT_EQ(m[1], "1");
            EXPECT_GT(std::stoi(m[2]), scoreAtRevive);
        }
        if (!::testing::Test::HasFailure()) fs::remove_all(dir);
    }
}

// A boss that touches the hero ends the run without a revive offer: straight to the lose screen.
TEST(ArenaAutoplay, ABossContactOffersNoRevive) {
    fs::path dir = freshDir("boss");
    Plan plan;
    plan.bossesToPlay = 0;
    plan.intoBoss = true;
    auto r = arenaChild(dir, "run", [plan] {
        hardenWhile(Harden::Bosses, [] { return true; });
        playPrinting(plan);
    });
    const std::string& log = r.log;
    ASSERT_EQ(r.status, 0) << log.substr(0, 4000);
    oneContact(log, true);
    EXPECT_EQ(log.find("OFFER frame="), std::string::npos) << log;
    EXPECT_EQ(log.find("/c/openAdv\""), std::string::npos);
    EXPECT_NE(log.find("LOSE frame="), std::string::npos) << log;
    EXPECT_EQ(occurrences(log, R"("levelComplete","52001","0","0")"), 1u) << log;
    EXPECT_NE(log.find("autoplay: run 1 arena stage 2001 lost"), std::string::npos) << log;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

const char* kArenaKeys[] = {"mgrChallengeVedIdovGame",          "mgrChallengeVedIdovGameCurShowStageId",
                            "mgrChallengeVedIdovGameBulletId",  "mgrChallengeVedIdovGameBaseAtkNum",
                            "mgrChallengeVedIdovGameBaseHpNum", "mgrChallengeVedIdovGameSaveInfo"};

// The six arena keys of the record on disk, as one text ("" for a missing record).
std::string arenaKeysOnDisk(const fs::path& dir) {
    std::ifstream in(dir / "data" / "game" / "record_game517");
    nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
    if (!record.is_object()) return "";
    std::string out;
    for (const char* k : kArenaKeys)
        out += std::string(k) + "=" + record.value(k, std::string("<none>")) + " ";
    return out;
}

// In the child: the six values the arena manager loaded, then the game quits.
void printLoadedAndQuit() {
    e2e::onceLoaded<M>([](long frame) {
        if (frame != 2) return;
        std::printf("LOADED stage=%s show=%d bullet=%d atk=%d hp=%d best=%d\n", M::curStageId.c_str(),
                    M::curShowStageId, M::bulletId, M::baseAtkNum, M::getBaseHpNum(),
                    M::currSaveInfo.gotMaxScore);
        std::fflush(stdout);
        engine::Engine::instance().requestQuit(0);
    });
}

std::string loadedLine(const std::string& log) {
    std::smatch m;
    return std::regex_search(log, m, std::regex("LOADED [^\n]*")) ? m.str() : "";
}

// A first run that sets a best score: the six keys on disk, the best the run's line shows.
std::string firstBest(const fs::path& dir, int& best) {
    Plan plan;
    plan.dodgeFrames = 900;
    plan.revives = 0;
    auto r = arenaChild(dir, "first", [plan] { playPrinting(plan); });
    EXPECT_EQ(r.status, 0) << r.log.substr(0, 4000);
    std::smatch m;
    EXPECT_TRUE(std::regex_search(r.log, m, std::regex(R"(autoplay: run 1 arena .* best=(\d+))"))) << r.log;
    best = m.empty() ? -1 : std::stoi(m[1]);
    return arenaKeysOnDisk(dir);
}

// A restart resets nothing, loads the keys as saved with the best score `best`, and leaves them on disk.
void restartKeeps(const fs::path& dir, int best, const std::string& keys) {
    auto r = arenaChild(dir, "restart", printLoadedAndQuit);
    EXPECT_EQ(r.status, 0) << r.log.substr(0, 4000);
    EXPECT_EQ(r.log.find("重置存档"), std::string::npos) << "the restart reset the record";
    EXPECT_EQ(loadedLine(r.log),
              "LOADED stage=2001 show=2001 bullet=1 atk=1 hp=20 best=" + std::to_string(best));
    EXPECT_EQ(arenaKeysOnDisk(dir), keys);
}

// The best score and the five other keys, saved by a run, are what a restart loads and keeps.
TEST(ArenaAutoplay, TheSixKeysOutliveARestart) {
    fs::path dir = freshDir("keys");
    int best = 0;
    std::string keys = firstBest(dir, best);
    EXPECT_GT(best, 0);
    EXPECT_EQ(keys,
              "mgrChallengeVedIdovGame=2001 mgrChallengeVedIdovGameCurShowStageId=2001 "
              "mgrChallengeVedIdovGameBulletId=1 mgrChallengeVedIdovGameBaseAtkNum=1 "
              "mgrChallengeVedIdovGameBaseHpNum=20 mgrChallengeVedIdovGameSaveInfo={\"gotMaxScore\":" +
                  std::to_string(best) + "} ");
    restartKeeps(dir, best, keys);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// A run killed with SIGKILL five seconds in (below the best score so far): the restart resets nothing
// and loads the six keys saved before the run.
TEST(ArenaAutoplay, KilledMidRunTheRestartKeepsTheBest) {
    fs::path dir = freshDir("kill");
    int best = 0;
    std::string keys = firstBest(dir, best);
    ASSERT_GT(best, 0);
    auto killed = arenaChild(dir, "killed", [best] {
        auto since = std::make_shared<long>(-1);
        engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [since, best] {
            if (!M::bStart || M::gotScore >= best) return;
            if (*since < 0) *since = frameNow();
            if (frameNow() - *since == 300) {
                std::printf("KILL score=%d best=%d\n", M::gotScore, M::currSaveInfo.gotMaxScore);
                std::fflush(stdout);
                e2e::killAfterSaving();
            }
        });
        ArenaAutoPlayer::start(1);
    });
    ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.log.substr(0, 4000);
    EXPECT_NE(killed.log.find("KILL score="), std::string::npos);
    restartKeeps(dir, best, keys);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
