/*
 * Decodes a configuration document into its tables and passes them through a chain of checks that
 * all append to one Report. A document that does not decode ends the check with that single error.
 * Otherwise small key lookups tell whether an id exists, and the Checker walks the rows to compare
 * their own keys, the ids they name and their asset keys. Then come the shape rules of the
 * challenge tables, the content a run could not end on, and the stage templates. Only entries in
 * `errors` make a report fail; absent assets are listed apart.
 */
#include "framework/data/CfgCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <type_traits>
#include <variant>

#include "engine/core/Log.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/rixa_db.h"

using nlohmann::ordered_json;

namespace {

using Keys = std::function<bool(const std::string&)>;

// The returned function keeps a reference to the table, not a copy, so the table must outlive it.
// In check() both the tables and these lookups are locals, with the tables declared first.
template <typename V>
Keys keysOf(const db::MapBase<V>& table) {
    return [&table](const std::string& k) { return table.contains(k); };
}

// Calls fn(rowKey, row) for every row of a keyed, grouped or list table.
template <typename Row, typename Fn>
void forRows(const db::MapBase<Row>& t, Fn fn) {
    // The row key is passed on as it stands, so a message reads "table[key].column".
    for (const auto& [k, row] : t) fn(k, row);
}
// More specialised than the overload above, so the compiler picks it for grouped tables and fn
// gets single rows instead of whole lists.
template <typename Row, typename Fn>
void forRows(const db::MapBase<db::ArrBase<Row>>& t, Fn fn) {
    for (const auto& [k, group] : t) {
        // The position starts again at 0 in each group: the second row of group "7" is reported as
        // "7#1". The "#" keeps it apart from a plain key.
        size_t i = 0;
        for (const auto& row : group) fn(k + "#" + std::to_string(i++), row);
    }
}
template <typename Row, typename Fn>
void forRows(const db::ArrBase<Row>& t, Fn fn) {
    // A list has no keys, so the position in file order, from 0, stands in for one in the
    // messages.
    size_t i = 0;
    for (const auto& row : t) fn(std::to_string(i++), row);
}

// The idsIn overloads bring text, number and list columns to one form, a list of text ids, because
// the tables are keyed by text. This lets ref() treat all three kinds of column alike.
std::vector<std::string> idsIn(const std::string& v) {
    return v.empty() ? std::vector<std::string>{} : std::vector{v};
}
// Only 0 means none. A negative number is kept, so -1 is looked up as "-1" and reported when no
// such key exists.
std::vector<std::string> idsIn(int v) {
    return v == 0 ? std::vector<std::string>{} : std::vector{std::to_string(v)};
}
// Zeros are dropped wherever they stand: {0, 12, 0, 7} gives "12" and "7". A repeated id stays
// repeated and is looked up, and reported, once for each time.
std::vector<std::string> idsIn(const std::vector<int>& v) {
    std::vector<std::string> out;
    for (int i : v)
        if (i != 0) out.push_back(std::to_string(i));
    return out;
}

// Holds references only: the tables and the asset lookup are read, and the report belongs to the
// caller. An instance is therefore good only as long as the check() call that made it.
struct Checker {
    const db::AllDbType& all;
    const CfgCheck::AssetExists& assetExists;
    CfgCheck::Report& report;

    // Every id in the column (0 and "" mean none) must be a key of the target.
    template <typename Table, typename Member>
    void ref(const char* table, const Table& t, const char* column, Member member, const char* target,
             const Keys& has) {
        // Dangling ids do not stop the walk, so one pass reports each of them, including several
        // from one list column.
        forRows(t, [&](const std::string& key, const auto& row) {
            for (const auto& id : idsIn(row.*member)) {
                if (!has(id))
                    report.errors.push_back(
                        engine::str(table, "[", key, "].", column, ": \"", id, "\" is not in ", target));
            }
        });
    }

    // Tests one asset column as a whole, because a missing key weighs more when other keys of the
    // same column are staged. `prefix` is put in front of the cell for columns that hold only a
    // file name: with "Assets/Game/sound/" the cell "a.mp3" is looked up as
    // "Assets/Game/sound/a.mp3". Missing assets never go to `errors`, so they leave ok()
    // unchanged.
    template <typename Table, typename Member>
    void asset(const char* table, const Table& t, const char* column, Member member,
               const std::string& prefix = "") {
        // An empty std::function tests false: without a lookup nothing is counted or listed, and
        // assetKeys stays as it was.
        if (!assetExists) return;
        // Known only after the last row, which is why the missing keys are gathered in a local
        // list first instead of going straight to the report.
        bool anyStaged = false;
        std::vector<std::string> missing;
        forRows(t, [&](const std::string& key, const auto& row) {
            const std::string& v = row.*member;
            if (v.empty()) return;
            ++report.assetKeys;
            std::string assetKey = prefix + v;
            if (assetExists(assetKey))
                anyStaged = true;
            else
                missing.push_back(engine::str(table, "[", key, "].", column, ": ", assetKey));
        });
        // If a column names three keys and one is staged, the other two land in both lists. If
        // none is staged, all three land in missingAssets alone.
        report.missingAssets.insert(report.missingAssets.end(), missing.begin(), missing.end());
        if (anyStaged)
            report.partialAssets.insert(report.partialAssets.end(), missing.begin(), missing.end());
    }

