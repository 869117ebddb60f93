/*
 * Holds the player's equipment: a bag of pieces keyed by id text and three slots keyed by type,
 * both in the static currSaveInfo. Price, quality and top level come from the table row of a
 * piece's equipId, so a piece without a row can be held but not upgraded or merged. Methods that
 * change pieces look them up in the bag, save the record and tell listeners by an event. After
 * equipToRole a worn piece is one object in bag and slot, but after loadRecord it is two, so
 * changes to it must reach both.
 */
#include "meta/challenge/mgrEquip.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RecordDamage.h"
#include "framework/data/RecordRead.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/services/GameStatistics.h"
#include "ui/common/mgrSound.h"

using Json = nlohmann::ordered_json;

namespace {

constexpr const char* SOUND_UPGRADE = "10057";
constexpr const char* SOUND_MERGE = "10055";
constexpr const char* SOUND_EQUIP = "10060";

const db::challenge_equip_db* rowOf(int equipId) { return db::get_challenge_equip_db(equipId); }

int coins() { return mItem::Inst ? mItem::Inst->getItemAmount(mgrEquip::COIN_ITEM) : 0; }

void statis(const db::challenge_equip_db* row, const std::string& param1) {
    if (row) GameStatistics::statisCommonEvent(std::to_string(row->pointEventId), param1, "0");
}

EquipLevelPtr bagPiece(int id) {
    EquipLevelPtr* p = mgrEquip::currSaveInfo.equipLevelDict.find(std::to_string(id));
    return p ? *p : nullptr;
}

EquipLevelPtr slotPiece(int type) {
    EquipLevelPtr* p = mgrEquip::currSaveInfo.equippedDict.find(std::to_string(type));
    return p ? *p : nullptr;
}

// Keeps the upper bound at 1 or more, since std::clamp is undefined when the low bound exceeds the
// high one.
int topLevel(const db::challenge_equip_db& row) { return std::max(1, row.maxLevel); }

Json pieceJson(const EquipLevel& e) {
    return Json{{"id", e.id},
                {"equipId", e.equipId},
                {"level", e.level},
                {"bEquipped", e.bEquipped},
                {"pinLevel", e.pinLevel},
                {"equipType", e.equipType}};
}

// A piece object of the record, or null when its id or equipId cannot be read.
EquipLevelPtr readPiece(const Json& v, const std::string& where) {
    if (!v.is_object()) return nullptr;
    auto id = v.contains("id") ? RecordRead::integer(v["id"]) : std::nullopt;
    auto equipId = v.contains("equipId") ? RecordRead::integer(v["equipId"]) : std::nullopt;
    // Ids start at 1 because 0 means no piece in this class; testing the range before the casts
    // keeps large stored numbers from wrapping.
    if (!id || !equipId || *id < 1 || *id > INT_MAX || *equipId < 0 || *equipId > INT_MAX) return nullptr;
    auto e = std::make_shared<EquipLevel>();
    e->id = static_cast<int>(*id);
    e->equipId = static_cast<int>(*equipId);
    const auto* row = rowOf(e->equipId);
    bool clamped = false;
    auto level = v.contains("level") ? RecordRead::integer(v["level"]) : std::nullopt;
    // A missing level becomes 1. With a top level of 10 a stored 25 becomes 10; without a row no
    // top is known, and any int level from 1 upwards stays.
    e->level = RecordRead::clampInt(level.value_or(1), 1, row ? topLevel(*row) : INT_MAX, &clamped);
    if (clamped || !level)
        engine::Log::warn("mgrEquip.loadRecord: " + where + " level set to " + std::to_string(e->level));
    if (v.contains("bEquipped")) e->bEquipped = RecordRead::flag(v["bEquipped"]).value_or(false);
    auto pin = v.contains("pinLevel") ? RecordRead::integer(v["pinLevel"]) : std::nullopt;
    auto type = v.contains("equipType") ? RecordRead::integer(v["equipType"]) : std::nullopt;
    // The row decides quality and slot; the stored values count only for a piece that has no row.
    e->pinLevel = row ? row->pinLevel : RecordRead::clampInt(pin.value_or(1), 1, 4);
    e->equipType = row ? row->equipType : RecordRead::clampInt(type.value_or(0), 0, 3);
    if (row && ((pin && *pin != row->pinLevel) || (type && *type != row->equipType)))
        engine::Log::warn("mgrEquip.loadRecord: " + where + " quality or slot taken from its row");
    return e;
}

// The id of a new piece: one above the last given; at the int limit the lowest id no piece holds
// (ids are keys of the bag and must stay positive to load again). 0 when none is free.
int nextPieceId() {
    auto& s = mgrEquip::currSaveInfo;
    // startId holds the last id given, so 41 gives 42 and an empty state gives 1.
    if (s.startId < INT_MAX) return ++s.startId;
    for (int id = 1; id < INT_MAX; ++id)
        if (!s.equipLevelDict.contains(std::to_string(id))) return id;
    return 0;
}

void resetState() {
    mgrEquip::currSaveInfo.startId = 0;
    mgrEquip::currSaveInfo.equipLevelDict.clear();
    mgrEquip::currSaveInfo.equippedDict.clear();
    mgrEquip::currSaveInfo.bFirstSmallBossGotDrop = false;
}

}  // namespace

