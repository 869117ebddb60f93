/*
 * Holds the item amounts and takes each change through fixed steps. addItem, subItem and setItem
 * read the amount through getItemAmount, so regeneration that is due is credited first; then they
 * replace the entry, save the record and announce the change. addItem and subItem also report
 * statistics when the row of the reason asks for it. sellItem is built from these two.
 */
#include "framework/data/mItem.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/core/Log.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/data/FileRecord.h"
#include "framework/data/ITEM_CHANGE_REASON.h"
#include "framework/data/ItemChangeEvent.h"
#include "framework/data/RecordMap.h"
#include "framework/data/db.h"
#include "framework/data/mAutoIncreaseItem.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"

using engine::Log;

mItem* mItem::Inst = nullptr;

namespace {
int saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// The statistics row of a reason says whether additions (true) or removals (false) are reported.
const db::item_add_sub_statis_db* statisRow(int reason) {
    // Negative reasons, such as the -1 of sellItem, have no row and so are not reported.
    if (reason < 0) return nullptr;
    return db::get_item_add_sub_statis_db(reason);
}
}  // namespace

mItem::mItem() { Inst = this; }

mItem::~mItem() {
    if (Inst == this) Inst = nullptr;
}

void mItem::start() {
    // The record has to be loaded first: checkItems gives a start amount to each id it does not
    // find in m_data.
    loadRecord();
    checkItems();
}

void mItem::loadRecord() { RecordMap::load(RECORD_KEY, m_data, "mItem"); }

int mItem::startAmount(const db::item_db& row) {
    // The position counts from 1, so 3 reads entry 2 of the list and 0 means that initCount is
    // used directly.
    if (row.initCountByRixaIdx > 0)
        return db::rixa_db::listAt(db::rixa_db::item_max_counts, row.initCountByRixaIdx - 1, row.initCount);
    return row.initCount;
}

void mItem::checkItems() {
    const auto* table = db::get_item_db_map();
    if (!table) return;
    bool added = false;
    for (const auto& [id, row] : *table) {
        // An entry with amount 0 counts as present, so an item that was used up is not granted
        // again.
        if (m_data.find(id) != m_data.end()) continue;
        m_data[id] = RecoreItemInfo{startAmount(row), false};
        added = true;
    }
    if (added) saveRecord();
}

void mItem::saveRecord() { RecordMap::save(RECORD_KEY, m_data); }

// This is more than a read: refresh may add to the item, save and announce before the amount is
// looked up. The nested call that refresh makes stops at its lock_tag.
int mItem::getItemAmount(const std::string& itemId) {
    if (mAutoIncreaseItem::Inst) mAutoIncreaseItem::Inst->refresh(&itemId);
    auto it = m_data.find(itemId);
    return it == m_data.end() ? 0 : it->second.amount;
}

void mItem::announce(const std::string& itemId, int count, int lastCount, const db::item_db* row, int reason,
                     bool pooled) {
    std::shared_ptr<ItemChangeEvent> evt =
        pooled ? Pool::Inst().getByKey<ItemChangeEvent>(ItemChangeEvent::POOL_KEY)
               : std::make_shared<ItemChangeEvent>();
    evt->uid = uid;
    evt->itemId = itemId;
    evt->count = count;
    evt->lastCount = lastCount;
    evt->changeCount = saturate(static_cast<int64_t>(count) - lastCount);
    evt->itemDb = row;
    evt->reason = reason;
    ItemChangeEvent* payload = evt.get();
    KVEventDispatcher::DispatchEventImm(BASE_MSG::ITEM_CHANGE, payload);
    // The event goes back to the pool once the dispatch returns, so listeners must copy what they
    // need and not keep the pointer.
    if (pooled) Pool::Inst().putByKey(ItemChangeEvent::POOL_KEY, evt);
}

