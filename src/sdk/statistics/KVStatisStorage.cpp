/*
 * Holds the records in memory and writes the whole list back as one JSON array after saveItems,
 * popItems and commitBatch. An upload calls beginBatch, takes its number from currentBatch and
 * hands that number to commitBatch or abortBatch. The in-flight records are the first inFlight_
 * entries of the list, so code that removes records from the front has to lower that count too.
 */
#include "sdk/statistics/KVStatisStorage.h"

#include <algorithm>

#include "sdk/tools/KVLog.h"
#include "sdk/tools/KVStorageManager.h"
#include "sdk/tools/KVTools.h"

namespace KVSDK {

void KVStatisStorage::Init() {
    KVLog::logInfo(TAG, "KVStatisStorage Init");
    std::string text = KVStorageManager::getStorage(storageKey, "[]");
    Json arr = Json::parse(text, nullptr, false);
    // Parsing runs without exceptions, so damaged text gives a discarded value that fails this
    // test like any other non-array.
    if (!arr.is_array()) {
        KVLog::logWarning(TAG, "stored statistics queue is damaged, starting empty");
        return;
    }
    for (auto& v : arr) {
        if (v.is_string()) cacheList.push_back(v.get<std::string>());
    }
    trim();
}

void KVStatisStorage::store() {
    Json arr = Json::array();
    for (auto& t : cacheList) arr.push_back(t);
    KVStorageManager::setStorage(storageKey, KVTools::dump(arr));
}

void KVStatisStorage::trim() {
    if (cacheList.size() <= MAX_RECORDS) return;
    size_t drop = cacheList.size() - MAX_RECORDS;
    cacheList.erase(cacheList.begin(), cacheList.begin() + static_cast<long>(drop));
    // Records go from the front, where the in-flight ones sit. With 5003 records and 10 in flight,
    // 3 are dropped and 7 stay in flight; with 2 in flight the count becomes 0 instead of
    // wrapping.
    inFlight_ = inFlight_ > drop ? inFlight_ - drop : 0;
    KVLog::logWarning(TAG, "statistics queue full, dropped the " + std::to_string(drop) + " oldest records");
}

void KVStatisStorage::saveItems(const std::vector<std::string>& texts) {
    auto& self = Instance();
    self.cacheList.insert(self.cacheList.end(), texts.begin(), texts.end());
    self.trim();
    self.store();
}

int KVStatisStorage::cacheNum() { return static_cast<int>(Instance().cacheList.size()); }

std::vector<std::string> KVStatisStorage::popItems(int n) {
    auto& self = Instance();
    // A negative n counts as 0, and k never exceeds the queue length.
    size_t k = std::min(static_cast<size_t>(std::max(n, 0)), self.cacheList.size());
    std::vector<std::string> out(self.cacheList.begin(), self.cacheList.begin() + static_cast<long>(k));
    self.cacheList.erase(self.cacheList.begin(), self.cacheList.begin() + static_cast<long>(k));
    self.inFlight_ = self.inFlight_ > k ? self.inFlight_ - k : 0;
    self.store();
    return out;
}

std::vector<std::string> KVStatisStorage::beginBatch(int n) {
    auto& self = Instance();
    size_t k = std::min(static_cast<size_t>(std::max(n, 0)), self.cacheList.size());
    self.inFlight_ = k;
    ++self.batch_;
    return std::vector<std::string>(self.cacheList.begin(), self.cacheList.begin() + static_cast<long>(k));
}

void KVStatisStorage::commitBatch(int batch) {
    auto& self = Instance();
    // A count of 0 means the batch was empty, aborted or already committed, so a repeated commit
    // removes nothing.
    if (batch != self.batch_ || self.inFlight_ == 0) return;
    size_t k = std::min(self.inFlight_, self.cacheList.size());
    self.cacheList.erase(self.cacheList.begin(), self.cacheList.begin() + static_cast<long>(k));
    self.inFlight_ = 0;
    self.store();
}

void KVStatisStorage::abortBatch(int batch) {
    auto& self = Instance();
    if (batch == self.batch_) self.inFlight_ = 0;
}

}  // namespace KVSDK