mgrEquip::mgrEquip() {
    resetState();
    loadRecord();
}

const EquipLevel* mgrEquip::getEquippedByTypeId(int equipTypeId) { return slotPiece(equipTypeId).get(); }

int mgrEquip::upgradeCost(int equipId, int level) {
    const auto* row = rowOf(equipId);
    if (!row) return 0;
    // Worked out in 64 bits so that it cannot overflow before the clamp. A base of 100 with 50 per
    // level costs 250 at level 3.
    int64_t cost = static_cast<int64_t>(row->upgradeCost) + static_cast<int64_t>(level) * row->upgradeCostAdd;
    return static_cast<int>(std::clamp<int64_t>(cost, INT_MIN, INT_MAX));
}

// Returns the new piece's id, or 0 when nothing was added. The event is sent after the save, so a
// listener already finds the piece in the bag.
int mgrEquip::addEquip(int equipId, int level) {
    const auto* row = rowOf(equipId);
    if (!row) {
        engine::Log::error("mgrEquip.addEquip: no challenge_equip_db row " + std::to_string(equipId));
        return 0;
    }
    int id = nextPieceId();
    if (id == 0) {
        engine::Log::error("mgrEquip.addEquip: no free piece id left");
        return 0;
    }
    auto e = std::make_shared<EquipLevel>();
    e->id = id;
    e->equipId = equipId;
    e->level = std::clamp(level, 1, topLevel(*row));
    e->pinLevel = row->pinLevel;
    e->equipType = row->equipType;
    statis(row, "1_" + std::to_string(e->level));
    currSaveInfo.equipLevelDict.set(std::to_string(e->id), e);
    saveRecord();
    KVEventDispatcher::DispatchEvent(MSG::MSG_ADD_EQUIP_SUC_CHALLENGE, e->id);
    return e->id;
}

// Nothing changes until the coin, level and payment steps have all passed. The coins are taken
// after the level test, so a piece at its top is not charged for.
bool mgrEquip::tryUpgradeEquipLevel(int id, bool bIgnoreCost) {
    EquipLevelPtr e = bagPiece(id);
    if (!e) {
        engine::Log::error("没有该id..." + std::to_string(id));
        return false;
    }
    const auto* row = rowOf(e->equipId);
    if (!row) return false;
    int cost = upgradeCost(e->equipId, e->level);
    if (!bIgnoreCost && coins() < cost) {
        engine::Log::info("钱不够了~");
        return false;
    }
    if (e->level >= row->maxLevel) {
        engine::Log::info("已经是最大等级了...");
        return false;
    }
    if (!bIgnoreCost && (!mItem::Inst || !mItem::Inst->subItem(COIN_ITEM, cost, -1))) {
        engine::Log::info("钱不够了~");
        return false;
    }
    e->level += 1;
    // After a load the slot holds its own copy of the piece and needs the new level too; the id
    // test spares a different piece worn in that slot.
    if (EquipLevelPtr s = slotPiece(row->equipType); s && s->id == e->id) s->level = e->level;
    KVEventDispatcher::DispatchEvent(MSG::MSG_EQUIP_LEVEL_CHANGE_CHALLENGE, e->equipId);
    // The level is already raised here: with pointEventId 2000, a step from 4 to 5 reports 2005.
    GameStatistics::statisCommonEvent(std::to_string(row->pointEventId + e->level), "0", "0");
    saveRecord();
    mgrSound::playSoundById(SOUND_UPGRADE);
    return true;
}

