#pragma once
// The levels of one challenge-family run: each weapon's level (capped at its challenge_bullet_db
// maxLevel) and the role level the points reach in the mode's role table. The run managers keep the
// state under the names their heroes and screens read; the rule that turns a row into a role level is
// the mode's (its Policy).
#include <climits>
#include <map>

#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Tools.h"

struct LevelTrack {
    using Levels = std::map<int, int>;

    // One level up to the weapon's maxLevel; the level event goes out unless silent, even at the top.
    static void raise(Levels& levels, int weaponId, bool silent);
    // One level down, floored at 0, with no event.
    static void lower(Levels& levels, int weaponId);
    // 0 for a weapon without a level.
    static int level(const Levels& levels, int weaponId);

    // The row with the highest id whose point is at most points; rows whose id is no number never
    // count. Null when no row is reached.
    template <class Map>
    static const typename Map::value_type* roleRow(const Map* map, int points) {
        if (!map) return nullptr;
        const typename Map::value_type* best = nullptr;
        int bestId = INT_MIN;
        for (const auto& [key, row] : *map) {
            int id = Tools::safeParseInt(row.id, INT_MIN);
            if (id == INT_MIN || row.point > points || (best && id <= bestId)) continue;
            best = &row;
            bestId = id;
        }
        return best;
    }

    // Adds value points (the point event carries value); when the row reached gives another level,
    // sets it and sends the level event. Policy::table() is the role table, Policy::levelOf(id, rows)
    // the level a row gives. Returns whether the level changed.
    template <class Policy>
    static bool addRolePoints(int& roleLevel, int& points, int value) {
        points += value;
        KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_LEVEL_POINT_CHANGE_CHALLENGE, value);
        const auto* map = Policy::table();
        const auto* row = roleRow(map, points);
        if (!row) return false;
        int level = Policy::levelOf(Tools::safeParseInt(row->id, 0), static_cast<int>(map->size()));
        if (level == roleLevel) return false;
        roleLevel = level;
        KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_LEVEL_CHANGED_CHALLENGE);
        return true;
    }
};
