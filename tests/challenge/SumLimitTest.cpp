// Every challenge loader clamps its amounts to 2147483647; the sums made on them afterwards hold at
// that limit instead of overflowing (the sanitizer build aborts on a signed overflow), and the piece
// id counter at its limit still gives ids the next load keeps.
#include <climits>
#include <functional>

#include "challenge/ChallengeFixture.h"

namespace {

// Runs each manager's saved record through one table of cases: the raw text goes into FileRecord,
// the manager's own loader reads it, a further amount is added, and a predicate inspects the
// result. The managers keep their state in statics that outlive a case, so the loop wipes the
// store and resets them before seeding the next record. The arena score is tested apart, straight
// on its static and with no record loaded.
struct SumLimit : ChallengeFixture {};

// The members run in the order load, sum, held. The predicate may itself act: the piece id case
// loads the record a second time before it counts.
struct Case {
    const char* name;
    std::map<std::string, std::string> record;
    std::function<void()> load;
    std::function<void()> sum;
    std::function<bool()> held;
};

const std::string MAX = "2147483647";
// One more than a 32-bit int can hold, so a loader that read it straight into an int could not
// clamp it properly.
const std::string PAST = "2147483648";

TEST_F(SumLimit, EachLoadersClampAndTheSumsAfterItHoldAtTheLimit) {
    using G = mgrChallengeGame;
    const Case cases[] = {
        {"base attack",
         {{G::KEY_BASE_ATK, PAST}},
         [] { G::loadRecord(); },
         [] {
             // The stored base is already at the limit, so adding 1 would overflow. The piece put
             // on then adds to the total, which is a second sum, hence the two values checked
             // below.
             G::addBaseAtkNum(1);
             mgrEquip::equipToRole(
                 2, *mgrEquip::getEquipLevelDict().find(std::to_string(mgrEquip::addEquip(1004, 5))));
         },
         [] { return G::baseAtkNum == INT_MAX && G::getBaseAtkNum() == INT_MAX; }},
        {"base hit points",
         {{G::KEY_BASE_HP, PAST}},
         [] { G::loadRecord(); },
         [] {
             G::addBaseHpNum(1);
             mgrEquip::equipToRole(
                 3, *mgrEquip::getEquipLevelDict().find(std::to_string(mgrEquip::addEquip(1012, 5))));
         },
         [] { return G::baseHpNum == INT_MAX && G::getBaseHpNum() == INT_MAX; }},
        {"blessing revives",
         {{G::KEY_SAVE_INFO, R"({"blessReviveCount":)" + PAST + R"(,"lastBlessRefreshTime":)" +
                                 std::to_string(Tools::nowSecond()) + "}"}},
         [] { G::loadRecord(); },
         [] { G::addBlessReviveCount(1); },
         [] { return G::getBlessReviveCount() == INT_MAX; }},
        {"bonus visits",
         {{mgrChallengeEasterEggGame::RECORD_KEY, R"({"enterEasteEggCount":)" + PAST + "}"}},
         [] { mgrChallengeEasterEggGame::loadRecord(); },
         [] { mgrChallengeEasterEggGame::addEnterEasterEggCount(1); },
         [] { return mgrChallengeEasterEggGame::currSaveInfo.enterEasteEggCount == INT_MAX; }},
        {"piece ids",
         {{mgrEquip::RECORD_KEY,
           R"({"startId":)" + PAST +
               R"(,"equipLevelDict":{"1":{"id":1,"equipId":1001},"2147483647":{"id":2147483647,"equipId":1001}}})"}},
         [] { mgrEquip::loadRecord(); },
         [] {
             // Ids 1 and 2147483647 are taken by the loaded pieces and the counter stands at the
             // limit, so these seven can't simply count upwards. Two loaded and seven added make
             // the nine expected after the reload.
             for (int i = 0; i < 7; ++i) mgrEquip::addEquip(1001, 1);
         },
         [] {
             // All nine pieces load again, each under a positive id.
             mgrEquip::loadRecord();
             auto ids = mgrEquip::getEquipLevelIdList();
             for (const auto& id : ids)
                 if (std::stoll(id) < 1) return false;
             return ids.size() == 9u;
         }},
        {"coins of the store",
         {{mItem::RECORD_KEY, R"({"4":{"amount":)" + PAST + "}}"}},
         [this] { items->loadRecord(); },
         [this] { items->addItem("4", 1, -1); },
         [this] { return amount("4") == INT_MAX; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: wipe, reset, seed, load. Seeding before the wipe would lose the
        // record, and skipping the resets would carry one case's amounts into the next.
        FileRecord::deletAllData(true);
        mgrChallengeGame::resetForTests();
        mgrEquip::resetForTests();
        mgrChallengeEasterEggGame::resetForTests();
        for (const auto& [k, v] : c.record) FileRecord::setData(k, v);
        c.load();
        c.sum();
        EXPECT_TRUE(c.held());
    }
}

TEST_F(SumLimit, TheArenaScoreHoldsAtTheLimit) {
    // Starting from 0 lets the first change land exactly on INT_MAX without overflowing, so only
    // the second change, by 1, tries the limit.
    mgrChallengeVedIdovGame::gotScore = 0;
    mgrChallengeVedIdovGame::changeScore(INT_MAX);
    mgrChallengeVedIdovGame::changeScore(1);
    EXPECT_EQ(mgrChallengeVedIdovGame::gotScore, INT_MAX);
    EXPECT_EQ(mgrChallengeVedIdovGame::currSaveInfo.gotMaxScore, INT_MAX);
}

}  // namespace
