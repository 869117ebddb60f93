/*
 * Drives the item bag and its timed refills against small tables built in memory, with saved
 * records and a clock the tests move. A test sets table rows, remote lists and records first, then
 * startItems brings up the managers that read them; watchItems is hooked up afterwards, so seen
 * holds later changes. Reading an amount also applies growth that is due, so getItemAmount can
 * change the store and send an event. A restart is played by restartRecord followed by another
 * startItems.
 */
#include <climits>
#include <fstream>
#include <sstream>

#include "framework/data/CfgLoader.h"
#include "framework/data/ITEM_CHANGE_REASON.h"
#include "framework/data/ItemChangeEvent.h"
#include "framework/data/RecordMap.h"
#include "framework/services/LogCapture.h"
#include "framework/services/ServiceFixture.h"

namespace {
struct ItemStoreTest : ServiceFixture {
    // Holds copies of the event's fields, because the event object is pooled and may be reused
    // after the announcement.
    struct Seen {
        std::string itemId;
        int count, lastCount, changeCount, reason;
        bool hasRow;
    };
    std::vector<Seen> seen;
    void watchItems() {
        KVEventDispatcher::RegisterEvent("ITEM_CHANGE", this, [this](const std::any& d) {
            auto* e = eventValue<ItemChangeEvent*>(d);
            ASSERT_NE(e, nullptr);
            seen.push_back(
                {e->itemId, e->count, e->lastCount, e->changeCount, e->reason, e->itemDb != nullptr});
        });
    }
    void SetUp() override {
        ServiceFixture::SetUp();
        addItemRow("2", 100);
        addItemRow("3", 7, 1);  // start amount from item_max_counts[0]
        addItemRow("40", 0);
        addItemRow("51", 9, 9);  // index beyond the remote list: its own start amount
        // true makes a row report additions, false removals; the position in the list is the
        // change reason.
        addStatisRows({true, false, true});
    }
};
}  // namespace

TEST_F(ItemStoreTest, StartAmountsComeFromTheTableAndTheRemoteList) {
    // Set before startItems, which works out the start amounts: item "3" has index 1, counted from
    // 1, so it gets 25 and not its own 7. Item "51" asks for slot 9 of two and falls back to its
    // own 9.
    db::rixa_db::item_max_counts = {25, 30};
    startItems();
    EXPECT_EQ(items->getItemAmount("2"), 100);
    EXPECT_EQ(items->getItemAmount("3"), 25);
    EXPECT_EQ(items->getItemAmount("51"), 9);
    EXPECT_EQ(items->getItemAmount("nope"), 0);
    EXPECT_TRUE(FileRecord::getData("items_data").has_value());
}

TEST_F(ItemStoreTest, ChangesAnnounceTheirCountsAndReportStatisticsByReason) {
    startItems();
    watchItems();
    EXPECT_TRUE(items->addItem("2", 5, 0));   // row 0 reports additions
    EXPECT_TRUE(items->subItem("2", 3, 1));   // row 1 reports removals
    EXPECT_TRUE(items->subItem("2", 2, 0));   // row 0 does not report removals
    EXPECT_TRUE(items->addItem("2", 1, -1));  // negative: no report
    EXPECT_TRUE(items->addItem("2", 1, 9));   // beyond the table: no report
    items->setItem("2", 50);
    items->setItem("2", 50);  // same amount: nothing
    // The amount goes 100, 105, 102, 100, 101, 102, 50: six changes, and the repeated setItem adds
    // none.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].count, 105);
    EXPECT_EQ(seen[0].lastCount, 100);
    EXPECT_EQ(seen[0].changeCount, 5);
    EXPECT_EQ(seen[1].changeCount, -3);
    EXPECT_EQ(seen[1].count, 102);
    EXPECT_EQ(seen[5].count, 50);
    EXPECT_EQ(seen[5].changeCount, -52);
    EXPECT_EQ(seen[5].reason, ITEM_CHANGE_REASON::SET_ITEM);
    EXPECT_TRUE(seen[5].hasRow);
    auto t = tallies();
    ASSERT_EQ(t.size(), 2u);
    // The third field tells the direction, "1" for an addition and "0" for a removal, so the
    // amount has no sign: the second report says 3 where the event said -3. The fifth field is the
    // reason.
    EXPECT_EQ(t[0], nlohmann::ordered_json({"coinChange", "2", "1", "5", "0", "0"}));
    EXPECT_EQ(t[1], nlohmann::ordered_json({"coinChange", "2", "0", "3", "1", "0"}));
    EXPECT_EQ(Pool::Inst().count(ItemChangeEvent::POOL_KEY), 1u);  // pooled events go back
}

