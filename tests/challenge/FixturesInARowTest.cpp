// Two fixtures in a row, in either order: whatever a test leaves in class-wide state is gone once the
// next fixture's test starts (every fixture calls resetWorld()).
#include <functional>
#include <string>
#include <vector>

#include "challenge/ChallengeFixture.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "framework/data/rixa_db.h"
#include "framework/services/VibrationSetting.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/NormalFixture.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/RunFeedback.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "modes_shared/SharedFixture.h"
#include "support/World.h"
#include "ui/common/mgrGuide.h"

namespace {

// A fixture driven by hand: set up, then torn down, as gtest does around one test.
template <class F>
struct Run : F {
    // gtest's Test leaves TestBody pure virtual, so an object of this type needs an override. It
    // stays empty because inARow does the work between up and down.
    void TestBody() override {}
    void up() { F::SetUp(); }
    void down() { F::TearDown(); }
};

// One flag serves both the sound handler and the log sink. Each probe clears it just before
// firing, so the answer belongs to that probe alone.
bool& heard() {
    static bool h = false;
    return h;
}

// A mark left in one class-wide state, and whether it is still there.
struct Mark {
    const char* name;
    // leave must put in a value the state does not have after a reset, or left would report a leak
    // that is none. The mgrEquip mark therefore negates the default instead of fixing true or
    // false.
    std::function<void()> leave;
    std::function<bool()> left;
};

const std::vector<Mark>& marks() {
    static const std::vector<Mark> m = {
        {"mgrChallengeGame", [] { mgrChallengeGame::roleLevelPoint = 777; },
         [] { return mgrChallengeGame::roleLevelPoint == 777; }},
        {"mgrChallengeVedIdovGame", [] { mgrChallengeVedIdovGame::roleLevelPoint = 777; },
         [] { return mgrChallengeVedIdovGame::roleLevelPoint == 777; }},
        {"mgrChallengeEasterEggGame", [] { mgrChallengeEasterEggGame::roleLevelPoint = 777; },
         [] { return mgrChallengeEasterEggGame::roleLevelPoint == 777; }},
        {"mgrEquip",
         [] { mgrEquip::currSaveInfo.bFirstSmallBossGotDrop = !EquipSaveInfo{}.bFirstSmallBossGotDrop; },
         [] { return mgrEquip::getFirstSmallBossGotDrop() != EquipSaveInfo{}.bFirstSmallBossGotDrop; }},
        {"mgrGuide", [] { mgrGuide::finishedGuideIds["leak"] = "leak"; },
         [] { return mgrGuide::finishedGuideIds.count("leak") > 0; }},
        {"RunFeedback",
         [] {
             RunFeedback::Handlers h;
             h.playSound = [](const std::string&) { heard() = true; };
             RunFeedback::setHandlers(h);
         },
         [] {
             // The handler is tested by its effect: a sound is played, and the flag rises only if
             // the marked handler is still installed.
             heard() = false;
             RunFeedback::playSound("10001");
             return heard();
         }},
        {"mgrGame", [] { mgrGame::roleLevelPoint = 777; }, [] { return mgrGame::roleLevelPoint == 777; }},
        {"rixa_db", [] { db::rixa_db::b_stage_b = 777; }, [] { return db::rixa_db::b_stage_b == 777; }},
        {"VibrationSetting", [] { VibrationSetting::enabled = false; },
         [] { return !VibrationSetting::enabled; }},
        {"WallClock", [] { engine::WallClock::setOverride([] { return int64_t{777000}; }, 0); },
         [] { return engine::WallClock::nowUtcMillis() == 777000; }},
        {"Log sink",
         [] { engine::Log::setSink([](engine::LogLevel, const std::string&) { heard() = true; }); },
         [] {
             heard() = false;
             engine::Log::warn("probe");
             return heard();
         }},
    };
    return m;
}

template <class A, class B>
void inARow(const char* order) {
    {
        // The inner scope destroys the first fixture before the second is constructed, as happens
        // between two real tests.
        Run<A> a;
        a.up();
        // The marks go in after up(), since the reset during set-up would wipe earlier ones.
        for (const auto& m : marks()) m.leave();
        a.down();
    }
    Run<B> b;
    b.up();
    // The check waits until the second fixture is up, so either the first one's teardown or the
    // second one's set-up may do the clearing. EXPECT lets the loop go on and name every state
    // that leaked.
    for (const auto& m : marks()) EXPECT_FALSE(m.left()) << m.name << " leaked, " << order;
    b.down();
}

TEST(FixturesInARow, NothingLeaksFromOneFixtureIntoTheNext) {
    inARow<ChallengeFixture, NormalFixture>("challenge then normal");
    inARow<NormalFixture, ChallengeFixture>("normal then challenge");
    inARow<SharedFixture, ChallengeFixture>("shared then challenge");
    inARow<ChallengeFixture, SharedFixture>("challenge then shared");
    // A plain TEST has no fixture teardown of its own, so the world is reset here for whatever
    // test runs next.
    resetWorld(true);
}

}  // namespace