// Answers 1 when the upgrade is possible, 2 for too few coins, 3 at the top level, 4 for no piece
// or no row.
int mgrEquip::isCanUpgradeEquipLevelCost(int id) {
    EquipLevelPtr e = bagPiece(id);
    const auto* row = e ? rowOf(e->equipId) : nullptr;
    if (!row) return 4;
    // The top level answers before the coins, so no offer is made that can only fail.
    if (e->level >= row->maxLevel) {
        engine::Log::info("已经是最大等级了...");
        return 3;
    }
    if (coins() < upgradeCost(e->equipId, e->level)) return 2;
    return 1;
}

bool mgrEquip::tryUpgradeEquipPinLevel(int id1, int id2, int id3) {
    EquipLevelPtr a = bagPiece(id1), b = bagPiece(id2), c = bagPiece(id3);
    const auto* row = a ? rowOf(a->equipId) : nullptr;
    // The null tests come first because later terms dereference the pieces. The ids must differ,
    // or one piece could stand in for all three. Worn pieces are refused because their slot would
    // be left naming an erased piece. The result is the row at equipId + 1, which has to exist.
    bool ok = a && b && c && row && !row->bMaxPinLevel && a->equipId == b->equipId && a->equipId == c->equipId &&
              id1 != id2 && id1 != id3 && id2 != id3 && !a->bEquipped && !b->bEquipped && !c->bEquipped &&
              rowOf(a->equipId + 1);
    if (!ok) {
        engine::Log::info("合成失败...");
        return false;
    }
    // Levels 2, 5 and 3 give 5; addEquip lowers it if the new row's top level is less.
    int level = std::max({a->level, b->level, c->level});
    // addEquip saves and sends its own add event while the three old pieces are still in the bag,
    // so its listeners see them there.
    int newId = addEquip(a->equipId + 1, level);
    for (int id : {id1, id2, id3}) currSaveInfo.equipLevelDict.erase(std::to_string(id));
    saveRecord();
    mgrSound::playSoundById(SOUND_MERGE);
    KVEventDispatcher::DispatchEvent(MSG::MSG_EQUIP_PIN_LEVEL_CHANGE_CHALLENGE, newId);
    if (EquipLevelPtr n = bagPiece(newId)) statis(rowOf(n->equipId), "2_" + std::to_string(n->level));
    return true;
}

void mgrEquip::sellEquip(const std::vector<int>& sellIdList) {
    std::vector<int> sold;
    // Each piece is erased as it is sold, so an id listed twice is skipped the second time. A
    // piece without a row goes for no coins.
    for (int id : sellIdList) {
        EquipLevelPtr e = bagPiece(id);
        if (!e || e->bEquipped) {
            engine::Log::warn("mgrEquip.sellEquip: skipped " + std::to_string(id) +
                              (e ? " (equipped)" : " (not in the bag)"));
            continue;
        }
        const auto* row = rowOf(e->equipId);
        if (row && mItem::Inst) mItem::Inst->addItem(COIN_ITEM, row->price, -1);
        statis(row, "3_" + std::to_string(e->level));
        currSaveInfo.equipLevelDict.erase(std::to_string(id));
        sold.push_back(id);
    }
    saveRecord();
    // Listeners get their own list: the caller may clear its own.
    KVEventDispatcher::DispatchEvent(MSG::MSG_SELL_EQUIP_SUC_CHALLENGE, sold);
}

std::vector<std::string> mgrEquip::getEquipLevelIdList() { return currSaveInfo.equipLevelDict.keys(); }

std::vector<std::string> mgrEquip::getUnequipLevelIdList() {
    std::vector<std::string> out;
    currSaveInfo.equipLevelDict.forEach([&](const std::string& k, const EquipLevelPtr& e) {
        if (e && !e->bEquipped) out.push_back(k);
    });
    return out;
}

void mgrEquip::equipToRole(int equipType, const EquipLevelPtr& equipLevel) {
    // The argument serves only for its id; the bag's own object is what gets worn, so a separate
    // copy cannot enter the slot.
    EquipLevelPtr piece = equipLevel ? bagPiece(equipLevel->id) : nullptr;
    if (!piece || piece->equipType != equipType || equipType < 1 || equipType > 3) {
        engine::Log::error("mgrEquip.equipToRole: not a bag piece of slot " + std::to_string(equipType));
        return;
    }
    std::string key = std::to_string(equipType);
    if (EquipLevelPtr old = slotPiece(equipType)) {
        if (old->id == piece->id) return;
        // The old piece may be two objects, one in the bag and one in the slot, so both flags are
        // cleared.
        if (EquipLevelPtr oldBag = bagPiece(old->id)) oldBag->bEquipped = false;
        old->bEquipped = false;
        // The slot still names the old piece while this event runs; it is replaced below.
        KVEventDispatcher::DispatchEvent(MSG::MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE, old);
    }
    piece->bEquipped = true;
    // From here the bag and the slot share one object, until a load parts them again.
    currSaveInfo.equippedDict.set(key, piece);
    saveRecord();
    mgrSound::playSoundById(SOUND_EQUIP);
    KVEventDispatcher::DispatchEvent(MSG::MSG_EQUIP_TO_ROLE_SUC_CHALLENGE);
    statis(rowOf(piece->equipId), "4_" + std::to_string(piece->level));
}

