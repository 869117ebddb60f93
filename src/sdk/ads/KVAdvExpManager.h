#pragma once
// Ad event counters per calendar period, persisted in SDK storage, and the evaluator of the condition
// expressions that schemes and templates carry.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk/tools/KVSingleton.h"

namespace KVSDK {

class KVAdvExpManager : public KVSingleton<KVAdvExpManager> {
  public:
    static inline const std::string TAG = "Base/Ad/KVAdvExpManager";
    struct KVAdvExpCacheItem {
        std::string exp_name;
        int exp_value = 0;
        std::string exp_time;
    };
    struct KVAdvExpSymBolItem {
        int order;
        int argCount;
        std::function<double(double, double)> handler;
    };
    static const std::map<std::string, KVAdvExpSymBolItem>& SYMBOL();
    static inline const std::vector<int> SYMBOLKeys = {2, 1};

    void Init() override;
    static bool calcExp(const std::string& exp);
    static void updateExpValue(const std::string& expKey);
    static void updateExpKeys(const std::vector<std::string>& expKeyArray);
    static std::string getKeyTimeString(const std::string& key);
    // Tokens in prefix order; throws std::runtime_error for a malformed expression.
    static std::vector<std::string> trimCalcExp(const std::string& exp);

    void getExpValueCache();
    void saveExpValueCache();
    void setStoreValue(const std::string& key);
    double getStoreValue(const std::string& key);
    bool calcExpResults(const std::string& exp);
    const std::string& recordKey() const { return recordKey_; }
    const std::map<std::string, KVAdvExpCacheItem>& cache() const { return expValueCache; }

  private:
    bool available(const std::string& key) const;
    std::vector<std::string> availableExpKeyArray;
    std::map<std::string, KVAdvExpCacheItem> expValueCache;
    int updateValue = 10;
    std::string recordKey_;
};

}  // namespace KVSDK
