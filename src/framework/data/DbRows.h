#pragma once
// The row classes of the configuration tables, one per table and named like it; fields are the columns.
#include <vector>

#include "framework/data/CfgField.h"
#include "framework/data/CfgTables.h"
#include "framework/data/DbBase.h"

namespace db {

#define GR_CFG_MEMBER(type, name) cfg_##type name{};
#define GR_CFG_ROW(table, ...)                                                              \
    struct table : DbBase {                                                                 \
        GR_COLS_##table(GR_CFG_MEMBER) static const std::vector<CfgField<table>>& fields(); \
    };
GR_CFG_TABLES(GR_CFG_ROW, GR_CFG_ROW, GR_CFG_ROW)
#undef GR_CFG_ROW
#undef GR_CFG_MEMBER

}  // namespace db
