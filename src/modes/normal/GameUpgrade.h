#pragma once
// The two paid upgrades of the game and lose screens: bullet power (item "10", bullet_power_db) and
// fire rate (item "11", bullet_rate_base_db). Both stop at the end of their tables.
#include <string>

class GameUpgrade {
  public:
    struct Offer {
        bool available = false;  // a next row exists
        int cost = 0;
        int cur = 0;   // shown value
        int gain = 0;  // shown "(+{0})"
    };
    static Offer powerOffer();
    static Offer rateOffer();
    // Adds a level; the paid form takes the cost first and answers false (toast "灵魄不足") when short.
    // Nothing happens at the top of the table.
    static bool upgradePower(bool free);
    static bool upgradeRate(bool free);
    static int coins();
};
