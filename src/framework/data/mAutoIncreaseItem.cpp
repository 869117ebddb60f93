/*
 * Works out from a saved start time how many periods an item has gone through and adds the grants
 * to mItem, without a timer. mItem::getItemAmount calls refresh, and refreshItemTime in turn reads
 * and adds through mItem; the static lock_tag ends that recursion. loadRecord has to run first,
 * since only items with an entry in m_data regenerate.
 */
#include "framework/data/mAutoIncreaseItem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/core/CalendarDay.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/ITEM_CHANGE_REASON.h"
#include "framework/data/RecordMap.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"

using engine::Log;
using Json = nlohmann::ordered_json;

mAutoIncreaseItem* mAutoIncreaseItem::Inst = nullptr;
bool mAutoIncreaseItem::lock_tag = false;

mAutoIncreaseItem::mAutoIncreaseItem() { Inst = this; }

mAutoIncreaseItem::~mAutoIncreaseItem() {
    if (Inst == this) Inst = nullptr;
}

void mAutoIncreaseItem::start() { loadRecord(); }

// The cap comes from the first source that applies: the remote list, the row's maxAmount, the
// amount held of another item, or NO_CAP. maxCheckRixaIdx counts from 1, so 2 reads list[1] and 0
// means the list is not used.
int mAutoIncreaseItem::getMaxCount(const std::string& itemId) {
    const db::auto_increase_db* row = db::get_auto_increase_db(itemId);
    if (!row) return NO_CAP;
    // A remote list shorter than the index falls through to the row's own cap.
    if (row->maxCheckRixaIdx > 0) {
        const auto& list = db::rixa_db::item_max_counts;
        if (row->maxCheckRixaIdx <= static_cast<int>(list.size())) return list[row->maxCheckRixaIdx - 1];
        Log::warn("mAutoIncreaseItem: item_max_counts has no entry " + std::to_string(row->maxCheckRixaIdx));
    }
    if (row->maxAmount > 0) return row->maxAmount;
    if (row->maxCheckItemId.empty() || !mItem::Inst) return NO_CAP;
    // When refresh led here, lock_tag is set, so the other item's amount is read as stored,
    // without its own regeneration.
    return mItem::Inst->getItemAmount(row->maxCheckItemId);
}

void mAutoIncreaseItem::refresh(const std::string* itemId) {
    if (lock_tag) return;
    // While this is set, nested calls return at once. The catch below lets it be cleared after a
    // std::exception; left true, it would stop regeneration for good.
    lock_tag = true;
    try {
        bool changed = false;
        auto step = [&](const std::string& id) {
            auto it = m_data.find(id);
            if (it == m_data.end()) return;
            int64_t t = refreshItemTime(id, it->second.time);
            // addItem may have touched m_data; look the entry up again
            auto again = m_data.find(id);
            if (again != m_data.end() && t != again->second.time) {
                again->second.time = t;
                changed = true;
            }
        };
        if (itemId) {
            step(*itemId);
        } else {
            // The ids are copied first because step can reach addItem and its listeners, and a
            // change to m_data would break a loop running over it.
            std::vector<std::string> ids;
            for (const auto& [id, d] : m_data) ids.push_back(id);
            for (const auto& id : ids) step(id);
        }
        if (changed) saveRecord();
    } catch (const std::exception& e) {
        Log::error(std::string("mAutoIncreaseItem.refresh error:") + e.what());
    }
    lock_tag = false;
}

