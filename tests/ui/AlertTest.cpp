#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/PanelFixture.h"
#include "framework/services/SdkStruct.h"
#include "ui/common/PanelAdDialog.h"
#include "ui/common/PanelDialog.h"
#include "ui/common/ViewTipItem.h"
#include "ui/common/mgrAlert.h"

namespace {

struct AlertTest : PanelFixture {
    void SetUp() override {
        PanelFixture::SetUp();
        ViewTipItem::reset();
        ViewTipItem::init();
    }
    void TearDown() override {
        ViewTipItem::reset();
        mgrAlert::reset();
        PanelFixture::TearDown();
    }
    static std::vector<std::pair<std::string, float>> showing() {
        std::vector<std::pair<std::string, float>> out;
        for (auto& r : ViewTipItem::itemList) {
            if (r && !r->isDone()) out.push_back({r->m_text, r->y()});
        }
        return out;
    }
};

TEST_F(AlertTest, ToastsStackToFourAndTheFifthTakesTheOldestLine) {
    for (const char* t : {"a", "b", "c", "d"}) mgrAlert::alertText(t);
    ViewTipItem* oldest = ViewTipItem::itemList.back().get();
    mgrAlert::alertText("e");
    EXPECT_EQ(ViewTipItem::itemList.size(), 4u);
    EXPECT_EQ(ViewTipItem::itemList.front().get(), oldest);
    using P = std::pair<std::string, float>;
    EXPECT_EQ(showing(), (std::vector<P>{{"e", -150}, {"d", -220}, {"c", -290}, {"b", -360}}));
    frames(60 * 2 + 30);  // 2.5 s: all done
    EXPECT_TRUE(showing().empty());
    mgrAlert::alertText("f");  // a finished line takes the newest slot
    EXPECT_EQ(showing(), (std::vector<P>{{"f", -150}}));
}

TEST_F(AlertTest, SameTextWhileShownRestartsItsLine) {
    mgrAlert::alertText("same");
    mgrAlert::alertText("other");
    frames(60 * 2);  // 2 s into the 2.4 s of "same"
    mgrAlert::alertText("same");
    using P = std::pair<std::string, float>;
    EXPECT_EQ(showing(), (std::vector<P>{{"other", -150}, {"same", -220}}));  // no line moved
    ViewTipItem* same = ViewTipItem::itemList[1].get();
    EXPECT_FLOAT_EQ(same->animNode->scaleX(), 0);  // pops in again
    frames(60);
    EXPECT_FALSE(same->isDone());  // "other" has ended, "same" holds on
    EXPECT_TRUE(ViewTipItem::itemList[0]->isDone());
    frames(60 + 30);
    EXPECT_TRUE(same->isDone());
}

TEST_F(AlertTest, DialogButtonsCloseThenRunTheirAction) {
    int yes = 0, no = 0;
    mgrAlert::alertDialog(
        "desc", [&] { ++yes; }, [&] { ++no; }, true);
    PanelDialog* d = Director::findPanel<PanelDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->panelLayer, PANEL_LAYER::UI_TOP);
    EXPECT_EQ(d->text_desc->text(), "desc");
    EXPECT_FALSE(d->button_no->visible());
    frames(30);  // the open animation
    engine::ui::Root::instance().tapNode(d->button_yes);
    EXPECT_EQ(yes, 1);
    frames(20);
    EXPECT_EQ(Director::findPanel<PanelDialog>(), nullptr);
    EXPECT_EQ(no, 0);
}

TEST_F(AlertTest, DialogWithoutContextClosesWithoutCallbacks) {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    Director::openPanel<PanelDialog>();
    EXPECT_EQ(Director::findPanel<PanelDialog>(), nullptr);
}

TEST_F(AlertTest, AdDialogClosesOnItsOwnAdvertisementOnly) {
    int asked = 0;
    mgrAlert::alertAdDialog("watch?", "free_energy", [&] { ++asked; });
    PanelAdDialog* d = Director::findPanel<PanelAdDialog>();
    ASSERT_NE(d, nullptr);
    frames(30);
    engine::ui::Root::instance().tapNode(d->button_yes);
    EXPECT_EQ(asked, 1);
    EXPECT_NE(Director::findPanel<PanelAdDialog>(), nullptr);  // yes leaves it open
    KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, AdvUserData{"super_gun", "", false});
    frames(20);
    EXPECT_NE(Director::findPanel<PanelAdDialog>(), nullptr);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, AdvUserData{"free_energy", "", false});
    frames(20);
    EXPECT_EQ(Director::findPanel<PanelAdDialog>(), nullptr);
}

}  // namespace
