#pragma once
// Local calendar days of the game's clock (local seconds since 0001-01-01, `Tools::nowSecond`).
#include <cstdint>

namespace CalendarDay {

// Day 0 starts at 0001-01-01 00:00 local, so whole days divide evenly.
// Rounded down for times before day 0, without negating (the record may hold any 64-bit time).
inline int64_t of(int64_t seconds) { return seconds >= 0 ? seconds / 86400 : (seconds + 1) / 86400 - 1; }

// now falls on a later local calendar day than last. The device clock is the player's to set: a day
// earlier than the last one seen is never a new day.
inline bool isLater(int64_t last, int64_t now) { return of(now) > of(last); }

}  // namespace CalendarDay