    // A keyed row's key column, and a grouped row's group column, equals the key it is filed under.
    template <typename Row, typename Member>
    void ownKey(const char* table, const db::MapBase<Row>& t, const char* column, Member member) {
        // The loader may file a row under a key that differs from the row's own column. Code that
        // finds a row by key and then goes on with its column value would then reach another row
        // or none.
        for (const auto& [k, row] : t)
            if (row.*member != k)
                report.errors.push_back(
                    engine::str(table, "[", k, "].", column, " is \"", row.*member, "\""));
    }
    // The grouped form. Each row of the group must carry the group's key, so one message can
    // follow for each misfiled row.
    template <typename Row, typename Member>
    void ownKey(const char* table, const db::MapBase<db::ArrBase<Row>>& t, const char* column,
                Member member) {
        for (const auto& [k, group] : t)
            for (const auto& row : group)
                if (row.*member != k)
                    report.errors.push_back(
                        engine::str(table, "[", k, "]: a row's ", column, " is \"", row.*member, "\""));
    }
};

// Whole numbers of decimal keys; none for other text.
std::optional<long> keyNumber(const std::string& k) {
    // Nine digits reach at most 999999999, which fits a 32-bit long, so the std::stol below cannot
    // overflow and throw.
    if (k.empty() || k.size() > 9) return std::nullopt;
    // Signs, spaces and decimal points are turned down here, since std::stol itself would accept
    // "-5" or stop quietly at the first odd character.
    for (char ch : k)
        if (ch < '0' || ch > '9') return std::nullopt;
    return std::stol(k);
}

// Shape rules of the challenge tables, which the challenge manager and the equipment store rely on.
void challengeRules(const db::AllDbType& all, std::vector<std::string>& errors) {
    // Joins any mix of text and numbers into one message, so the rules below can list their values
    // directly.
    auto err = [&](auto&&... parts) { errors.push_back(engine::str(parts...)); };

    // Equipment: families of four consecutive ids with qualities 1 to 4, one type and slot each.
    for (const auto& [k, row] : all.challenge_equip_db) {
        auto id = keyNumber(k);
        if (!id) {
            err("challenge_equip_db[", k, "]: the key is not a number");
            continue;
        }
        // Checked before the rest because the family's first id is worked out from pinLevel. A
        // value outside 1 to 4 would shift that id and bring follow-up errors about the wrong
        // rows, so the row is left here.
        if (row.pinLevel < 1 || row.pinLevel > 4) {
            err("challenge_equip_db[", k, "].pinLevel: ", row.pinLevel, " is not 1 to 4");
            continue;
        }
        // Works both ways: a quality 4 row without the flag is reported, and so is a lower quality
        // that has it.
        if (row.bMaxPinLevel != (row.pinLevel == 4))
            err("challenge_equip_db[", k, "].bMaxPinLevel: only quality 4 ends a family");
        // The slot each type must have: 1 to 4, 7 and 8 go to slot 2, 5 to slot 3 and 6 to slot 1.
        // It stays 0 for an unknown type, which skips the slot comparison so that only the type is
        // reported.
        int slot = 0;
        switch (row.type) {
            case 1:
            case 2:
            case 3:
            case 4:
            case 7:
            case 8:
                slot = 2;
                break;
            case 5:
                slot = 3;
                break;
            case 6:
                slot = 1;
                break;
            default:
                err("challenge_equip_db[", k, "].type: ", row.type, " is no equipment type");
        }
        if (slot && row.equipType != slot)
            err("challenge_equip_db[", k, "].equipType: ", row.equipType, " is not slot ", slot, " of type ",
                row.type);
        if (row.maxLevel < 1) err("challenge_equip_db[", k, "].maxLevel: ", row.maxLevel, " is below 1");
        // Steps back from the row to the quality 1 member of its family. Key "1003" with pinLevel
        // 3 gives 1003 - 2 = 1001, so the family is 1001 to 1004.
        long base = *id - (row.pinLevel - 1);
        for (int q = 1; q <= 4; ++q) {
            // Looks up member q by its expected id: for base 1001, quality 2 must be row "1002". A
            // missing row, another quality, another type or another slot all break the family.
            const auto* m = all.challenge_equip_db.get(std::to_string(base + q - 1));
            if (!m || m->pinLevel != q || m->type != row.type || m->equipType != row.equipType) {
                err("challenge_equip_db[", k, "]: its family ", base, "..", base + 3, " lacks quality ", q,
                    " of the same type at id ", base + q - 1);
                // One message per row, for the lowest faulty quality. The other rows of the same
                // family run the same test, so a gap is usually reported by each of them.
                break;
            }
        }
    }
    for (const auto& [k, row] : all.challenge_equip_db)
        if (row.type == 4 && row.bOwnBaGuaJing &&
            (row.baGuaJingPopShootNum < 1 || row.baGuaJingPopShootNum > 2))
            err("challenge_equip_db[", k, "].baGuaJingPopShootNum: ", row.baGuaJingPopShootNum,
                " is not 1 or 2");

    // Attack levels are keyed "1".."N": the row count is the top level.
    {
        // N rows that include all of "1" to "N" leave no room for any other key. With rows "1",
        // "2" and "4", n is 3 and row "3" is reported. An empty table passes.
        long n = static_cast<long>(all.challenge_role_atk_level_db.size());
        for (long i = 1; i <= n; ++i)
            if (!all.challenge_role_atk_level_db.contains(std::to_string(i)))
                err("challenge_role_atk_level_db: no row \"", i, "\" of levels 1..", n);
    }

    // Role levels: a row with point 0 is the level of a fresh run.
    {
        // An empty table is let through; the rule applies only once there are rows. One row with
        // point 0 is enough, wherever it stands.
        bool zero = false;
        for (const auto& [k, row] : all.challenge_role_level_up_db) zero = zero || row.point == 0;
        if (!zero && all.challenge_role_level_up_db.size() > 0)
            err("challenge_role_level_up_db: no row with point 0");
    }

    // Blessings "1".."10": row i needs i videos (the run takes row i after i videos); row "10" revives.
    for (int i = 1; i <= 10 && all.challenge_bless_db.size() > 0; ++i) {
        // The size test in the loop condition skips the whole rule for an empty table, so a
        // configuration without blessings does not bring ten errors.
        const auto* row = all.challenge_bless_db.get(std::to_string(i));
        if (!row) {
            err("challenge_bless_db: no row \"", i, "\"");
            continue;
        }
        if (row->needAdCount != i)
            err("challenge_bless_db[", i, "].needAdCount: ", row->needAdCount, " is not ", i);
        if (row->addType < 1 || row->addType > 5)
            err("challenge_bless_db[", i, "].addType: ", row->addType, " is no blessing type");
        // The general range test above would accept any type from 1 to 5 here, so the last row
        // needs its own test.
        if (i == 10 && row->addType != 5)
            err("challenge_bless_db[10].addType: the last blessing is the revive (5)");
    }
    // Catches surplus rows, which the loop over "1" to "10" never visits.
    if (all.challenge_bless_db.size() != 10 && all.challenge_bless_db.size() > 0)
        err("challenge_bless_db: ", all.challenge_bless_db.size(), " rows, not 10");

    // Stages: "1".."N" in table order, then the bonus rows "1001" and "1002", the only bonus stages.
    {
        // Position counts here, not only presence, so the keys are taken in table order.
        auto keys = all.challenge_stage_db.keys();
        // The last two places are kept for the bonus rows. With 12 rows n is 10: places 0 to 9
        // must be "1" to "10", place 10 "1001" and place 11 "1002". The guard keeps the unsigned
        // subtraction from wrapping when there are fewer than two rows.
        size_t n = keys.size() >= 2 ? keys.size() - 2 : 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string want = i < n ? std::to_string(i + 1) : (i == n ? "1001" : "1002");
            if (keys[i] != want)
                err("challenge_stage_db: row ", i + 1, " is \"", keys[i], "\", not \"", want, "\"");
            const auto* row = all.challenge_stage_db.get(keys[i]);
            // Judged by position, not by key: the flag must be set in the last two places and
            // nowhere before them.
            if (row && row->bEasterEgg != (i >= n))
                err("challenge_stage_db[", keys[i], "].bEasterEgg: only 1001 and 1002 are bonus stages");
            // Only a group that exists but holds no rows is reported here. An id without any group
            // is left to the reference check of the same two columns in check(), so it is not
            // reported twice.
            if (row)
                for (int g : {row->normalDropId, row->smallBossDropId})
                    if (const auto* grp = all.challenge_drop_db.get(std::to_string(g));
                        grp && grp->size() == 0)
                        err("challenge_stage_db[", keys[i], "]: drop group ", g, " has no rows");
        }
    }

