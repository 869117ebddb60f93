#pragma once
// The item store: every amount lives here and in the save record ("items_data"); every change is
// announced at once as "ITEM_CHANGE".
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/data/DbRows.h"
#include "framework/data/RecoreItemInfo.h"

class mItem : public engine::Component {
  public:
    static inline const std::string RECORD_KEY = "items_data";
    using Bag = nlohmann::ordered_map<std::string, RecoreItemInfo>;

    static mItem* Inst;
    std::string uid;
    Bag m_data;

    mItem();
    ~mItem() override;
    void start() override;

    int getItemAmount(const std::string& itemId);
    // True when the amount changed (the amount saturates at the 32-bit limit).
    bool addItem(const std::string& itemId, int count, int reason);
    bool subItem(const std::string& itemId, int count, int reason);
    void setItem(const std::string& itemId, int count);
    void sellItem(const std::string& itemId, int count);
    bool enoughItem(const std::string& itemId, int count);
    bool isOwned(const std::string& itemId);
    bool isItemRepeated(const std::string& itemId);
    std::vector<std::string> getItemByType(int type);
    static std::vector<std::string> getAllItem(int type);
    int getItemCountByType(int type);
    const Bag& getAllItemInBag() const { return m_data; }
    void useItem(const std::string&, int) {}

    void loadRecord();
    void checkItems();
    void saveRecord();

    // Start amount of an item row: the remote list entry when the row names one inside the list.
    static int startAmount(const db::item_db& row);

  private:
    void announce(const std::string& itemId, int count, int lastCount, const db::item_db* row, int reason,
                  bool pooled);
};
