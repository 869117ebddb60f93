// One value of a challenge key that does not read costs only itself: the rest of the key loads, the
// damage is logged, and before the key is next saved the record as read is kept as
// "record_game517.damaged".
#include <functional>

#include "challenge/ChallengeFixture.h"
#include "framework/services/KVSdkMiddleware.h"

namespace {

// Each helper talks to storage directly, so a check sees what is on disk and not what a manager
// holds in memory.
struct DamagedKey : ChallengeFixture {
    // Gives the text of a stored file, or nullopt for any status other than Found, so a missing
    // file can be told from an empty one.
    static std::optional<std::string> file(const std::string& name) {
        std::optional<std::string> out;
        // The lambda writes to a local by reference, so this relies on the callback having run
        // before readFileChecked returns.
        KVSdkMiddleware::readFileChecked(name, [&out](const engine::ReadResult& r) {
            if (r.status == engine::ReadResult::Status::Found) out = r.text;
        });
        return out;
    }
    // Starts again from a record file holding key = value beside an intact coin store.
    std::string startFrom(const std::string& key, const std::string& value) {
        // Each key's value is itself JSON held as a string. Damage inside one value therefore
        // leaves the outer record parsable.
        Json rec = {
            {"__age__", "3"},
            {"__version__", "1"},
            {"__files__", ""},
            {"items_data", R"({"4":{"amount":1541,"bRepeated":false},"5":{"amount":30,"bRepeated":false}})"}};
        // For "items_data" this replaces the intact coin store; any other key is added beside it.
        rec[key] = value;
        std::string text = rec.dump();
        // The file has to be written before the reset and init, so that the record starts from
        // this text and not from the previous case's.
        KVSdkMiddleware::writeFile("record_game517", text);
        FileRecord::reset();
        FileRecord::init(nullptr);
        items->loadRecord();
        return text;
    }
};

// One damaged key, with its steps run in the order load, restKept, change.
struct Case {
    const char* key;
    std::string value;
    std::function<void()> load;
    // Where the damaged value is the key's only one, nothing is left to compare and this just
    // returns true.
    std::function<bool()> restKept;
    std::function<void()> change;
};

TEST_F(DamagedKey, OneBadValueKeepsTheRestOfItsKeyAndACopyOfTheOldText) {
    // Spliced in as the last refresh time, so the saved state belongs to the current day and a
    // daily reset has no cause to clear what restKept reads.
    std::string today = std::to_string(Tools::nowSecond());
    const Case cases[] = {
        {"mgrEquip",
         R"({"startId":3,"equipLevelDict":{"1":{"id":1,"equipId":1001,"level":2},"2":{"id":2,"equipId":[]},)"
         R"("3":{"id":3,"equipId":1005,"level":1}},"equippedDict":{},"bFirstSmallBossGotDrop":false})",
         [] { mgrEquip::loadRecord(); },
         [] {
             // Entry "2" has an array for its equipId and drops out alone; "1" and "3" on either
             // side of it stay.
             return mgrEquip::getEquipLevelIdList() == std::vector<std::string>{"1", "3"};
         },
         [] { mgrEquip::addEquip(1001, 1); }},
        {"items_data", R"({"4":{"amount":1541,"bRepeated":false},"5":{"amount":"lots"}})",
         [this] { items->loadRecord(); }, [this] { return amount("4") == 1541; },
         [this] { items->addItem("4", 1, -1); }},
        {"mgrChallengeShop",
         R"({"shopReceivedDict":{"1":1,"2":{}},"shopRewardDict":{"1":350},"dayShopAutoRefreshCountList":[1,1,0],)"
         R"("lastShopRefreshTime":)" +
             today +
             R"(,"boxReceivedDict":{"1":1},"dayBoxAutoRefreshCountList":"x",)"
             R"("lastBoxRefreshTime":)" +
             today + "}",
         [] { mgrChallengeShop::loadRecord(); },
         [] {
             // Entry "1" survives beside the bad "2" in the same dictionary, and boxReceivedDict
             // survives the unreadable list that follows it.
             return mgrChallengeShop::getShopReceivedState(1) == 1 &&
                    mgrChallengeShop::getShopReward(1) == 350 &&
                    mgrChallengeShop::getBoxReceivedState(1) == 1;
         },
         [] { mgrChallengeShop::setShopReceivedState(3, 1); }},
        {"mgrChallengeSign", R"({"sign_data":{"7_signin":{"count":3,"lastTime":"noon"}}})",
         [] { mgrChallengeSign::loadRecord(); }, [] { return mgrChallengeSign::get7Signin().count == 3; },
         [] { mgrChallengeSign::set7Signin(4); }},
        {"mgrChallengeGameSaveInfo",
         R"({"challengeStageRewardDict":{"1":2,"2":"x"},"lastBlessRefreshTime":)" + today +
             R"(,"blessReviveCount":1})",
         [] { mgrChallengeGame::loadRecord(); },
         [] {
             return mgrChallengeGame::getStageRewardState(1) == 2 &&
                    mgrChallengeGame::getBlessReviveCount() == 1;
         },
         [] { mgrChallengeGame::setStageRewardState(3, 1); }},
        {"mgrChallengeVedIdovGameSaveInfo", R"({"gotMaxScore":"15O"})",
         [] { mgrChallengeVedIdovGame::loadRecord(); }, [] { return true; },
         [] { mgrChallengeVedIdovGame::changeScore(65); }},
        {"mgrChallengeEasterEggGameSaveInfo", R"({"enterEasteEggCount":{"n":2}})",
         [] { mgrChallengeEasterEggGame::loadRecord(); }, [] { return true; },
         [] { mgrChallengeEasterEggGame::addEnterEasterEggCount(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // startFrom rewrites only the main record, so a copy left by the previous case would fail
        // the check made before the change.
        KVSdkMiddleware::deleteFile("record_game517.damaged");
        std::string old = startFrom(c.key, c.value);
        // startFrom has already loaded the items, which for "items_data" meets the damage once.
        // Clearing here makes the log check count only c.load().
        errors.clear();
        c.load();
        EXPECT_TRUE(c.restKept());
        EXPECT_FALSE(errors.empty()) << "the damage is logged";
        EXPECT_FALSE(file("record_game517.damaged")) << "no copy before the key changes";
        c.change();
        EXPECT_EQ(file("record_game517.damaged").value_or("<none>"), old);
        FileRecord::flush();
        // Falling back to old makes a missing record fail as well as an unchanged one.
        EXPECT_NE(file("record_game517").value_or(old), old) << "the change is saved";
    }
}

TEST_F(DamagedKey, AnIntactRecordKeepsNoCopyAndAnUnparsableKeyKeepsOne) {
    // The counterpart to the damaged cases: code that made a copy on every save would pass those
    // but fail here.
    startFrom("mgrEquip", R"({"startId":1,"equipLevelDict":{"1":{"id":1,"equipId":1001,"level":1}}})");
    mgrEquip::loadRecord();
    mgrEquip::addEquip(1001, 1);
    EXPECT_FALSE(file("record_game517.damaged"));

    // Cut short: nothing of it reads, all of it is kept aside before the first piece is added.
    std::string old = startFrom("mgrEquip", R"({"startId":19,"equipLevelDict":{"1":{"id":1,"equ)");
    mgrEquip::loadRecord();
    EXPECT_TRUE(mgrEquip::getEquipLevelIdList().empty());
    mgrEquip::addEquip(1001, 1);
    EXPECT_EQ(file("record_game517.damaged").value_or("<none>"), old);
    // A second change keeps no second copy.
    mgrEquip::addEquip(1001, 1);
    EXPECT_FALSE(file("record_game517.damaged.2"));
}

}  // namespace