    // Weapon levels: group w holds levels 0..maxLevel, entry L being level L.
    for (const auto& [k, w] : all.challenge_bullet_db) {
        const auto* group = all.challenge_bullet_level_db.get(k);
        // Levels start at 0, so there is one entry more than maxLevel: 5 asks for 6 entries. A
        // negative maxLevel is raised to 0 first, as it would otherwise turn into a huge size_t.
        size_t want = static_cast<size_t>(std::max(0, w.maxLevel)) + 1;
        if (!group || group->size() != want) {
            err("challenge_bullet_level_db[", k, "]: ", group ? group->size() : 0, " entries, not levels 0..",
                w.maxLevel);
            // With a wrong count the entries are not compared one by one, and a null group is not
            // touched.
            continue;
        }
        // The index stays below the group's size, so get() cannot return null. The match of index
        // and level lets an entry be found by its level as a position.
        for (size_t i = 0; i < group->size(); ++i)
            if (const auto* e = group->get(static_cast<long long>(i)); e->level != static_cast<int>(i))
                err("challenge_bullet_level_db[", k, "]: entry ", i, " is level ", e->level);
    }

    // The daily screens: a shop or box group that can draw no piece leaves its slot sold out for good,
    // and the sign-in days and stage rewards show at most three pieces.
    auto drawsAPiece = [&](const char* table, const auto& groups) {
        for (const auto& [k, group] : groups) {
            bool any = false;
            // A row counts only with both a weight above 0 and an equipId other than 0. A group
            // without rows never sets `any` and is reported as well.
            for (const auto& row : group) any = any || (row.weight > 0 && row.equipId != 0);
            if (!any) err(table, "[", k, "]: the group draws no piece");
        }
    };
    drawsAPiece("challenge_shop_drop_db", all.challenge_shop_drop_db);
    drawsAPiece("challenge_shop_box_drop_db", all.challenge_shop_box_drop_db);
    // Takes the rows as a generic parameter because the two tables have different row types that
    // share the equipRewardArr column.
    auto atMostThree = [&](const char* table, const auto& rows) {
        for (const auto& [k, row] : rows)
            if (row.equipRewardArr.size() > 3)
                err(table, "[", k, "].equipRewardArr: ", row.equipRewardArr.size(),
                    " pieces, more than three");
    };
    atMostThree("challenge_sign_db", all.challenge_sign_db);
    atMostThree("challenge_stage_db", all.challenge_stage_db);

