#pragma once
// The challenge equipment store: owned pieces (the bag), the hero's three slots (1 hat, 2 weapon,
// 3 cloth), level upgrades for challenge coins, merges of three pieces into the next quality, sales,
// the red-point tests and the first small-boss drop flag. Saved under "mgrEquip"; every change saves.
// All state is class-wide; the component only loads the record.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "meta/challenge/SlotOrderMap.h"

// One owned piece. Shared, so holders see later changes.
struct EquipLevel {
    int id = 0;
    int equipId = 0;
    int level = 1;
    bool bEquipped = false;
    int pinLevel = 1;
    int equipType = 0;
};
using EquipLevelPtr = std::shared_ptr<EquipLevel>;

// One entry of a reward list: challenge coins (type 1, id 4) or one equipment piece (type 2).
struct challengeGotItem {
    int id = 0;
    int type = 0;
    int amount = 0;
};

// The structured part of the mgrEquip record.
struct EquipSaveInfo {
    int startId = 0;
    SlotOrderMap<EquipLevelPtr> equipLevelDict;
    SlotOrderMap<EquipLevelPtr> equippedDict;
    bool bFirstSmallBossGotDrop = false;
};

class mgrEquip : public engine::Component {
  public:
    static constexpr const char* RECORD_KEY = "mgrEquip";
    static constexpr const char* COIN_ITEM = "4";

    using SaveInfo = EquipSaveInfo;
    static inline SaveInfo currSaveInfo;

    // Resets the store and loads the record.
    mgrEquip();

    static const EquipLevel* getEquippedByTypeId(int equipTypeId);
    // The new piece's id; 0 (nothing added) for an equipId without a row.
    static int addEquip(int equipId, int level);
    static bool tryUpgradeEquipLevel(int id, bool bIgnoreCost);
    // 1 can upgrade, 2 not enough coins, 3 at the top level, 4 no such piece or row.
    static int isCanUpgradeEquipLevelCost(int id);
    static bool tryUpgradeEquipPinLevel(int id1, int id2, int id3);
    static void sellEquip(const std::vector<int>& sellIdList);
    static SlotOrderMap<EquipLevelPtr>& getEquipLevelDict() { return currSaveInfo.equipLevelDict; }
    static std::vector<std::string> getEquipLevelIdList();
    static std::vector<std::string> getUnequipLevelIdList();
    static void equipToRole(int equipType, const EquipLevelPtr& equipLevel);
    static void unequipFromRole(int equipType);
    static void setFirstSmallBossGotDrop(bool bGot);
    static bool getFirstSmallBossGotDrop() { return currSaveInfo.bFirstSmallBossGotDrop; }
    static bool isCanMergeEquip();
    static bool isCanUpgradEquipped();
    static bool isEmptyEquipTypeCanBeEquipped();
    static std::vector<int> getPinLevelEquip(int pinLevel);
    // Coins to go from level to level + 1.
    static int upgradeCost(int equipId, int level);
    static void loadRecord();
    static void saveRecord();
    static std::string toText();

    static void resetForTests();
};