TEST_F(ItemStoreTest, RefusedChanges) {
    startItems();
    watchItems();
    // Adding 0 is refused, but subtracting 0 below succeeds without an event, so a caller paying a
    // price of 0 gets through.
    EXPECT_FALSE(items->addItem("2", 0, 0));
    EXPECT_FALSE(items->addItem("unknown", 5, 0));
    EXPECT_FALSE(items->subItem("2", 101, 0));
    EXPECT_TRUE(items->subItem("2", 0, 0));
    EXPECT_FALSE(items->subItem("", 1, 0));
    items->setItem("2", -1);
    items->setItem("", 3);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(items->getItemAmount("2"), 100);
    EXPECT_FALSE(items->getItemAmount("unknown"));
}

TEST_F(ItemStoreTest, AmountsSaturateInsteadOfOverflowing) {
    startItems();
    // 100 + INT_MAX does not fit an int; the amount stops at INT_MAX and the call still succeeds
    // because it grew. The next add cannot change anything, so it returns false.
    EXPECT_TRUE(items->addItem("2", INT_MAX, -1));
    EXPECT_EQ(items->getItemAmount("2"), INT_MAX);
    EXPECT_FALSE(items->addItem("2", 10, -1));
    EXPECT_EQ(items->getItemAmount("2"), INT_MAX);
}

TEST_F(ItemStoreTest, DamagedItemRecordStartsFromTheTable) {
    FileRecord::setData("items_data", "{oops");
    startItems();
    EXPECT_EQ(items->getItemAmount("2"), 100);
}

// One bad entry does not wipe the bag: it is skipped and logged (and gets its start amount again),
// numbers given as text are read, and amounts beyond the 32-bit range or below 0 are clamped.
TEST_F(ItemStoreTest, OneBadEntryIsSkippedAndTheOthersLoad) {
    addItemRow("10", 1);
    addItemRow("11", 1);
    addItemRow("12", 1);
    addItemRow("13", 1);
    // Has to be in place before startItems, which loads it. The amount of "12" exceeds even 64
    // bits, so the parser holds it as a floating-point number, and the clamp has to work for that
    // form too.
    FileRecord::setData("items_data", R"({"2":{"amount":"77","bRepeated":false},)"
                                      R"("3":[1,2],)"
                                      R"("40":{"amount":5000000000,"bRepeated":false},)"
                                      R"("51":{"amount":-5},)"
                                      R"("10":{"amount":"12abc"},)"
                                      R"("11":{"amount":3,"bRepeated":"yes"},)"
                                      R"("12":{"amount":99999999999999999999999},)"
                                      R"("13":{"amount":7.0}})");
    LogCapture log;
    startItems();
    EXPECT_EQ(items->getItemAmount("2"), 77);
    EXPECT_EQ(items->getItemAmount("3"), mItem::startAmount(*db::get_item_db("3")));  // skipped: start amount
    EXPECT_EQ(items->getItemAmount("40"), INT_MAX);
    EXPECT_EQ(items->getItemAmount("51"), 0);
    EXPECT_EQ(items->getItemAmount("10"), 1);  // skipped
    EXPECT_EQ(items->getItemAmount("11"), 3);
    EXPECT_EQ(items->getItemAmount("12"), INT_MAX);
    EXPECT_EQ(items->getItemAmount("13"), 7);
    EXPECT_TRUE(log.has("mItem.loadRecord error: entry 3 skipped"));
    EXPECT_TRUE(log.has("mItem.loadRecord error: entry 10 skipped"));
    EXPECT_TRUE(log.has("entry 40: 5000000000 clamped to 2147483647"));
    EXPECT_TRUE(log.has("entry 51: -5 clamped to 0"));
    // The regeneration and advertisement maps are read the same way.
    FileRecord::setData("aotu_increase_data", R"({"3":{"time":"oops"},"5":{"time":"120","added":-3}})");
    FileRecord::setData("KEY_ADV_DATA", R"({"a":"4","b":{},"c":1e12})");
    RecordMap::load("aotu_increase_data", autoItems->m_data, "mAutoIncreaseItem");
    EXPECT_EQ(autoItems->m_data.count("3"), 0u);
    ASSERT_EQ(autoItems->m_data.count("5"), 1u);
    EXPECT_EQ(autoItems->m_data.find("5")->second.time, 120);
    EXPECT_EQ(autoItems->m_data.find("5")->second.added, 0);
    nlohmann::ordered_map<std::string, int> adv;
    RecordMap::load("KEY_ADV_DATA", adv, "mgrAdv");
    EXPECT_EQ(adv.size(), 2u);
    EXPECT_EQ(adv.find("a")->second, 4);
    EXPECT_EQ(adv.find("c")->second, INT_MAX);
    // A deep value is refused as a whole, with a reason, without walking it.
    FileRecord::setData("KEY_ADV_DATA", "{\"a\":" + std::string(20000, '[') + std::string(20000, ']') + "}");
    // adv still holds two entries from the load above; finding it empty shows that a refused
    // record clears the map as well.
    RecordMap::load("KEY_ADV_DATA", adv, "mgrAdv");
    EXPECT_TRUE(adv.empty());
    EXPECT_TRUE(log.has("nested deeper than"));
}

