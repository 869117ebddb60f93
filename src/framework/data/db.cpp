/*
 * Expands the table list of GR_CFG_TABLES into accessor bodies, one macro per table shape. Each
 * body tests _allDbs before touching a table, and the row getters then pass the key or position on
 * to the table's own get.
 */
#include "framework/data/db.h"

#include <string>

namespace db {

// The numeric overload turns the key into decimal text, so 7 and "7" find the same row.
#define GR_CFG_KEYED(table, key)                                                                           \
    const MapBase<table>* get_##table##_map() { return _allDbs ? &_allDbs->table : nullptr; }              \
    const table* get_##table(std::string_view key) { return _allDbs ? _allDbs->table.get(key) : nullptr; } \
    const table* get_##table(long long key) { return get_##table(std::to_string(key)); }
// The lookup takes two steps: the key picks a group, then index picks a row in it. A missing group
// ends in null before index is used.
#define GR_CFG_GROUPED(table, key, index)                                                              \
    const MapBase<ArrBase<table>>* get_##table##_map() { return _allDbs ? &_allDbs->table : nullptr; } \
    const table* get_##table(std::string_view key, long long index) {                                  \
        const ArrBase<table>* group = _allDbs ? _allDbs->table.get(key) : nullptr;                     \
        return group ? group->get(index) : nullptr;                                                    \
    }                                                                                                  \
    const table* get_##table(long long key, long long index) {                                         \
        return get_##table(std::to_string(key), index);                                                \
    }
#define GR_CFG_LIST(table)                                                                    \
    const ArrBase<table>* get_##table##_arr() { return _allDbs ? &_allDbs->table : nullptr; } \
    const table* get_##table(long long index) { return _allDbs ? _allDbs->table.get(index) : nullptr; }
GR_CFG_TABLES(GR_CFG_KEYED, GR_CFG_GROUPED, GR_CFG_LIST)
#undef GR_CFG_KEYED
#undef GR_CFG_GROUPED
#undef GR_CFG_LIST

}  // namespace db
