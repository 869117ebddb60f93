/*
 * These tests drive the mgrEquip store through its static calls: pieces are added, upgraded,
 * merged, sold, equipped and loaded from a record. A piece lives in the bag under its id, and a
 * worn one is also found through the slot of its equipType, so many checks compare the two. Coins
 * are amount "4", which starts at zero in each test. Messages are read from events after a step(),
 * and drain() throws away those of the preparation, so that indexes such as events[0] start at the
 * call under test.
 */
#include "challenge/ChallengeFixture.h"

namespace {

using E = mgrEquip;

struct EquipStore : ChallengeFixture {
    void SetUp() override {
        ChallengeFixture::SetUp();
        listen({MSG::MSG_ADD_EQUIP_SUC_CHALLENGE, MSG::MSG_EQUIP_LEVEL_CHANGE_CHALLENGE,
                MSG::MSG_EQUIP_PIN_LEVEL_CHANGE_CHALLENGE, MSG::MSG_SELL_EQUIP_SUC_CHALLENGE,
                MSG::MSG_EQUIP_TO_ROLE_SUC_CHALLENGE, MSG::MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE});
        setAmount("4", 0);
    }
    // The dictionary is keyed by the id as text. An id that is not in the bag gives null, and the
    // tests dereference the result directly, so pass only ids that are still there.
    static EquipLevelPtr piece(int id) {
        auto* p = E::getEquipLevelDict().find(std::to_string(id));
        return p ? *p : nullptr;
    }
    // The step comes first so that messages still waiting are delivered and then cleared. Clearing
    // alone would let them arrive at the next step and spoil the counts.
    void drain() {
        step();
        events.clear();
    }
    // Reads the store back from the saved text, as a restart does.
    static void reload() {
        restartRecord();
        // Memory is emptied before the load, so what the tests read afterwards comes from the
        // record and not from objects left over.
        E::resetForTests();
        E::loadRecord();
    }
};

TEST_F(EquipStore, AFreshStoreIsEmptyAndHandsOutIdsFromOne) {
    start<E>();
    EXPECT_TRUE(E::getEquipLevelIdList().empty());
    for (int t : {1, 2, 3, 7}) EXPECT_EQ(E::getEquippedByTypeId(t), nullptr) << t;
    // The result is the id of the new piece, not its equipId. Ids start at 1, which leaves 0 free
    // to mean that nothing was added.
    EXPECT_EQ(E::addEquip(1002, 1), 1);
    EXPECT_EQ(E::addEquip(1009, 2), 2);
    EXPECT_EQ(piece(1)->pinLevel, 2);
    EXPECT_EQ(piece(2)->equipType, 3);
    // An equipId without a row adds nothing.
    EXPECT_EQ(E::addEquip(4242, 1), 0);
    EXPECT_EQ(E::getEquipLevelIdList(), (std::vector<std::string>{"1", "2"}));
    step();
    EXPECT_EQ(count(MSG::MSG_ADD_EQUIP_SUC_CHALLENGE), 2);
    // These are equipIds from the table, not piece ids: none of the three was added to the bag.
    EXPECT_EQ(E::getPinLevelEquip(4), (std::vector<int>{1004, 1008, 1012}));
}

TEST_F(EquipStore, UpgradesPayFromCoinsAndKeepTheSlotInStep) {
    int worn = E::addEquip(1001, 1);
    int spare = E::addEquip(1001, 1);
    E::equipToRole(2, piece(worn));
    drain();
    // The answer is a code: 1 when the coins suffice, 2 when they fall short, 3 at the top level,
    // 4 for an id the bag does not have.
    EXPECT_EQ(E::isCanUpgradeEquipLevelCost(worn), 2);  // 50 + 1 x 20 = 70
    EXPECT_FALSE(E::tryUpgradeEquipLevel(worn, false));
    setAmount("4", 100);
    EXPECT_EQ(E::isCanUpgradeEquipLevelCost(worn), 1);
    EXPECT_TRUE(E::isCanUpgradEquipped());
    EXPECT_TRUE(E::tryUpgradeEquipLevel(worn, false));
    // 100 - 70 leaves 30, too little for another 70, so the spare's upgrade below can succeed only
    // because it is free.
    EXPECT_EQ(amount("4"), 30);
    EXPECT_EQ(E::getEquippedByTypeId(2)->level, 2);
    EXPECT_TRUE(E::tryUpgradeEquipLevel(spare, true));  // by video: free
    EXPECT_EQ(piece(spare)->level, 2);
    EXPECT_EQ(E::getEquippedByTypeId(2)->level, 2);  // the bag piece of the same type leaves the slot
    step();
    // Two upgrades succeeded, and the attempt refused for lack of coins sent nothing.
    EXPECT_EQ(count(MSG::MSG_EQUIP_LEVEL_CHANGE_CHALLENGE), 2);
    EXPECT_EQ(std::any_cast<int>(events[0].second), 1001);  // the row id

    // After a restart the slot is its own copy, still kept in step.
    reload();
    setAmount("4", 1000);
    EXPECT_TRUE(E::tryUpgradeEquipLevel(worn, false));
    EXPECT_EQ(piece(worn)->level, 3);
    EXPECT_EQ(E::getEquippedByTypeId(2)->level, 3);
    // Slot and bag now hold separate objects, so an upgrade has to reach both; the equal levels
    // above would fail if it changed just one.
    EXPECT_NE(E::getEquippedByTypeId(2), piece(worn).get());
    EXPECT_FALSE(E::tryUpgradeEquipLevel(999, true));
}

TEST_F(EquipStore, ATopLevelPieceAnswersThreeBeforeTheCoinsAndLightsNoRedPoint) {
    int top = E::addEquip(1001, 5);
    E::equipToRole(2, piece(top));
    setAmount("4", 10);
    EXPECT_EQ(E::isCanUpgradeEquipLevelCost(top), 3);  // not 2: no video offer that can only fail
    EXPECT_FALSE(E::tryUpgradeEquipLevel(top, true));
    setAmount("4", 1000);
    EXPECT_EQ(E::isCanUpgradeEquipLevelCost(top), 3);
    // With 1000 coins the purse is no obstacle, so the false answer comes from the level alone.
    EXPECT_FALSE(E::isCanUpgradEquipped());
    EXPECT_EQ(E::isCanUpgradeEquipLevelCost(77), 4);
    EXPECT_EQ(piece(top)->level, 5);
}

TEST_F(EquipStore, AMergeOfThreeGivesTheNextQualityAtTheHighestLevel) {
    // The highest level sits in the middle argument, so taking the level of the first or the last
    // piece would fail here.
    int a = E::addEquip(1001, 1), b = E::addEquip(1001, 5), c = E::addEquip(1001, 3);
    EXPECT_TRUE(E::isCanMergeEquip());
    drain();
    ASSERT_TRUE(E::tryUpgradeEquipPinLevel(a, b, c));
    auto ids = E::getEquipLevelIdList();
    // The three used pieces are gone and the result has id 4: ids of removed pieces are not handed
    // out again.
    ASSERT_EQ(ids, std::vector<std::string>{"4"});
    EXPECT_EQ(piece(4)->equipId, 1002);
    EXPECT_EQ(piece(4)->level, 5);
    EXPECT_EQ(piece(4)->pinLevel, 2);
    step();
    EXPECT_EQ(eventNames(), (std::vector<std::string>{MSG::MSG_ADD_EQUIP_SUC_CHALLENGE,
                                                      MSG::MSG_EQUIP_PIN_LEVEL_CHANGE_CHALLENGE}));
    // This message carries the id of the new piece, whereas the level change message carries the
    // equipId.
    EXPECT_EQ(std::any_cast<int>(events[1].second), 4);
}

TEST_F(EquipStore, AMergeRefusesMixedTopQualityRepeatedAndEquippedPieces) {
    int a = E::addEquip(1001, 1), b = E::addEquip(1001, 1), c = E::addEquip(1002, 1);
    int t1 = E::addEquip(1004, 1), t2 = E::addEquip(1004, 1), t3 = E::addEquip(1004, 1);
    EXPECT_FALSE(E::tryUpgradeEquipPinLevel(a, b, c));      // two equipIds
    EXPECT_FALSE(E::tryUpgradeEquipPinLevel(t1, t2, t3));   // top quality
    EXPECT_FALSE(E::tryUpgradeEquipPinLevel(a, a, a));      // one piece three times
    int d = E::addEquip(1001, 1);
    E::equipToRole(2, piece(d));
    EXPECT_FALSE(E::tryUpgradeEquipPinLevel(a, b, d));      // one of them in its slot
    // Seven pieces were added, a to d and t1 to t3, and each refused merge must leave all of them
    // in the bag.
    EXPECT_EQ(E::getEquipLevelIdList().size(), 7u);
    EXPECT_EQ(E::getEquippedByTypeId(2)->id, d);
    // Top-quality pieces light no merge red point; two free pieces of 1001 are not enough.
    EXPECT_FALSE(E::isCanMergeEquip());
}

TEST_F(EquipStore, ASaleSkipsWhatItCannotSellAndAnnouncesItsOwnList) {
    int a = E::addEquip(1001, 1), b = E::addEquip(1002, 1), worn = E::addEquip(1005, 1);
    E::equipToRole(1, piece(worn));
    drain();
    // The unknown id and the worn piece stand between the two that can be sold, so a sale that
    // stopped at the first bad entry would miss b.
    std::vector<int> list = {a, 99, worn, b};
    E::sellEquip(list);
    list.clear();  // the bag clears its selection in its own handler
    // 30 for the 1001 and 60 for the 1002; the skipped entries pay nothing.
    EXPECT_EQ(amount("4"), 30 + 60);
    EXPECT_EQ(E::getEquipLevelIdList(), std::vector<std::string>{std::to_string(worn)});
    EXPECT_NE(E::getEquippedByTypeId(1), nullptr);
    step();
    ASSERT_EQ(count(MSG::MSG_SELL_EQUIP_SUC_CHALLENGE), 1);
    EXPECT_EQ(std::any_cast<std::vector<int>>(events[0].second), (std::vector<int>{a, b}));

    events.clear();
    // An empty sale still sends its message, with an empty list, and leaves the coins at 90.
    E::sellEquip({});
    step();
    ASSERT_EQ(count(MSG::MSG_SELL_EQUIP_SUC_CHALLENGE), 1);
    EXPECT_TRUE(std::any_cast<std::vector<int>>(events[0].second).empty());
    EXPECT_EQ(amount("4"), 90);
}

TEST_F(EquipStore, EquippingAnOccupiedSlotSendsTheUnequipFirst) {
    int a = E::addEquip(1001, 2), b = E::addEquip(1002, 1);
    E::equipToRole(2, piece(a));
    drain();
    E::equipToRole(2, piece(b));
    EXPECT_FALSE(piece(a)->bEquipped);
    EXPECT_TRUE(piece(b)->bEquipped);
    EXPECT_EQ(E::getEquippedByTypeId(2)->id, b);
    EXPECT_TRUE(E::getEquippedByTypeId(1) == nullptr);
    step();
    EXPECT_EQ(eventNames(), (std::vector<std::string>{MSG::MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE,
                                                      MSG::MSG_EQUIP_TO_ROLE_SUC_CHALLENGE}));
    EXPECT_EQ(std::any_cast<EquipLevelPtr>(events[0].second)->id, a);
    EXPECT_EQ(E::getUnequipLevelIdList(), std::vector<std::string>{std::to_string(a)});

    events.clear();
    E::equipToRole(1, piece(a));  // a weapon does not go into the hat slot
    E::unequipFromRole(2);
    E::unequipFromRole(2);  // empty: nothing
    step();
    // Three calls, one message: the wrong slot is refused silently, the first unequip is
    // announced, and the second finds nothing to take off.
    EXPECT_EQ(eventNames(), std::vector<std::string>{MSG::MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE});
    EXPECT_FALSE(piece(b)->bEquipped);
    EXPECT_TRUE(E::isEmptyEquipTypeCanBeEquipped());
}

TEST_F(EquipStore, MapOrderReusesTheLastFreedPositionAndSurvivesARoundTrip) {
    for (int i = 0; i < 4; ++i) E::addEquip(1001, 1);
    // Two separate sales fix the order in which the positions fall free, 2 and then 3; the next
    // pieces fill them from the last one back.
    E::sellEquip({2});
    E::sellEquip({3});
    E::addEquip(1002, 1);  // 5 takes 3's place
    E::addEquip(1002, 1);  // 6 takes 2's place
    std::vector<std::string> order = {"1", "6", "5", "4"};
    EXPECT_EQ(E::getEquipLevelIdList(), order);
    E::equipToRole(2, piece(5));
    E::setFirstSmallBossGotDrop(true);
    std::string text = saved(E::RECORD_KEY);
    // rfind with position 0 matches only at the very start, so this pins the field order of the
    // saved text and puts 6 before 5 in the bag. startId is the last id handed out, which is why
    // the piece added after the reload gets 7.
    EXPECT_EQ(text.rfind(R"({"startId":6,"equipLevelDict":{"1":{"id":1,"equipId":1001,"level":1,"bEquipped":false,)"
                         R"("pinLevel":1,"equipType":2},"6":)",
                         0),
              0u)
        << text;
    reload();
    EXPECT_EQ(E::getEquipLevelIdList(), order);
    EXPECT_EQ(E::getEquippedByTypeId(2)->id, 5);
    EXPECT_TRUE(E::getFirstSmallBossGotDrop());
    EXPECT_EQ(E::addEquip(1003, 1), 7);
    EXPECT_EQ(saved(E::RECORD_KEY).size() > text.size(), true);
}

TEST_F(EquipStore, ADamagedRecordIsRepairedAndLogged) {
    // Each case gives a saved text and what must stand after loading it: startId, the bag's keys
    // in order, the piece in slot 2 and the number of logged errors. In the third case startId
    // says 1 but the highest piece id is 5, so 5 is expected.
    struct Case {
        const char* name;
        const char* text;
        int startId;
        std::vector<std::string> bag;
        int slot2;  // piece id in slot 2, 0 for none
        int logged;
    } cases[] = {
        {"unparsable", "{nope", 0, {}, 0, 1},
        {"no slots", R"({"startId":2,"equipLevelDict":{"1":{"id":1,"equipId":1001,"level":2},
            "2":{"id":2,"equipId":1002,"level":1}}})",
         2, {"1", "2"}, 0, 0},
        {"numbers as text, a damaged entry, startId below the highest id",
         R"({"startId":"1","equipLevelDict":{"1":{"id":"1","equipId":"1001","level":"2","bEquipped":"true"},
            "2":{"id":2},"5":{"id":5,"equipId":1002,"level":99}},
            "equippedDict":{"2":{"id":1,"equipId":1001,"level":1,"bEquipped":true,"equipType":2}}})",
         5, {"1", "5"}, 1, 2},
        {"slots naming a missing piece or one of another type",
         R"({"startId":3,"equipLevelDict":{"1":{"id":1,"equipId":1001,"bEquipped":true},
            "2":{"id":2,"equipId":1005,"bEquipped":true}},
            "equippedDict":{"2":{"id":3,"equipId":1001},"1":{"id":1,"equipId":1001}}})",
         3, {"1", "2"}, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        FileRecord::setData(E::RECORD_KEY, c.text);
        // There is no reset between the cases, so each load must also replace what the previous
        // one left.
        E::loadRecord();
        EXPECT_EQ(E::currSaveInfo.startId, c.startId);
        EXPECT_EQ(E::getEquipLevelIdList(), c.bag);
        const EquipLevel* s2 = E::getEquippedByTypeId(2);
        EXPECT_EQ(s2 ? s2->id : 0, c.slot2);
        if (s2) {
            // In the third case the saved slot says level 1 and the bag entry level 2; after
            // loading they must agree.
            EXPECT_EQ(s2->level, piece(s2->id)->level);
        }
        for (const auto& k : E::getEquipLevelIdList()) {
            auto p = piece(std::stoi(k));
            const EquipLevel* slot = E::getEquippedByTypeId(p->equipType);
            // The flag must be true exactly when the slot of the piece's type holds that piece, so
            // a saved true without a matching slot has to be dropped.
            EXPECT_EQ(p->bEquipped, slot && slot->id == p->id) << k;
            // A saved level of 99 must come down to the row's maxLevel.
            EXPECT_LE(p->level, db::get_challenge_equip_db(p->equipId)->maxLevel);
        }
        EXPECT_EQ(static_cast<int>(errors.size()), c.logged) << ::testing::PrintToString(errors);
    }
    // The next piece after a repaired record gets a fresh id.
    EXPECT_EQ(E::addEquip(1001, 1), 4);
}

}  // namespace