// Grants what is due and returns the period start to keep; storing that start is left to refresh.
int64_t mAutoIncreaseItem::refreshItemTime(const std::string& itemId, int64_t lastTime) {
    const int64_t now = Tools::nowSecond();
    // A start in the future (the clock was set forward, then back) starts again from now rather than
    // stopping regeneration until that date.
    if (lastTime > now) return now;
    if (lastTime == now || !mItem::Inst) return lastTime;
    const int a = mItem::Inst->getItemAmount(itemId);
    const int cap = getMaxCount(itemId);
    // At the cap the start moves along with the clock, so time spent full earns nothing once the
    // amount drops.
    if (a >= cap) return now;
    const db::auto_increase_db* row = db::get_auto_increase_db(itemId);
    if (!row) return lastTime;
    if (now < lastTime + row->increaseDelta) return lastTime;
    // With lastTime 1000, now 1750 and increaseDelta 300, two periods have passed. An amount of 3
    // with 1 per period becomes 5 and the start moves to 1600, so the remaining 150 count towards
    // the next grant. With a cap of 4 the amount stops at 4 and the start becomes 1750.
    const int64_t periods = row->increaseDelta > 0 ? (now - lastTime) / row->increaseDelta : 0;
    auto it = m_data.find(itemId);
    const int64_t added = it == m_data.end() ? 0 : it->second.added;
    // 64-bit all the way: a long absence cannot wrap the amount.
    const int64_t n = static_cast<int64_t>(a) + periods * (static_cast<int64_t>(row->increaseCount) + added);
    int newAmount;
    int64_t newStart;
    if (n > cap) {
        newAmount = cap;
        newStart = now;
    } else {
        newAmount = static_cast<int>(n);
        newStart = lastTime + periods * row->increaseDelta;
    }
    if (newAmount > a) mItem::Inst->addItem(itemId, newAmount - a, ITEM_CHANGE_REASON::AUTO_INCREASE);
    return newStart;
}

int64_t mAutoIncreaseItem::getNextTime(const std::string& itemId) const {
    auto it = m_data.find(itemId);
    if (it == m_data.end()) return 0;
    const db::auto_increase_db* row = db::get_auto_increase_db(itemId);
    return it->second.time + (row ? row->increaseDelta : 0);
}

int mAutoIncreaseItem::getIncreaseDelta(const std::string& itemId) const {
    if (m_data.find(itemId) == m_data.end()) return 0;
    const db::auto_increase_db* row = db::get_auto_increase_db(itemId);
    return row ? row->increaseDelta : 0;
}

// Changes only the entry in memory; the new start reaches the record with the next saveRecord.
void mAutoIncreaseItem::resetTime(const std::string& itemId) {
    auto it = m_data.find(itemId);
    if (it != m_data.end()) it->second.time = Tools::nowSecond();
}

void mAutoIncreaseItem::loadRecord() {
    const int64_t now = Tools::nowSecond();
    RecordMap::load(RECORD_KEY, m_data, "mAutoIncreaseItem");
    // Falling back to now means that a first run does not count as a new day.
    autoDayTime = Tools::safeParseLong(FileRecord::getData(TIME_KEY).value_or(""), now);
    const auto* table = db::get_auto_increase_db_map();
    if (table) {
        for (const auto& [id, row] : *table) {
            if (m_data.find(id) == m_data.end()) m_data[id] = AutoIncreaseData{now, 0};
        }
    }
    // Only a later calendar day refills; a clock set back to an earlier day is no new day.
    if (CalendarDay::isLater(autoDayTime, now)) {
        // Set before the refill because getItemAmount may refresh and save inside the loop, and
        // that save then already carries the new day.
        autoDayTime = now;
        if (table && mItem::Inst) {
            for (const auto& [id, row] : *table) {
                if (!row.dayUpdate) continue;
                int a = mItem::Inst->getItemAmount(id);
                int cap = getMaxCount(id);
                if (a < cap) {
                    mItem::Inst->addItem(id, cap - a, ITEM_CHANGE_REASON::AUTO_INCREASE);
                    m_data[id].time = now;
                }
            }
        }
    }
    saveRecord();
}

void mAutoIncreaseItem::saveRecord() {
    RecordMap::save(RECORD_KEY, m_data);
    FileRecord::setData(TIME_KEY, std::to_string(autoDayTime));
}