void mgrEquip::unequipFromRole(int equipType) {
    // This shared pointer keeps the piece alive after the erase, for the event at the end.
    EquipLevelPtr old = slotPiece(equipType);
    if (!old) {
        engine::Log::info("没有该装备...");
        return;
    }
    if (EquipLevelPtr bag = bagPiece(old->id)) bag->bEquipped = false;
    old->bEquipped = false;
    currSaveInfo.equippedDict.erase(std::to_string(equipType));
    saveRecord();
    mgrSound::playSoundById(SOUND_EQUIP);
    KVEventDispatcher::DispatchEvent(MSG::MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE, old);
}

void mgrEquip::setFirstSmallBossGotDrop(bool bGot) {
    currSaveInfo.bFirstSmallBossGotDrop = bGot;
    saveRecord();
}

bool mgrEquip::isCanMergeEquip() {
    // Counts unworn pieces per equipId: four of a kind with one worn leave three, enough to merge.
    // The forEach callback cannot stop the walk early, so the answer is kept in a flag.
    std::map<int, int> counts;
    bool any = false;
    currSaveInfo.equipLevelDict.forEach([&](const std::string&, const EquipLevelPtr& e) {
        if (!e || e->bEquipped) return;
        const auto* row = rowOf(e->equipId);
        // Top-quality pieces cannot be merged.
        if (!row || row->bMaxPinLevel) return;
        if (++counts[e->equipId] >= 3) any = true;
    });
    return any;
}

bool mgrEquip::isCanUpgradEquipped() {
    // Each slot is compared with the full amount of coins, so true means that at least one worn
    // piece can be upgraded, not all of them together.
    int have = coins();
    for (int t = 1; t <= 3; ++t) {
        EquipLevelPtr e = slotPiece(t);
        const auto* row = e ? rowOf(e->equipId) : nullptr;
        if (!row || e->level >= row->maxLevel) continue;
        if (have >= upgradeCost(e->equipId, e->level)) return true;
    }
    return false;
}

bool mgrEquip::isEmptyEquipTypeCanBeEquipped() {
    std::set<int> freeTypes;
    currSaveInfo.equipLevelDict.forEach([&](const std::string&, const EquipLevelPtr& e) {
        if (e && !e->bEquipped) freeTypes.insert(e->equipType);
    });
    if (freeTypes.empty()) return false;
    for (int t = 1; t <= 3; ++t)
        if (!slotPiece(t) && freeTypes.count(t)) return true;
    return false;
}

std::vector<int> mgrEquip::getPinLevelEquip(int pinLevel) {
    std::vector<int> out;
    // The table's key text is the equipId; a key that does not read as a number is passed over.
    if (const auto* map = db::get_challenge_equip_db_map())
        for (const auto& [key, row] : *map)
            if (row.pinLevel == pinLevel)
                if (auto n = RecordRead::integer(key)) out.push_back(static_cast<int>(*n));
    return out;
}

// A worn piece is written in full under both maps; on loading, the bag entry decides its level.
std::string mgrEquip::toText() {
    Json bag = Json::object(), slots = Json::object();
    currSaveInfo.equipLevelDict.forEach(
        [&](const std::string& k, const EquipLevelPtr& e) { bag[k] = pieceJson(*e); });
    currSaveInfo.equippedDict.forEach(
        [&](const std::string& k, const EquipLevelPtr& e) { slots[k] = pieceJson(*e); });
    Json doc = {{"startId", currSaveInfo.startId},
                {"equipLevelDict", bag},
                {"equippedDict", slots},
                {"bFirstSmallBossGotDrop", currSaveInfo.bFirstSmallBossGotDrop}};
    return doc.dump();
}

void mgrEquip::saveRecord() { FileRecord::setData(RECORD_KEY, toText()); }

