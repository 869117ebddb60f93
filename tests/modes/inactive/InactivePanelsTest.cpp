/*
 * Opens normal-mode panels directly through Director and checks their bound children and what
 * their buttons do. A test gets a loaded panel from open(), taps its fields, and then asks
 * isOpen() whether Director still has it. The panel pointer belongs to that one opening, so after
 * a close the tests go back to Director instead of reading the old pointer.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Loader.h"
#include "modes/normal/CustomJiNengItem.h"
#include "modes/normal/PanelNoGold.h"
#include "modes/normal/PanelSign.h"
#include "modes/normal/PanelStartReward.h"
#include "modes/normal/PanelTurntable.h"
#include "modes/normal/Panel_JiNengXuanZhe.h"
#include "modes/normal/Panel_shop.h"
#include "modes/screens/ScreensFixture.h"

namespace {

class InactivePanels : public ScreensFixture {
  protected:
    // The context travels as a std::any, which keeps its exact type: the skill panel is given a
    // std::vector<std::string>. Loading takes frames, so up to 60 are stepped; a timeout fails the
    // EXPECT but still returns the panel.
    template <class T>
    T* open(std::any context = {}) {
        T* p = Director::openPanel<T>(std::move(context));
        for (int i = 0; i < 60 && !p->isLoaded(); ++i) step();
        EXPECT_TRUE(p->isLoaded());
        step(2);
        return p;
    }
    // Steps 30 frames before looking, so that a close set off by a tap has time to finish.
    template <class T>
    bool isOpen() {
        step(30);
        return Director::findPanel<T>() != nullptr;
    }
};

TEST_F(InactivePanels, EveryPanelOpensWithItsBoundChildren) {
    auto* noGold = open<PanelNoGold>();
    EXPECT_NE(noGold->btn_receive, nullptr);
    EXPECT_NE(noGold->button_close, nullptr);
    EXPECT_EQ(noGold->panelLayer, PANEL_LAYER::UI_TOP);
    auto* wheel = open<PanelTurntable>();
    EXPECT_NE(wheel->table, nullptr);
    EXPECT_NE(wheel->btn_draw, nullptr);
    EXPECT_NE(wheel->button_close, nullptr);
    EXPECT_TRUE(open<PanelSign>()->isLoaded());
    EXPECT_TRUE(open<Panel_shop>()->isLoaded());
    EXPECT_TRUE(open<PanelStartReward>()->isLoaded());
    // A list shorter than three fills what it has.
    auto* skills = open<Panel_JiNengXuanZhe>(std::vector<std::string>{"7"});
    for (CustomJiNengItem* item : {skills->skill1, skills->skill2, skills->skill3}) {
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item->spriteSkillIcon, nullptr);
        EXPECT_NE(item->textSkillName, nullptr);
        EXPECT_NE(item->textSkillDesc, nullptr);
    }
    EXPECT_NE(skills->selectCtrl, nullptr);
}

TEST_F(InactivePanels, SkillChoiceNeedsAChosenEntryBeforeOk) {
    auto* p = open<Panel_JiNengXuanZhe>(std::vector<std::string>{"1", "2", "3"});
    ASSERT_NE(p->selectCtrl, nullptr);
    // 0 means no choice yet. Entries count from 1, so tapping skill2 below gives 2.
    EXPECT_EQ(p->selectCtrl->selectedIndex(), 0);
    tap(p->buttonOk);
    EXPECT_EQ(toasts, std::vector<std::string>{"请选择一个技能"});
    EXPECT_TRUE(isOpen<Panel_JiNengXuanZhe>());

    tap(p->skill2);
    EXPECT_EQ(p->selectCtrl->selectedIndex(), 2);
    tap(p->buttonOk);
    // Still the one toast from the first OK, so this second OK was accepted.
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_FALSE(isOpen<Panel_JiNengXuanZhe>());
}

TEST_F(InactivePanels, NoGoldReceiveDoesNothingAndCloseCloses) {
    auto* p = open<PanelNoGold>();
    tap(p->btn_receive);
    EXPECT_TRUE(isOpen<PanelNoGold>());
    tap(p->button_close);
    EXPECT_FALSE(isOpen<PanelNoGold>());
}

TEST_F(InactivePanels, TurntableButtonsLogAndCloseCloses) {
    std::vector<std::string> logs;
    // The sink writes into the local vector by reference, so it must come off before logs goes out
    // of scope. The open state is therefore read into a bool first and checked after the sink is
    // gone.
    engine::Log::setSink([&](engine::LogLevel, const std::string& m) { logs.push_back(m); });
    auto* p = open<PanelTurntable>();
    tap(p->btn_draw);
    EXPECT_TRUE(isOpen<PanelTurntable>());
    tap(p->button_close);
    bool open = isOpen<PanelTurntable>();
    engine::Log::setSink(nullptr);
    EXPECT_FALSE(open);
    for (const char* line : {"---> on_click_btn_draw", "---> on_click_button_close"})
        EXPECT_NE(std::find(logs.begin(), logs.end(), line), logs.end()) << line;
}

}  // namespace
