// The level track both run managers keep: weapon levels up to their maxLevel (the event even at the
// top, none when lowered), the role level each mode draws from the row its points reach, and the
// clamped row lookup every level table goes through.
#include <functional>

#include "challenge/ChallengeFixture.h"
#include "modes/shared/RunTables.h"

namespace {

using A = mgrChallengeVedIdovGame;
using C = mgrChallengeGame;

struct LevelTrackTest : ChallengeFixture {};

struct Mode {
    const char* name;
    const char* table;
    std::function<void(int)> addPoints;
    std::function<int()> roleLevel;
    std::function<void(int)> raise;
    std::function<void(int)> lower;
    std::function<int(int)> level;
    std::vector<int> levels;  // the role level after each point gain below
};

TEST_F(LevelTrackTest, EachModeTakesItsRoleLevelFromTheRowReachedAndSendsOneChangePerLevel) {
    // Rows 1, 2 and 7 (a gap a content update left), and a row whose id is no number: never the row reached
    // (the arena counts it among the rows).
    const Mode modes[] = {
        {"challenge",
         "challenge_role_level_up_db",
         [](int v) { C::addRoleLevelPoint(v, nullptr, true); },
         [] { return C::roleLevel; },
         [](int w) { C::addBulletLevel(w); },
         [](int w) { C::reduceBulletLevel(w); },
         [](int w) { return C::getBulletLevel(w); },
         {1, 2, 7, 7}},
        // The arena keeps min(row id, rows): row 7 of four rows is level 4.
        {"arena",
         "challenge_mao_shan_role_level_up_atk_level_db",
         [](int v) { A::addRoleLevelPoint(v); },
         [] { return A::roleLevel; },
         [](int w) { A::addBulletLevel(w); },
         [](int w) { A::reduceBulletLevel(w); },
         [](int w) { return A::getBulletLevel(w); },
         {1, 2, 4, 4}},
    };
    listen({MSG::MSG_ROLE_LEVEL_CHANGED_CHALLENGE, MSG::MSG_ROLE_LEVEL_POINT_CHANGE_CHALLENGE,
            MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE});
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        Json t = challenge_fixture::tables();
        Json rows = Json::object();
        int points[] = {1, 3, 6};
        const char* ids[] = {"1", "2", "7"};
        rows["x"] = {{"id", "x"}, {"point", 0}, {"baseAtkRatio", 1}};
        for (int i = 0; i < 3; ++i)
            rows[ids[i]] = {{"id", ids[i]}, {"point", points[i]}, {"baseAtkRatio", 1}};
        t[m.table] = rows;
        t["challenge_bullet_db"] = {{"2", {{"id", "2"}, {"maxLevel", 2}}}};
        loadTables(t);
        C::resetRoleLevel();
        A::resetRoleLevel();
        C::clearBulletLevel();
        A::clearBulletLevel();
        events.clear();

        const int gains[] = {1, 3, 3, 1};
        for (size_t i = 0; i < 4; ++i) {
            m.addPoints(gains[i]);
            step();
            EXPECT_EQ(m.roleLevel(), m.levels[i]) << "after gain " << i;
        }
        EXPECT_EQ(count(MSG::MSG_ROLE_LEVEL_POINT_CHANGE_CHALLENGE), 4);
        EXPECT_EQ(count(MSG::MSG_ROLE_LEVEL_CHANGED_CHALLENGE), 3);

        // Weapon 2 up to its maxLevel 2: three raises, three events, level 2; lowered to 0, no event.
        for (int i = 0; i < 3; ++i) m.raise(2);
        step();
        EXPECT_EQ(m.level(2), 2);
        EXPECT_EQ(count(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE), 3);
        for (int i = 0; i < 3; ++i) m.lower(2);
        step();
        EXPECT_EQ(m.level(2), 0);
        EXPECT_EQ(m.level(9), 0);
        EXPECT_EQ(count(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE), 3);
    }
}

struct Rate {
    std::string id;
    float rate;
};

TEST(ClampedRow, TakesTheKeyAtTheClampedLevelOrThePlaceWhereTheKeyIsMissing) {
    db::MapBase<Rate> plain, gap, empty;
    for (int k = 1; k <= 3; ++k)
        plain.add(std::to_string(k), {std::to_string(k), 0.1f * static_cast<float>(k)});
    // Keys 1, 2, 4: level 3 has no key and takes the third row.
    for (int k : {1, 2, 4}) gap.add(std::to_string(k), {std::to_string(k), 0.1f * static_cast<float>(k)});
    struct Case {
        const db::MapBase<Rate>* map;
        int level;
        const char* want;  // null: no row
    } cases[] = {
        {&plain, 1, "1"},  {&plain, 2, "2"},  {&plain, 3, "3"},     {&plain, 0, "1"},
        {&plain, -5, "1"}, {&plain, 99, "3"}, {&gap, 2, "2"},       {&gap, 3, "4"},
        {&gap, 4, "4"},    {&gap, 0, "1"},    {&empty, 1, nullptr}, {nullptr, 1, nullptr},
    };
    for (const Case& c : cases) {
        const Rate* row = RunTables::clampedRow(c.map, c.level);
        if (!c.want) {
            EXPECT_EQ(row, nullptr) << c.level;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.level;
        EXPECT_EQ(row->id, c.want) << "level " << c.level;
    }
}

}  // namespace
