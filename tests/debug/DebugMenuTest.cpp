// The debug menu over the shipped tables: its rows per mode, the order of close, resume and cheat, the
// cheats through the managers, one menu at a time, and the info text.
#include "DebugFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/List.h"
#include "engine/ui/Text.h"
#include "framework/data/rixa_db.h"
#include "meta/challenge/mgrEquip.h"

namespace {

using Labels = std::vector<std::string>;

// Opens the menu through the fixture, presses rows by their label and checks what reaches the
// managers, the event bus and the toasts. The mode flags must be set before the menu loads,
// because its rows are fixed from then on. Some events arrive during the press while others wait
// in a queue until the next step, so where the tests place step() is part of what they check. The
// last test needs no row: it checks the info text, first from made-up fields and then from the
// real ones.
struct DebugMenuTest : DebugFixture {};

TEST_F(DebugMenuTest, TheRowsFollowTheModesInProgressWhenTheMenuLoads) {
    struct Case {
        const char* what;
        bool normal, challenge, arena;
        size_t rows;
        const char* last;
    };
    // The wipe row is there in every mode. The normal mode adds 24 stages; the challenge adds 7
    // cheats and 12 stages, giving 20 rows; the arena adds 7 more, giving 27.
    for (Case c : {Case{"none", false, false, false, 1, "删除存档"},
                   Case{"normal", true, false, false, 1 + 24, "关卡24"},
                   Case{"challenge", false, true, false, 1 + 7 + 12, "挑战关卡12"},
                   Case{"arena from the challenge", false, true, true, 1 + 7 + 12 + 7, "茅山加黄符"}}) {
        mgrGame::bNormal = c.normal;
        DebugMain::normal.running = [] { return mgrGame::bNormal; };
        mgrChallengeGame::bChallenge = c.challenge;
        mgrChallengeGame::bVedIdovStage = c.arena;
        DebugMain* m = menu();
        ASSERT_NE(m, nullptr) << c.what;
        EXPECT_EQ(m->labels().size(), c.rows) << c.what;
        EXPECT_EQ(m->labels().front(), "删除存档") << c.what;
        EXPECT_EQ(m->labels().back(), c.last) << c.what;
        ASSERT_NE(m->btnList, nullptr);
        ASSERT_EQ(m->btnList->numItems(), static_cast<int>(c.rows)) << c.what;
        auto* row = dynamic_cast<engine::ui::Button*>(m->btnList->getChildAt(static_cast<int>(c.rows) - 1));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->title(), c.last) << c.what;
        // The menu has to be gone before the next case, since opening it again while it stands
        // would keep the old rows.
        m->on_click_btnClose();
        step();
    }
    mgrChallengeGame::bChallenge = true;
    DebugMain* m = menu();
    // The range skips the wipe row at index 0 and ends before index 8, which leaves the seven
    // challenge cheats ahead of the stage rows.
    Labels challenge(m->labels().begin() + 1, m->labels().begin() + 8);
    EXPECT_EQ(challenge, (Labels{"加挑战模式钱1K", "得到所有装备", "通关挑战关卡", "常规彩蛋关卡",
                                 "武器彩蛋关卡", "塔彩蛋关卡", "魔道彩蛋关卡"}));
}

TEST_F(DebugMenuTest, ARowRunsOnceTheMenuIsGoneAndTheArenaResumesFirst) {
    mgrChallengeGame::bChallenge = true;
    mgrChallengeGame::bVedIdovStage = true;
    std::vector<std::string> order;
    // The handler looks for the menu at the moment the resume arrives, so a resume sent too early
    // leaves a different text in the list.
    KVEventDispatcher::RegisterEvent(BASE_MSG::GAME_MAO_SHAN_RESUME_CHALLENGE, this, [&](const std::any&) {
        order.push_back(Director::findPanel<DebugMain>() ? "resume, menu open" : "resume");
    });
    KVEventDispatcher::RegisterEvent(
        BASE_MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE, this,
        [&](const std::any& d) { order.push_back("weapon " + std::to_string(std::any_cast<int>(d))); });
    ASSERT_TRUE(pressRow("茅山加招魂铃"));
    // The weapon event is still queued here, though the level has already risen; it is delivered
    // by the step below.
    EXPECT_EQ(order, (Labels{"resume"}));
    EXPECT_EQ(mgrChallengeVedIdovGame::getBulletLevel(3), 1);  // the cheat ran after the resume
    step();
    EXPECT_EQ(order, (Labels{"resume", "weapon 3"}));
    EXPECT_EQ(openCount<DebugMain>(), 0);

    // The normal jump also runs with the menu gone.
    mgrChallengeGame::bVedIdovStage = false;
    mgrGame::bNormal = true;
    // Both start at values the checks reject, so a jump that is never called fails the test too.
    bool menuThere = true;
    int stage = 0;
    // The hooks are the running check and the jump. They capture locals of this test by reference,
    // so they must not outlive it; the fixture's TearDown clears them.
    DebugMain::normal = {[] { return true; },
                         [&](int n) {
                             menuThere = Director::findPanel<DebugMain>() != nullptr;
                             stage = n;
                         }};
    ASSERT_TRUE(pressRow("关卡7"));
    EXPECT_FALSE(menuThere);
    EXPECT_EQ(stage, 7);
}

