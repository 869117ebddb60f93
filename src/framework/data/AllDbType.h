#pragma once
// Every configuration table, one field per table named like it: keyed tables map a key to a row, grouped
// tables map a key to a list of rows, `item_add_sub_statis_db` is a plain list.
#include "framework/data/ArrBase.h"
#include "framework/data/DbRows.h"
#include "framework/data/MapBase.h"

namespace db {

struct AllDbType {
#define GR_CFG_KEYED(table, key) MapBase<::db::table> table;
#define GR_CFG_GROUPED(table, key, index) MapBase<ArrBase<::db::table>> table;
#define GR_CFG_LIST(table) ArrBase<::db::table> table;
    GR_CFG_TABLES(GR_CFG_KEYED, GR_CFG_GROUPED, GR_CFG_LIST)
#undef GR_CFG_KEYED
#undef GR_CFG_GROUPED
#undef GR_CFG_LIST
};

}  // namespace db