namespace {
struct RegenTest : ItemStoreTest {
    void SetUp() override {
        ItemStoreTest::SetUp();
        addAutoRow("3", 30, 1, 300);
    }
    // Saves a period start `ago` seconds back and an amount, then starts the managers.
    void startWith(int amount, int64_t ago) {
        const int64_t now = Tools::nowSecond();
        FileRecord::setData("items_data",
                            R"({"3":{"amount":)" + std::to_string(amount) + R"(,"bRepeated":false}})");
        FileRecord::setData("aotu_increase_data",
                            R"({"3":{"time":)" + std::to_string(now - ago) + R"(,"added":0}})");
        // The saved day is today, which keeps the new-day refill out of the period arithmetic.
        FileRecord::setData("auto_time_data", std::to_string(now));
        startItems();
        watchItems();
    }
    int64_t periodStart() { return autoItems->m_data.find("3")->second.time; }
};
}  // namespace

TEST_F(RegenTest, GrowsByPeriodKeepingThePartialPeriod) {
    startWith(25, 1000);
    const int64_t now = Tools::nowSecond();
    // 1000 seconds hold three whole periods of 300, so 25 becomes 28. Those 900 seconds are used
    // up and 100 stay towards the next period, which ends 200 seconds from now. Restarting the
    // period at now would lose those 100.
    EXPECT_EQ(items->getItemAmount("3"), 28);
    EXPECT_EQ(periodStart(), now - 1000 + 900);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].changeCount, 3);
    EXPECT_EQ(seen[0].reason, ITEM_CHANGE_REASON::AUTO_INCREASE);
    EXPECT_EQ(autoItems->getNextTime("3"), now - 100 + 300);
    EXPECT_EQ(items->getItemAmount("3"), 28);  // same period: nothing more
    EXPECT_EQ(seen.size(), 1u);
    // One second short of the 200 that remain; the single second added afterwards completes the
    // period.
    wallSeconds += 199;
    EXPECT_EQ(items->getItemAmount("3"), 28);
    wallSeconds += 1;
    EXPECT_EQ(items->getItemAmount("3"), 29);
    // the saved start moved with it
    auto saved = nlohmann::ordered_json::parse(*FileRecord::getData("aotu_increase_data"));
    EXPECT_EQ(saved["3"]["time"], now + 200);
}

TEST_F(RegenTest, CapCases) {
    struct Case {
        int amount;
        int64_t ago;
        int want;
        bool startIsNow;
    };
    // In the first row, 29 plus three periods would be 32 and is cut to 30. The last absence is
    // 12,614,400,000 seconds, too large for 32 bits; the LL suffix makes the product itself
    // 64-bit.
    const Case cases[] = {
        {29, 1000, 30, true},                // over the cap: cap, period restarts now
        {30, 1000, 30, true},                // at the cap: no growth, period restarts
        {25, -500, 25, true},                // start in the future (clock went back): nothing, from now on
        {0, 400LL * 86400 * 365, 30, true},  // a very long absence does not wrap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        FileRecord::reset();
        FileRecord::init(nullptr);
        seen.clear();
        // startWith registers the watcher again, so the handlers of the previous case are dropped
        // first; otherwise one change would be recorded twice.
        KVEventDispatcher::dispatcher().reset();
        startWith(c.amount, c.ago);
        const int64_t now = Tools::nowSecond();
        EXPECT_EQ(items->getItemAmount("3"), c.want);
        EXPECT_EQ(periodStart(), c.startIsNow ? now : now - c.ago);
    }
}