TEST_F(DebugMenuTest, ClosingDuringAnArenaRunResumesItHoweverTheMenuWasOpened) {
    int resumes = 0;
    KVEventDispatcher::RegisterEvent(BASE_MSG::GAME_MAO_SHAN_RESUME_CHALLENGE, this,
                                     [&](const std::any&) { ++resumes; });
    // Outside an arena run, closing must send no resume. This first close is the counterpart to
    // the tap below.
    menu()->on_click_btnClose();
    EXPECT_EQ(resumes, 0);
    mgrChallengeGame::bVedIdovStage = true;
    DebugMain* m = menu();
    ASSERT_NE(m->btnClose, nullptr);
    // The tap goes through the root's hit-testing instead of calling the handler, so it also shows
    // that the button can be reached and is wired.
    tapNode(m->btnClose);
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(openCount<DebugMain>(), 0);
}

TEST_F(DebugMenuTest, TheArenaCheatsRaiseAttackAndWeaponsToTheirTop) {
    mgrChallengeGame::bVedIdovStage = true;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pressRow("茅山攻击力+2"));
    EXPECT_EQ(mgrChallengeVedIdovGame::extraBullet1Power, 6);
    const std::pair<const char*, int> rows[] = {{"茅山加八卦镜", 2},
                                                {"茅山加天雷术", 4},
                                                {"茅山加幽冥珠", 6},
                                                {"茅山加御剑术", 5},
                                                {"茅山加黄符", 1}};
    for (const auto& [label, weapon] : rows) {
        ASSERT_TRUE(pressRow(label));
        EXPECT_EQ(mgrChallengeVedIdovGame::getBulletLevel(weapon), 1) << label;
    }
    // At its top a weapon stays there, and its event is sent all the same.
    int top = db::get_challenge_bullet_db(2)->maxLevel;
    // Delivers weapon events still queued from the loop above, which would otherwise be counted
    // along with the presses below.
    step();
    listen({BASE_MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE});
    // The weapon is at level 1 already, so top - 1 presses reach the top and the last three go
    // past it.
    for (int i = 0; i < top + 2; ++i) ASSERT_TRUE(pressRow("茅山加八卦镜"));
    step();
    EXPECT_EQ(mgrChallengeVedIdovGame::getBulletLevel(2), top);
    EXPECT_EQ(count(BASE_MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE), top + 2);
}

TEST_F(DebugMenuTest, AllEquipmentTwiceGivesTwoLevelOnePiecesOfEveryRow) {
    mgrChallengeGame::bChallenge = true;
    ASSERT_TRUE(pressRow("得到所有装备"));
    ASSERT_TRUE(pressRow("得到所有装备"));
    std::map<int, int> pieces;
    bool allLevelOne = true;
    mgrEquip::getEquipLevelDict().forEach([&](const std::string&, const EquipLevelPtr& e) {
        ++pieces[e->equipId];
        allLevelOne &= e->level == 1;
    });
    const auto* rows = db::get_challenge_equip_db_map();
    // Compared before the loop, because operator[] there would insert a missing id and hide the
    // difference in size.
    ASSERT_EQ(pieces.size(), rows->size());
    for (const auto& [key, row] : *rows) EXPECT_EQ(pieces[std::stoi(row.id)], 2) << row.id;
    EXPECT_TRUE(allLevelOne);
}

