#include "PanelFixture.h"
#include "ui/common/PanelWait.h"

namespace {

using Full = TestPanel<PANEL_STYLE::FULL>;
using Dialog = TestPanel<PANEL_STYLE::DIALOG>;
using Special = TestPanel<PANEL_STYLE::SPECIAL>;
using Top = TestPanel<PANEL_STYLE::DIALOG, PANEL_LAYER::TOP>;

using DirectorTest = PanelFixture;

TEST_F(DirectorTest, OpenReturnsThePanelLoadedWithinTheCallWhenItsPackageIsLoaded) {
    bool cb = false;
    Dialog* d = Director::openPanel<Dialog>([&](bool ok) {
        cb = ok;
        // The opener's callback runs after the layout exists, before onLoaded.
        EXPECT_TRUE(Director::findPanel<Dialog>()->log.back() == "focus");
    });
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(cb);
    EXPECT_TRUE(d->isLoaded());
    EXPECT_EQ(d->log, (std::vector<std::string>{"focus", "onWeight", "onLoaded", "onOpenComplete"}));
    EXPECT_EQ(d->name(), "ui://ptest/Panel");
    EXPECT_EQ(d->parent(), Director::getLayer(PANEL_LAYER::UI));
}

TEST_F(DirectorTest, VisibilityAndFocusPerLayer) {
    Dialog* dialog = Director::openPanel<Dialog>();
    Full* full = Director::openPanel<Full>();  // hides the dialog
    EXPECT_FALSE(dialog->visible());
    EXPECT_TRUE(full->visible());
    EXPECT_FALSE(dialog->isFocus);
    EXPECT_TRUE(full->isFocus);
    // Another layer keeps its own focus.
    Top* top = Director::openPanel<Top>();
    EXPECT_TRUE(top->isFocus);
    EXPECT_TRUE(full->isFocus);
    full->close(true);
    EXPECT_TRUE(dialog->visible());
    EXPECT_TRUE(dialog->isFocus);

    // A DIALOG over a FULL one: both shown. A SPECIAL under a FULL one stays shown.
    Special* special = Director::openPanel<Special>();
    Full* full2 = Director::openPanel<Full>();
    Dialog* dialog2 = Director::openPanel<Dialog>();
    EXPECT_TRUE(dialog2->visible());
    EXPECT_TRUE(full2->visible());
    EXPECT_TRUE(special->visible());
    EXPECT_FALSE(dialog->visible());
    // Closing the bottom one changes nothing for the others.
    dialog->close(true);
    EXPECT_TRUE(dialog2->isFocus);
    EXPECT_TRUE(full2->visible());
    EXPECT_EQ(Director::stackOf(PANEL_LAYER::UI).size(), 3u);
}

TEST_F(DirectorTest, RegistryHoldsTheFirstOfATypeAndSingletonReopens) {
    Dialog* first = Director::openPanel<Dialog>();
    Dialog* second = Director::openPanel<Dialog>();
    // Closing the unregistered one keeps the registration of the first.
    second->close(true);
    bool cb = false;
    EXPECT_EQ(Director::openPanelWithSingleton<Dialog>(std::any(7), [&](bool ok) { cb = ok; }), first);
    EXPECT_TRUE(cb);
    EXPECT_EQ(eventValue<int>(first->context), 7);
    first->close(true);
    Dialog* third = Director::openPanelWithSingleton<Dialog>();
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(Director::stackOf(PANEL_LAYER::UI).size(), 1u);
}

TEST_F(DirectorTest, SetTopOnTheTopPanelRefocusesIt) {
    Dialog* a = Director::openPanel<Dialog>();
    a->log.clear();
    a->setTop();
    EXPECT_EQ(a->log, (std::vector<std::string>{"blur", "focus"}));
}

TEST_F(DirectorTest, PanelWhoseLayoutFailsClosesAndHandsFocusBack) {
    std::vector<std::string> warnings;
    engine::Log::setSink([&](engine::LogLevel l, const std::string& m) {
        if (l == engine::LogLevel::Warn) warnings.push_back(m);
    });
    Dialog* below = Director::openPanel<Dialog>();
    struct Unloaded : Full {
        std::string getSourceName() override { return "ui://nopackage/Panel"; }
    };
    std::optional<bool> result;
    bool belowHiddenMeanwhile = false;
    Unloaded* u = Director::openPanel<Unloaded>([&](bool ok) {
        result = ok;
        belowHiddenMeanwhile = !below->visible();
    });
    (void)u;
    for (int i = 0; i < 60 && !result; ++i) frames(1);  // the loader answers that no such package ships
    EXPECT_EQ(result, std::optional<bool>(false));
    EXPECT_TRUE(belowHiddenMeanwhile);  // it was stacked (and focused) before its layout failed
    EXPECT_TRUE(below->visible());
    EXPECT_TRUE(below->isFocus);
    EXPECT_EQ(Director::findPanel<Unloaded>(), nullptr);
    EXPECT_NE(Director::openPanelWithSingleton<Unloaded>(), nullptr);  // the registration went with it
    bool logged = false;
    for (auto& w : warnings) logged |= w.find("did not load") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(DirectorTest, WaitOverlayFollowsItsReasons) {
    Director::showWait("a");
    Director::showWait("b");
    ASSERT_NE(Director::findPanel<PanelWait>(), nullptr);
    Director::hideWait("a");
    EXPECT_NE(Director::findPanel<PanelWait>(), nullptr);
    Director::hideWait("never");
    Director::hideWait("b");
    EXPECT_EQ(Director::findPanel<PanelWait>(), nullptr);
}

TEST_F(DirectorTest, OpenByWaitHoldsTheOverlayUntilOpened) {
    // The panel gets focus before its layout exists: the overlay is up then.
    struct Watching : Dialog {
        void onFocus(bool f) override {
            Dialog::onFocus(f);
            if (f) overlayAtFocus = Director::isWaiting() && Director::findPanel<PanelWait>() != nullptr;
        }
        bool overlayAtFocus = false;
    };
    bool waitingInCallback = true;
    Watching* w =
        Director::openPanelByWait<Watching>({}, [&](bool) { waitingInCallback = Director::isWaiting(); });
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->overlayAtFocus);
    EXPECT_FALSE(waitingInCallback);  // hidden before the caller's callback runs
    EXPECT_FALSE(Director::isWaiting());
}

}  // namespace
