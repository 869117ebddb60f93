#pragma once
// Regenerates the items of auto_increase_db: a fixed amount per period up to a cap, worked out from
// the saved period start whenever the amount is read, and a refill to the cap on a new day's start.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/Component.h"
#include "framework/data/AutoIncreaseData.h"

class mAutoIncreaseItem : public engine::Component {
  public:
    static inline const std::string RECORD_KEY = "aotu_increase_data";
    static inline const std::string TIME_KEY = "auto_time_data";
    static constexpr int NO_CAP = 2147483647;

    static mAutoIncreaseItem* Inst;
    static bool lock_tag;
    nlohmann::ordered_map<std::string, AutoIncreaseData> m_data;
    int64_t autoDayTime = 0;

    mAutoIncreaseItem();
    ~mAutoIncreaseItem() override;
    void start() override;

    // One item, or every item with an entry when itemId is null.
    void refresh(const std::string* itemId = nullptr);
    static int getMaxCount(const std::string& itemId);
    int64_t getNextTime(const std::string& itemId) const;
    int getIncreaseDelta(const std::string& itemId) const;
    void resetTime(const std::string& itemId);
    int64_t refreshItemTime(const std::string& itemId, int64_t lastTime);

    void loadRecord();
    void saveRecord();
};
