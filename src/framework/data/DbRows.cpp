/*
 * Defines fields() for the configuration rows from the same GR_COLS_ lists that declare their
 * members, so column names and member pointers stay in step.
 */
#include "framework/data/DbRows.h"

namespace db {

#define GR_CFG_FIELD(type, name) Field{#name, &Row::name},
// The list is built on the first call, then shared by reference.
#define GR_CFG_FIELDS(table, ...)                                            \
    const std::vector<CfgField<table>>& table::fields() {                    \
        using Row = table;                                                   \
        using Field = CfgField<Row>;                                         \
        static const std::vector<Field> list{GR_COLS_##table(GR_CFG_FIELD)}; \
        return list;                                                         \
    }
GR_CFG_TABLES(GR_CFG_FIELDS, GR_CFG_FIELDS, GR_CFG_FIELDS)
#undef GR_CFG_FIELDS
#undef GR_CFG_FIELD

}  // namespace db