bool mItem::addItem(const std::string& itemId, int count, int reason) {
    if (count <= 0) return false;
    int a = getItemAmount(itemId);
    const db::item_db* row = db::get_item_db(itemId);
    if (!row) {
        Log::warn("mItem.addItem: no item_db row for " + itemId);
        return false;
    }
    // The sum is made in 64 bits: 2147483600 + 100 stops at 2147483647, so n - a is 47, and that
    // is what the statistics get instead of count.
    int n = saturate(static_cast<int64_t>(a) + count);
    if (n == a) return false;  // already at the limit
    // The whole entry is replaced, which sets bRepeated to false; subItem and setItem do the same.
    m_data[itemId] = RecoreItemInfo{n, false};
    saveRecord();
    auto* statis = statisRow(reason);
    if (statis && statis->bAddItem)
        GameStatistics::statisOnAddItemAmount(itemId, n - a, std::to_string(reason));
    announce(itemId, n, a, row, reason, true);
    return true;
}

bool mItem::subItem(const std::string& itemId, int count, int reason) {
    // Nothing to take counts as success, in line with enoughItem. A shortage returns false further
    // down and leaves the amount unreduced.
    if (count <= 0) return true;
    if (itemId.empty()) return false;
    int a = getItemAmount(itemId);
    if (a < count) return false;
    m_data[itemId] = RecoreItemInfo{a - count, false};
    saveRecord();
    auto* statis = statisRow(reason);
    if (statis && !statis->bAddItem)
        GameStatistics::statisOnSubItemAmount(itemId, count, std::to_string(reason));
    announce(itemId, a - count, a, db::get_item_db(itemId), reason, true);
    return true;
}

void mItem::setItem(const std::string& itemId, int count) {
    if (count < 0 || itemId.empty()) return;
    int a = getItemAmount(itemId);
    if (a == count) return;
    m_data[itemId] = RecoreItemInfo{count, false};
    saveRecord();
    // A set amount is announced with an event of its own, outside the pool, and is not reported to
    // the statistics.
    announce(itemId, count, a, db::get_item_db(itemId), ITEM_CHANGE_REASON::SET_ITEM, false);
}

void mItem::sellItem(const std::string& itemId, int count) {
    // A count of zero or less sells the whole stack. Selling 3 at a sellPrice of 20 adds 60 of
    // sellItemId.
    if (count <= 0) count = getItemAmount(itemId);
    if (count <= 0 || !subItem(itemId, count, -1)) return;
    const db::item_db* row = db::get_item_db(itemId);
    if (row && !row->sellItemId.empty())
        addItem(row->sellItemId, saturate(static_cast<int64_t>(count) * row->sellPrice), -1);
}

bool mItem::enoughItem(const std::string& itemId, int count) {
    return count <= 0 || getItemAmount(itemId) >= count;
}

bool mItem::isOwned(const std::string& itemId) { return getItemAmount(itemId) > 0; }

bool mItem::isItemRepeated(const std::string& itemId) {
    // Called for its refresh: a grant that is due goes through addItem, which clears bRepeated
    // before it is read below.
    getItemAmount(itemId);
    auto it = m_data.find(itemId);
    return it != m_data.end() && it->second.bRepeated;
}

// Looks only at amounts as stored, without a refresh, and leaves out items at zero. getAllItem
// walks the table instead, whether the items are owned or not.
std::vector<std::string> mItem::getItemByType(int type) {
    std::vector<std::string> out;
    for (const auto& [id, info] : m_data) {
        const db::item_db* row = db::get_item_db(id);
        if (row && row->type == type && info.amount > 0) out.push_back(id);
    }
    return out;
}

std::vector<std::string> mItem::getAllItem(int type) {
    std::vector<std::string> out;
    if (const auto* table = db::get_item_db_map()) {
        for (const auto& [id, row] : *table)
            if (row.type == type) out.push_back(id);
    }
    return out;
}

// Counts different items, not the sum of their amounts.
int mItem::getItemCountByType(int type) { return static_cast<int>(getItemByType(type).size()); }