    // The level-up pick draws three rows: three repeatable rows with a weight keep it full.
    {
        int repeatable = 0;
        // The condition adds 1 or 0 per row. Star rows and rows that cannot repeat are left out,
        // as only repeatable ones remain available after being picked.
        for (const auto& [k, row] : all.challenge_reward_db)
            repeatable += !row.bStar && row.bRepeat && row.weight > 0;
        if (all.challenge_reward_db.size() > 0 && repeatable < 3)
            err("challenge_reward_db: ", repeatable, " repeatable rows with a weight, fewer than 3");
    }
}
// The columns of a row holding a negative number, as "column value".
template <typename Row>
std::vector<std::string> negativeNumbers(const Row& row) {
    // Goes through the row type's own field list, so a numeric column added to that list is
    // covered without a change here.
    std::vector<std::string> out;
    for (const auto& f : Row::fields())
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(row.*member)>;
                // Each field's member pointer is visited with its real type. Single numbers and
                // number lists are tested; text, flags and other types fall through and are
                // ignored.
                if constexpr (std::is_same_v<T, db::cfg_int> || std::is_same_v<T, db::cfg_float>) {
                    if (row.*member < 0) out.push_back(engine::str(f.name, " ", row.*member));
                } else if constexpr (std::is_same_v<T, db::cfg_ints> || std::is_same_v<T, db::cfg_floats>) {
                    for (auto v : row.*member)
                        if (v < 0) {
                            out.push_back(engine::str(f.name, " ", v));
                            // One entry per list column is enough to name it, so the first
                            // negative value ends its scan.
                            break;
                        }
                }
            },
            f.member);
    return out;
}