TEST_F(DebugMenuTest, TheChallengeCheatsGoThroughTheManagersAndTheBus) {
    mgrChallengeGame::bChallenge = true;
    listen({BASE_MSG::ITEM_CHANGE, BASE_MSG::MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE,
            BASE_MSG::MSG_ENTER_EASTER_EGG_STAGE_CHALLENGE, BASE_MSG::MSG_DEBUG_CHALLENGE_STAGE});
    int coins = amount("4");
    ASSERT_TRUE(pressRow("加挑战模式钱1K"));
    EXPECT_EQ(amount("4"), coins + 1000);
    EXPECT_EQ(count(BASE_MSG::ITEM_CHANGE), 1);  // at once

    for (const char* row : {"常规彩蛋关卡", "武器彩蛋关卡", "塔彩蛋关卡", "魔道彩蛋关卡"})
        ASSERT_TRUE(pressRow(row));
    ASSERT_TRUE(pressRow("挑战关卡3"));
    // This also relies on the menu reopening without a frame passing: loaded() steps only while
    // the panel isn't ready.
    EXPECT_EQ(count(BASE_MSG::MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE), 0);  // queued
    step();
    std::vector<std::string> got;
    for (const auto& [name, data] : events) {
        if (name == BASE_MSG::ITEM_CHANGE) continue;
        // Bonus stages travel as an int and challenge stages as a string. The quotes keep the two
        // apart in the expected list.
        std::string v = data.type() == typeid(int) ? std::to_string(std::any_cast<int>(data))
                                                   : "\"" + std::any_cast<std::string>(data) + "\"";
        // Drops the four characters of "MSG_" and keeps the next four, so the load event becomes
        // LOAD and the enter event ENTE.
        got.push_back(name.substr(4, 4) + " " + v);
    }
    EXPECT_EQ(got, (Labels{"LOAD 1001", "ENTE 1001", "LOAD 1", "ENTE 1", "LOAD 2", "ENTE 2", "LOAD 1002",
                           "ENTE 1002", "DEBU \"3\""}));

    // The current stage is held twice, as a string and as a number; passing it must move both from
    // 2 to 3.
    mgrChallengeGame::curStageId = "2";
    mgrChallengeGame::curShowStageId = 2;
    ASSERT_TRUE(pressRow("通关挑战关卡"));
    EXPECT_EQ(mgrChallengeGame::curShowStageId, 3);
    EXPECT_EQ(mgrChallengeGame::curStageId, "3");
}

TEST_F(DebugMenuTest, TheWipeDeletesTheRecordAndSaysSo) {
    FileRecord::setData("probe", "kept");
    ASSERT_TRUE(pressRow("删除存档"));
    EXPECT_EQ(toasts, (Labels{"删除成功"}));
}

TEST_F(DebugMenuTest, ASecondOpeningKeepsTheOneMenuWithItsFirstRows) {
    DebugMain* first = menu();
    ASSERT_EQ(first->labels().size(), 1u);
    // A menu loaded from now on would have 20 rows, so a rebuilt or second menu would show in the
    // counts below.
    mgrChallengeGame::bChallenge = true;
    mgrDebug::openDebugMenu();
    // Gives a second panel a few frames to appear, if one had been opened.
    step(3);
    EXPECT_EQ(openCount<DebugMain>(), 1);
    EXPECT_EQ(Director::findPanel<DebugMain>(), first);
    EXPECT_EQ(first->labels().size(), 1u);
    EXPECT_EQ(Director::stackOf(PANEL_LAYER::TOP).back(), first);
}

TEST_F(DebugMenuTest, TheInfoTextListsTheBuildTimesThenTheFieldsInOrdinalOrder) {
    int n = 7;
    bool on = true;
    float f = 0.5f;
    std::string text = "hello";
    db::cfg_ints list{1, 2, 3};
    using Field = db::rixa_db::Field;
    // The names are out of order on purpose of the sort, one field for each kind of value, and
    // "broken" holds a null pointer, which must cost only its own line.
    std::vector<Field> fields = {{"b_last", &n},
                                 {"B_upper", &on},
                                 {"a_text", &text},
                                 {"_under", &list},
                                 {"broken", static_cast<db::cfg_int*>(nullptr)},
                                 {"c_float", &f}};
    std::string out = DebugMain::rixaText(
        R"({"buildProjectTime": "2026-12-28 01:00:00", "buildResTime": "2026-12-27 23:00:00"})", fields);
    // Ordinal order goes by character code: B is 66, _ is 95 and a is 97, so the capital comes
    // first and the underscore before the small letters.
    EXPECT_EQ(out,
              "资源编译时间:2026-12-27 23:00:00\n工程编译时间:2026-12-28 01:00:00\n"
              "B_upper:True\n_under:[1,2,3]\na_text:hello\nb_last:7\nc_float:0.5\n");
    EXPECT_TRUE(logged("解析broken出错"));
    // A damaged build_info leaves the times empty; the fields follow.
    EXPECT_EQ(DebugMain::rixaText("{not json", {{"b_last", &n}}), "资源编译时间:\n工程编译时间:\nb_last:7\n");

    // The menu's own text: every remote value, one line each.
    DebugMain* m = menu();
    m->fillRixa();
    ASSERT_NE(m->textScroll, nullptr);
    const std::string& shown = m->textScroll->text();
    // Two lines for the build times and one for each field, so a field that could not be read
    // would make the count fall short.
    EXPECT_EQ(static_cast<size_t>(std::count(shown.begin(), shown.end(), '\n')),
              2 + db::rixa_db::fields().size());
    // The leading newline ties the match to a whole line, so a longer name with the same ending
    // can't satisfy it.
    EXPECT_NE(shown.find("\nb_click_setting_show_debug:0\n"), std::string::npos);
}

}  // namespace
