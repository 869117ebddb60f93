#pragma once
// The persistent statistics queue (oldest first), stored whole under "KVStatis_Storage_Key". A batch
// being uploaded stays stored until its upload succeeded; the queue keeps at most MAX_RECORDS, the
// oldest records giving way (logged with their count).
#include <string>
#include <vector>

#include "sdk/tools/KVSingleton.h"

namespace KVSDK {

class KVStatisStorage : public KVSingleton<KVStatisStorage> {
  public:
    static inline const std::string TAG = "Statis/KVStatisStorage";
    static inline const std::string storageKey = "KVStatis_Storage_Key";
    static constexpr size_t MAX_RECORDS = 5000;
    void Init() override;

    static void saveItems(const std::vector<std::string>& texts);
    static void saveItem(const std::string& text) { saveItems({text}); }
    static int cacheNum();
    static std::vector<std::string> popItems(int n);
    // The first n records, marked as in flight (they stay stored).
    static std::vector<std::string> beginBatch(int n);
    // The in-flight records leave the queue (upload succeeded) or stay for the next try; an answer
    // for an earlier batch than the current one changes nothing.
    static void commitBatch(int batch);
    static void abortBatch(int batch);
    static void abortBatch() { abortBatch(currentBatch()); }
    static int currentBatch() { return Instance().batch_; }
    static int inFlight() { return static_cast<int>(Instance().inFlight_); }

  private:
    void store();
    void trim();
    std::vector<std::string> cacheList;
    size_t inFlight_ = 0;
    int batch_ = 0;
};

}  // namespace KVSDK