// The node a "ref" path names below root ("a/b": child a, then its child b), or null.
const ordered_json* refNode(const ordered_json& root, const std::string& path) {
    // Walks down one name at a time, from the root's children and not from the root's own name.
    // For "a/b" the first round takes "a" and sets `from` to 2, the second takes "b" and stops.
    // Among children with the same name the first wins.
    const ordered_json* at = &root;
    size_t from = 0;
    while (from <= path.size()) {
        size_t to = path.find('/', from);
        std::string name = path.substr(from, to == std::string::npos ? std::string::npos : to - from);
        const ordered_json* next = nullptr;
        if (auto it = at->find("children"); it != at->end() && it->is_array())
            for (const auto& c : *it)
                if (c.is_object() && c.value("name", std::string()) == name) {
                    next = &c;
                    break;
                }
        // A step that finds nothing ends the walk: a path that resolves only in part gives null,
        // not the last node reached.
        if (!next) return nullptr;
        at = next;
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return at;
}

// Calls fn on every node of the tree (the root first).
template <typename Fn>
void eachNode(const ordered_json& node, Fn&& fn) {
    // The parent is visited before its children, depth first and in file order. Entries of
    // `children` that are not objects are skipped.
    fn(node);
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (const auto& c : *it)
            if (c.is_object()) eachNode(c, fn);
}

// The type must match in full here, unlike the carrier search in templateFault, which accepts any
// type beginning with the carrier's name.
bool hasComponent(const ordered_json& node, const char* type) {
    auto it = node.find("components");
    if (it == node.end() || !it->is_array()) return false;
    for (const auto& c : *it)
        if (c.is_object() && c.value("type", std::string()) == type) return true;
    return false;
}

}  // namespace

// An empty row stands for the whole table and drops the brackets: "table: why" instead of
// "table[3]: why".
std::string CfgCheck::Refusal::text() const {
    return row.empty() ? table + ": " + why : table + "[" + row + "]: " + why;
}

std::vector<CfgCheck::Refusal> CfgCheck::unendingRuns(const db::AllDbType& all) {
    std::vector<Refusal> out;
    for (const auto& [k, row] : all.challenge_stage_db) {
        // All negative columns of a stage are joined into one refusal, so a stage appears at most
        // once in the list.
        auto negative = negativeNumbers(row);
        if (negative.empty()) continue;
        std::string list;
        for (const auto& n : negative) list += (list.empty() ? "" : ", ") + n;
        out.push_back(
            {"challenge_stage_db", k,
             list + " below 0: its enemies could be left without hit points, and its boss never falls"});
    }
    const auto& levels = all.challenge_bullet_level_db;
    if (levels.size() == 0) {
        // An empty level table matters only when there are weapons or stages that need it. Tables
        // without any challenge content are not refused.
        if (all.challenge_bullet_db.size() > 0 || all.challenge_stage_db.size() > 0)
            out.push_back(
                {"challenge_bullet_level_db", "", "no weapon levels: the challenge's shots do no harm"});
    } else {
        for (const auto& [k, group] : levels) {
            // One level with power above 0 clears the weapon, even if its other levels have none.
            // A group without rows keeps this false and is refused.
            bool harms = false;
            for (const auto& e : group) harms = harms || e.power > 0;
            if (!harms)
                out.push_back({"challenge_bullet_level_db", k, "no level of the weapon does harm (power)"});
        }
    }
    return out;
}

std::string CfgCheck::templateFault(const std::string& text, bool needsRoute) {
    // The last argument turns exceptions off, so broken text gives a discarded value. That is no
    // object, and neither is valid JSON such as a list or a number, so both get the same answer
    // below.
    ordered_json doc = ordered_json::parse(text, nullptr, false);
    if (!doc.is_object()) return "does not parse";
    auto children = doc.find("children");
    if (children == doc.end() || !children->is_array() || children->empty()) return "has no children";
    if (!needsRoute) return "";
    // The route is what the carrier's posNodeRoot names: its segments' points.
    const ordered_json* route = nullptr;
    eachNode(doc, [&](const ordered_json& node) {
        auto comps = node.find("components");
        // Once a carrier's path has resolved, the remaining nodes are passed over. A path that
        // leads nowhere leaves `route` null, and the search goes on with later nodes.
        if (route || comps == node.end() || !comps->is_array()) return;
        for (const auto& c : *comps) {
            // The carrier, or a kind of it ("GamePlayerParentForGhostWall").
            if (!c.is_object() || c.value("type", std::string()).rfind("GamePlayerParent", 0) != 0) continue;
            auto ref = c.find("posNodeRoot");
            // The path is followed from the template's root, not from the node that holds the
            // carrier.
            if (ref != c.end() && ref->is_object() && ref->contains("ref") && (*ref)["ref"].is_string())
                route = refNode(doc, (*ref)["ref"].get<std::string>());
        }
    });
    bool points = false;
    // The route node itself counts as well as anything below it. Without a route no points are
    // found, so a missing carrier, an unresolved path and a route without points all give the same
    // fault.
    if (route)
        eachNode(*route,
                 [&](const ordered_json& node) { points = points || hasComponent(node, "GamePoints"); });
    return points ? "" : "has no route";
}

