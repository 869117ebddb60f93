#pragma once
// Why an item amount changed; also the row of item_add_sub_statis_db. Negative reasons report no
// statistics.
struct ITEM_CHANGE_REASON {
    static constexpr int SHOP_BUY = 0;
    static constexpr int TRY = 1;
    static constexpr int LEVEL = 2;
    static constexpr int ADV_GET = 3;
    static constexpr int DEBUG = 4;
    static constexpr int AUTO_INCREASE = 5;
    static constexpr int LEVEL_OVER = 6;
    static constexpr int BULLET_POWER_UPGRADE = 7;
    static constexpr int PRIZE = 8;
    // A plain set through mItem::setItem (no statistics).
    static constexpr int SET_ITEM = -2;
};