TEST_F(RegenTest, ListenerReadingAmountsDoesNotReenterTheRefresh) {
    startWith(25, 1000);
    int inner = -1;
    // This handler reads the amount while the refresh is still announcing it. It gets the grown
    // 28, and the single entry in seen shows that the nested read did not grow it again.
    KVEventDispatcher::RegisterEvent("ITEM_CHANGE", this,
                                     [&](const std::any&) { inner = items->getItemAmount("3"); });
    EXPECT_EQ(items->getItemAmount("3"), 28);
    EXPECT_EQ(inner, 28);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(RegenTest, NewDayRefillsToTheCapAtStart) {
    addItemRow("30", 2);
    // Cap 5 with no growth by period; the last flag asks for a refill on a new day.
    addAutoRow("30", 5, 0, 0, true);
    const int64_t now = Tools::nowSecond();
    FileRecord::setData("items_data", R"({"30":{"amount":1,"bRepeated":false}})");
    FileRecord::setData("auto_time_data", std::to_string(now - 86400));
    startItems();
    EXPECT_EQ(items->getItemAmount("30"), 5);
    EXPECT_EQ(FileRecord::getData("auto_time_data"), std::to_string(now));
    // same day again: no refill
    items->subItem("30", 4, -1);
    // The saved day is now today, so this start leaves the remaining 5 - 4 = 1 alone.
    restartRecord();
    startItems();
    EXPECT_EQ(items->getItemAmount("30"), 1);
}

TEST_F(RegenTest, RemoteCapListShorterThanTheIndexUsesTheRowCap) {
    // The fixture has already added a row "3" with cap 30; the table is emptied so that the row
    // below, with cap 12 and list index 7, takes its place.
    db::_allDbs->auto_increase_db = {};
    addAutoRow("3", 12, 1, 300, false, 7);
    db::rixa_db::item_max_counts = {30};
    // Twenty periods would bring 5 to 25, past the cap of 12. Index 7 lies outside the one-entry
    // list, so the 30 in it is not used.
    startWith(5, 300 * 20);
    EXPECT_EQ(items->getItemAmount("3"), 12);
    EXPECT_EQ(mAutoIncreaseItem::getMaxCount("2"), mAutoIncreaseItem::NO_CAP);
}

TEST_F(ItemStoreTest, RecordSurvivesARestartWithEveryManagersKeys) {
    addAutoRow("3", 30, 1, 300);
    startItems();
    adv = std::make_unique<mgrAdv>();
    items->addItem("2", 11, -1);
    mgrAdv::advData["free_energy"] = 2;
    mgrAdv::saveRecord();
    GameStatistics::statisCommonEventOnce("777");
    restartRecord();
    // Advertisement counts and once-only event ids are static and would survive in memory.
    // Clearing them means the values checked below have to come from the saved record.
    mgrAdv::reset();
    GameStatistics::reset();
    startItems();
    adv = std::make_unique<mgrAdv>();
    GameStatistics::init();
    EXPECT_EQ(items->getItemAmount("2"), 111);
    EXPECT_EQ(mgrAdv::advData["free_energy"], 2);
    EXPECT_EQ(GameStatistics::onceEventId.count("777"), 1u);
    for (const char* key :
         {"items_data", "aotu_increase_data", "auto_time_data", "KEY_ADV_DATA", "key_statistics"})
        EXPECT_TRUE(FileRecord::getData(key).has_value()) << key;
}

namespace {
// If the asset cannot be opened this returns an empty text, which the loader refuses, so the test
// stops at its first ASSERT.
std::string shippedTablesText() {
    std::ifstream in(CfgLoader::sourceAssetPath());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

TEST_F(ItemStoreTest, EveryItemThatGatesAnOfferCanBecomePositiveFromTheShippedTables) {
    // Energy, sweeps, daily-challenge tries, equipment gifts, the daily weapon show: with the shipped
    // tables and the remote defaults each is above 0 on a fresh start and again on a later day once spent.
    ASSERT_TRUE(CfgLoader::loadFromText(shippedTablesText()));
    db::rixa_db::resetDefaults();
    startItems();
    const char* gates[] = {"5", "20", "30", "50", "51"};
    for (const char* id : gates) {
        SCOPED_TRACE(id);
        EXPECT_GT(items->getItemAmount(id), 0) << "nothing at the start";
        // Spends exactly what is held, so a positive amount on the next day has to come from a
        // refill or from growth.
        items->subItem(id, items->getItemAmount(id), -1);
        EXPECT_EQ(items->getItemAmount(id), 0);
    }
    wallSeconds += 86400;
    restartRecord();
    startItems();
    for (const char* id : gates) EXPECT_GT(items->getItemAmount(id), 0) << id << ": never refilled";
    items.reset();
    autoItems.reset();
    CfgLoader::reset();
}