CfgCheck::Report CfgCheck::check(const ordered_json& doc, const AssetExists& assetExists,
                                 const AssetText& assetText) {
    Report report;
    db::AllDbType all;
    std::string error;
    // Tables that did not decode would bring a flood of false dangling ids, so the decoding error
    // is returned alone.
    if (!CfgLoader::decode(doc, all, error)) {
        report.errors.push_back(error);
        return report;
    }
    Checker c{all, assetExists, report};

// Expanded once for each configuration table through GR_CFG_TABLES, so a new table there gets its
// key check without a change here. List tables have no key column, and their macro expands to
// nothing.
#define GR_OWN_KEYED(table, key) c.ownKey(#table, all.table, #key, &db::table::key);
#define GR_OWN_GROUPED(table, key, index) c.ownKey(#table, all.table, #key, &db::table::key);
#define GR_OWN_LIST(table)
    GR_CFG_TABLES(GR_OWN_KEYED, GR_OWN_GROUPED, GR_OWN_LIST)
#undef GR_OWN_KEYED
#undef GR_OWN_GROUPED
#undef GR_OWN_LIST

    for (const auto& [k, row] : all.adv_banner_int_db)
        if (all.adv_db.contains(k))
            report.errors.push_back("adv_banner_int_db[" + k + "]: key also in adv_db");

    // An advertisement id may live in either of the two tables. That is why a key present in both
    // is reported just above: the id alone would not tell which row is meant.
    Keys adv = [&](const std::string& k) {
        return all.adv_db.contains(k) || all.adv_banner_int_db.contains(k);
    };
    // These lists are reached through a static lookup by name and are not among the decoded
    // tables, so keysOf() cannot serve here.
    Keys rixaList = [](const std::string& k) { return db::rixa_db::getIntList(k) != nullptr; };
    Keys sounds = keysOf(all.sound_db), skies = keysOf(all.sky_box_db), guns = keysOf(all.gun_db);
    Keys items = keysOf(all.item_db), names = keysOf(all.end_name_db),
         equips = keysOf(all.challenge_equip_db);
    Keys drops = keysOf(all.challenge_drop_db), hitItems = keysOf(all.challenge_hit_item_db);

// Both macros rely on the locals `c` and `all`. The column is written once and gives both the name
// in the message and the member that is read, so the two cannot drift apart.
#define GR_REF(table, column, target, keys) \
    c.ref(#table, all.table, #column, &db::table::column, target, keys);
#define GR_ASSET(table, column) c.asset(#table, all.table, #column, &db::table::column);
    // Framework, items and advertisements.
    auto advKeys = [&](const char* name, const auto& t) {
        using Row = typename std::decay_t<decltype(t)>::value_type;
        // The two advertisement tables have different row types with the same column names, so the
        // row type is taken from the table passed in.
        c.ref(name, t, "rixaKey", &Row::rixaKey, "rixa_db int lists", rixaList);
        c.ref(name, t, "rixaCdKey", &Row::rixaCdKey, "rixa_db int lists", rixaList);
        c.ref(name, t, "rixaCountKey", &Row::rixaCountKey, "rixa_db int lists", rixaList);
    };
    advKeys("adv_db", all.adv_db);
    advKeys("adv_banner_int_db", all.adv_banner_int_db);
    GR_REF(ad_banner_int_ui_db, bannerEventId, "adv_db", adv)
    GR_REF(ad_banner_int_ui_db, intEventId, "adv_db", adv)
    GR_REF(guide_db, nextId, "guide_db", keysOf(all.guide_db))
    GR_REF(guide_db, soundId, "sound_db", sounds)
    GR_REF(item_db, sellItemId, "item_db", items)
    GR_REF(auto_increase_db, itemId, "item_db", items)
    GR_REF(auto_increase_db, maxCheckItemId, "item_db", items)
    GR_REF(help_npc_db, fullProgressSoundId, "sound_db", sounds)
    GR_REF(stove_item_db, rewardSoundId, "sound_db", sounds)
    c.asset("sound_db", all.sound_db, "fileName", &db::sound_db::fileName, "Assets/Game/sound/");
    GR_ASSET(sky_box_db, matPath)

    // Normal mode.
    auto stageRefs = [&](const char* name, const auto& t) {
        using Row = typename std::decay_t<decltype(t)>::value_type;
        // Both normal stage tables go through these same tests; a column added to one of them
        // alone cannot be named here, as it would not compile for the other.
        c.ref(name, t, "gunDbId", &Row::gunDbId, "gun_db", guns);
        c.ref(name, t, "skyId", &Row::skyId, "sky_box_db", skies);
        c.ref(name, t, "enemyNameId", &Row::enemyNameId, "end_name_db", names);
        c.asset(name, t, "prefab", &Row::prefab);
        c.asset(name, t, "variantPath", &Row::variantPath);
    };
    stageRefs("stage_db", all.stage_db);
    stageRefs("stage_b_db", all.stage_b_db);
    GR_REF(di_fu_stage_db, skyId, "sky_box_db", skies)
    GR_ASSET(di_fu_stage_db, prefab)
    GR_ASSET(bullet_db, prefab)
    GR_ASSET(bullet_db, hitEffPrefab)
    GR_ASSET(follower_db, prefabFollow)
    GR_ASSET(role_level_up_db, prefab)
    GR_ASSET(role_level_up_db, roundEffPrefab)
    GR_ASSET(role_level_up_db, upgradeEffPrefab)
    GR_ASSET(hit_item_db, prefab)
    GR_ASSET(help_npc_db, rolePath)
    GR_ASSET(help_npc_db, successEffectPath)
    GR_ASSET(stove_item_db, tipWordPath)
    GR_ASSET(stove_item_db, tipItemPath)

    // Challenge, arena and bonus stages.
    GR_REF(challenge_stage_db, gunDbId, "gun_db", guns)
    GR_REF(challenge_stage_db, skyId, "sky_box_db", skies)
    GR_REF(challenge_stage_db, normalDropId, "challenge_drop_db", drops)
    GR_REF(challenge_stage_db, smallBossDropId, "challenge_drop_db", drops)
    GR_REF(challenge_stage_db, bossId, "challenge_hit_item_db", hitItems)
    GR_REF(challenge_stage_db, equipRewardArr, "challenge_equip_db", equips)
    GR_ASSET(challenge_stage_db, prefab)
    GR_REF(challenge_stage_b_db, gunDbId, "gun_db", guns)
    GR_REF(challenge_stage_b_db, skyId, "sky_box_db", skies)
    GR_REF(challenge_stage_b_db, normalDropId, "challenge_drop_db", drops)
    GR_REF(challenge_stage_b_db, smallBossDropId, "challenge_drop_db", drops)
    GR_REF(challenge_stage_b_db, bossId, "challenge_hit_item_db", hitItems)
    GR_ASSET(challenge_stage_b_db, prefab)
    GR_REF(challenge_mao_shan_stage_db, gunDbId, "gun_db", guns)
    GR_REF(challenge_mao_shan_stage_db, skyId, "sky_box_db", skies)
    GR_ASSET(challenge_mao_shan_stage_db, prefab)
    Keys bonusStages = [&](const std::string& k) {
        // A bonus stage may point to a row of either table, so a hit in one of them is enough.
        return all.challenge_easter_egg_stage_db.contains(k) || all.challenge_stage_db.contains(k);
    };
    GR_REF(challenge_easter_egg_stage_db, stageId, "the bonus or challenge stages", bonusStages)
    GR_REF(challenge_easter_egg_stage_db, gunDbId, "gun_db", guns)
    GR_REF(challenge_easter_egg_stage_db, skyId, "sky_box_db", skies)
    GR_ASSET(challenge_easter_egg_stage_db, prefab)
    GR_REF(challenge_bullet_level_db, id, "challenge_bullet_db", keysOf(all.challenge_bullet_db))
    GR_ASSET(challenge_bullet_db, prefab)
    GR_ASSET(challenge_bullet_level_db, prefab)
    GR_ASSET(challenge_bullet_level_db, hitEffPrefab)
    GR_ASSET(challenge_role_level_up_db, challengePrefab)
    GR_ASSET(challenge_role_level_up_db, wrongWayPrefab)
    GR_ASSET(challenge_mao_shan_role_level_up_atk_level_db, challengePrefab)
    GR_REF(challenge_easter_egg_role_level_up_db, bulletId, "challenge_easter_egg_bullet_db",
           keysOf(all.challenge_easter_egg_bullet_db))
    GR_ASSET(challenge_easter_egg_role_level_up_db, prefab)
    GR_ASSET(challenge_easter_egg_bullet_db, prefab)
    GR_ASSET(challenge_easter_egg_follower_db, prefabFollow)
    GR_ASSET(challenge_equip_db, itemPrefab)
    GR_REF(challenge_ad_got_equip_config_db, equipIdArr, "challenge_equip_db", equips)
    GR_REF(challenge_drop_db, equipId, "challenge_equip_db", equips)
    GR_REF(challenge_shop_db, dropId, "challenge_shop_drop_db", keysOf(all.challenge_shop_drop_db))
    GR_REF(challenge_shop_drop_db, equipId, "challenge_equip_db", equips)
    GR_REF(challenge_shop_box_db, dropId, "challenge_shop_box_drop_db",
           keysOf(all.challenge_shop_box_drop_db))
    GR_REF(challenge_shop_box_drop_db, equipId, "challenge_equip_db", equips)
    GR_REF(challenge_sign_db, equipRewardArr, "challenge_equip_db", equips)
    GR_REF(challenge_reward_db, bulletId, "challenge_bullet_db", keysOf(all.challenge_bullet_db))
    GR_ASSET(challenge_hit_item_db, prefab)
    GR_ASSET(challenge_mao_shan_boss_db, prefab)
    GR_ASSET(challenge_mao_shan_weapon_db, prefabFollow)
    GR_ASSET(challenge_mao_shan_weapon_db, bulletPrefab)
#undef GR_REF
#undef GR_ASSET
    challengeRules(all, report.errors);
    // The same function can be called on its own to get the refusals as structured data; here they
    // are flattened to text and make the report fail.
    for (const auto& r : unendingRuns(all)) report.errors.push_back(r.text());

    // The stage templates the rows name, where staged: a template without children never starts its
    // run, and a normal stage's without a route would end at once.
    if (assetText) {
        auto templates = [&](const char* table, const auto& rows, bool needsRoute) {
            for (const auto& [k, row] : rows) {
                if (row.prefab.empty()) continue;
                std::optional<std::string> text = assetText(row.prefab);
                // A template that is not staged is no error here. It appears among the missing
                // assets instead, if an asset lookup was given.
                if (!text) continue;
                std::string fault = templateFault(*text, needsRoute);
                // Templates are read anew for each row, so rows that share a faulty prefab each
                // get their own message.
                if (!fault.empty())
                    report.errors.push_back(engine::str(table, "[", k, "].prefab: ", row.prefab, " ", fault));
            }
        };
        // Only the two normal stage tables ask for a route. The four others need just a root with
        // children.
        templates("stage_db", all.stage_db, true);
        templates("stage_b_db", all.stage_b_db, true);
        templates("challenge_stage_db", all.challenge_stage_db, false);
        templates("challenge_stage_b_db", all.challenge_stage_b_db, false);
        templates("challenge_mao_shan_stage_db", all.challenge_mao_shan_stage_db, false);
        templates("challenge_easter_egg_stage_db", all.challenge_easter_egg_stage_db, false);
    }
    return report;
}

CfgCheck::Report CfgCheck::checkFile(const std::string& path, const AssetExists& assetExists,
                                     const AssetText& assetText) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened is told apart from one that does not parse, each giving a
    // report with one error.
    if (!in) {
        Report r;
        r.errors.push_back("cannot read " + path);
        return r;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    ordered_json doc = ordered_json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded()) {
        Report r;
        r.errors.push_back(path + " does not parse as JSON");
        return r;
    }
    return check(doc, assetExists, assetText);
}

