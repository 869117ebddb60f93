#pragma once
// The table row nearest to an id a save names when the tables no longer hold it (a content update
// removed the row, or the save was damaged): the nearest numeric id, the lower on a tie.
#include <cstdlib>
#include <string>

namespace NearestRow {

// keep(row) limits the rows taken; "" when it keeps none. A row that exists and is kept is itself.
template <class Map, class Keep>
std::string find(const Map& map, const std::string& id, Keep keep) {
    char* end = nullptr;
    long want = std::strtol(id.c_str(), &end, 10);
    bool numeric = !id.empty() && end && *end == '\0';
    std::string best, first;
    unsigned long bestGap = 0;
    long bestId = 0;
    for (const auto& [key, row] : map) {
        if (!keep(row)) continue;
        if (key == id) return key;
        if (first.empty()) first = key;
        long n = std::strtol(key.c_str(), &end, 10);
        if (key.empty() || *end != '\0') continue;
        // Unsigned, so far-apart ids (a saved "-99999999999") cannot overflow.
        unsigned long gap = n > want ? static_cast<unsigned long>(n) - static_cast<unsigned long>(want)
                                     : static_cast<unsigned long>(want) - static_cast<unsigned long>(n);
        if (!numeric) gap = 0;  // no number to be near: the first numeric row in table order
        if (best.empty() || gap < bestGap || (gap == bestGap && numeric && n < bestId)) {
            best = key;
            bestGap = gap;
            bestId = n;
        }
    }
    return best.empty() ? first : best;
}

template <class Map>
std::string find(const Map& map, const std::string& id) {
    return find(map, id, [](const auto&) { return true; });
}

}  // namespace NearestRow