// The order matters: the bag is read first because the slots are checked against it, then the
// equipped flags are matched to the slots, and startId comes last because it needs the highest id
// found.
void mgrEquip::loadRecord() {
    resetState();
    auto text = FileRecord::getData(RECORD_KEY);
    if (!text || text->empty()) return;
    // Whatever part cannot be read is logged and left out; the record as read is kept aside before
    // this key is next saved.
    auto damaged = [](const std::string& why) {
        engine::Log::error("mgrEquip.loadRecord error: " + why);
        RecordDamage::keepWhenChanged(RECORD_KEY);
    };
    std::string error;
    auto parsed = engine::BoundedJson::parse(*text, &error);
    if (!parsed) return damaged(error);
    const Json& doc = *parsed;
    if (!doc.is_object()) return damaged("the record is not an object");
    auto& s = currSaveInfo;
    int highest = 0;
    // The pointer leads into doc and is good only while parsed lives. Null stands for a missing
    // part, which is not logged, and for one of the wrong kind, which is.
    auto part = [&](const char* name) -> const Json* {
        auto it = doc.find(name);
        if (it == doc.end()) return nullptr;
        if (it->is_object()) return &*it;
        damaged(std::string(name) + " is not an object");
        return nullptr;
    };
    if (const Json* bag = part("equipLevelDict")) {
        for (const auto& [key, v] : bag->items()) {
            EquipLevelPtr e = readPiece(v, "piece " + key);
            // The key must be exactly the id's text, since lookups build it with to_string; piece
            // 7 stored under "07" would not be found.
            if (!e || key != std::to_string(e->id) || s.equipLevelDict.contains(key)) {
                damaged("damaged piece " + key + " skipped");
                continue;
            }
            if (!rowOf(e->equipId))
                engine::Log::warn("mgrEquip.loadRecord: piece " + key + " names no challenge_equip_db row " +
                                  std::to_string(e->equipId) + ", kept");
            highest = std::max(highest, e->id);
            s.equipLevelDict.set(key, e);
        }
    }
    if (doc.contains("equippedDict") && doc["equippedDict"].is_object()) {
        for (const auto& [key, v] : doc["equippedDict"].items()) {
            auto type = RecordRead::integer(key);
            EquipLevelPtr e = readPiece(v, "slot " + key);
            EquipLevelPtr bag = e ? bagPiece(e->id) : nullptr;
            if (!type || *type < 1 || *type > 3 || key != std::to_string(*type) || !bag ||
                bag->equipType != *type || slotPiece(static_cast<int>(*type))) {
                damaged("slot " + key + " names no piece of its type, emptied");
                continue;
            }
            // The slot keeps its own copy, at the bag record's level.
            e->level = bag->level;
            e->bEquipped = true;
            bag->bEquipped = true;
            s.equippedDict.set(key, e);
        }
    }
    // Loaded slots have already set the flag of their bag piece, so what is left to repair is a
    // flag with no slot behind it: piece 7 of type 2, marked worn while slot 2 names piece 9, goes
    // back to false.
    s.equipLevelDict.forEach([&](const std::string& k, EquipLevelPtr& e) {
        EquipLevelPtr slot = slotPiece(e->equipType);
        bool inSlot = slot && slot->id == e->id;
        if (e->bEquipped != inSlot) {
            engine::Log::error("mgrEquip.loadRecord: piece " + k + " equipped flag repaired");
            e->bEquipped = inSlot;
        }
    });
    auto start = doc.contains("startId") ? RecordRead::integer(doc["startId"]) : std::nullopt;
    if (doc.contains("startId") && !start) damaged("startId does not read");
    s.startId = RecordRead::clampInt(start.value_or(0), 0, INT_MAX);
    // startId must not lie below an id in use, or a new piece would in time replace a held one. A
    // stored 5 with piece 9 in the bag becomes 9, and the next id is 10.
    if (s.startId < highest) {
        engine::Log::error("mgrEquip.loadRecord: startId " + std::to_string(s.startId) + " below piece " +
                           std::to_string(highest) + ", raised");
        s.startId = highest;
    }
    if (doc.contains("bFirstSmallBossGotDrop")) {
        auto got = RecordRead::flag(doc["bFirstSmallBossGotDrop"]);
        if (!got) damaged("bFirstSmallBossGotDrop does not read");
        s.bFirstSmallBossGotDrop = got.value_or(false);
    }
}

void mgrEquip::resetForTests() { resetState(); }