// The roots are moved into the returned function, which therefore owns them and may outlive the
// caller's list.
CfgCheck::AssetExists CfgCheck::stagedAssets(std::vector<std::string> roots) {
    return [roots = std::move(roots)](const std::string& key) {
        // A key with ".." anywhere in it counts as not staged, so no parent step is followed. This
        // also turns down a plain name such as "a..b".
        if (key.find("..") != std::string::npos) return false;
        // With an error code the file test reports trouble as false instead of throwing, and the
        // search moves on to the next root.
        std::error_code ec;
        for (const auto& r : roots)
            if (std::filesystem::is_regular_file(std::filesystem::path(r) / key, ec)) return true;
        return false;
    };
}

// Finds files by the same rules as stagedAssets(), so with the same roots both agree on what is
// staged. Change the two together.
CfgCheck::AssetText CfgCheck::stagedText(std::vector<std::string> roots) {
    return [roots = std::move(roots)](const std::string& key) -> std::optional<std::string> {
        if (key.find("..") != std::string::npos) return std::nullopt;
        std::error_code ec;
        // The first root that has the file wins, so the order of the roots decides between copies.
        for (const auto& r : roots) {
            std::filesystem::path p = std::filesystem::path(r) / key;
            if (!std::filesystem::is_regular_file(p, ec)) continue;
            std::ifstream in(p, std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            // An empty file gives an empty text, not nullopt: it counts as staged, and as a
            // template it is then reported as not parsing.
            return ss.str();
        }
        return std::nullopt;
    };
}
