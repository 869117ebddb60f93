#pragma once
// The normal-mode screens over a real scene: the UI root and director, the packed content served with
// only the start-up packages loaded (a screen loads its own; a test needing more names it with
// support::addShipped), the item store on a fresh record, the real tables and the committed stage templates.

#include "engine/ui/ObjectFactory.h"
#include "engine/ui/Package.h"
#include "engine/ui/Root.h"
#include "framework/core/Director.h"
#include "framework/data/FileRecord.h"
#include "framework/data/mItem.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/ServiceHooks.h"
#include "framework/services/mgrAdv.h"
#include "modes/NormalFixture.h"
#include "modes/normal/PanelGame.h"
#include "modes/normal/NormalMode.h"
#include "support/ShippedUi.h"
#include "ui/base/RegisterFui.h"
#include "ui/common/CommonWidgets.h"

class ScreensFixture : public NormalFixture {
  protected:
    std::unique_ptr<mItem> items;
    std::vector<std::string> toasts;

    void SetUp() override {
        NormalFixture::SetUp();  // resetWorld: record, ads, statistics, hooks, remote values
        FileRecord::init(nullptr);
        FileRecord::deletAllData(true);
        engine::ui::Root::reset();
        engine::ui::Root::install();
        engine::ui::ObjectFactory::clearExtensions();
        Director::reset();
        support::startAsShipped();  // the screens load their own packages
        if (HasFatalFailure()) return;
        registerCommonWidgets();
        registerNormalWidgets();
        registerNormalMode();
        RegisterFui::registerClass();
        Director::init();
        items = std::make_unique<mItem>();
        items->start();
        KVEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, &toastLog, [this](const std::any& d) {
            if (auto* s = std::any_cast<std::string>(&d)) toasts.push_back(*s);
        });
        serveCommittedTemplates();
    }
    void TearDown() override {
        Director::reset();
        engine::ui::Root::reset();
        engine::ui::Package::removeAllPackages();
        engine::ui::ObjectFactory::clearExtensions();
        items.reset();
        mItem::Inst = nullptr;
        NormalFixture::TearDown();
    }

    // No offer (super gun, free coins, egg) before a run starts.
    static void noStartOffers() {
        db::rixa_db::super_gun_dialog = {0, 0, 0};
        db::rixa_db::free_ad_coin_dialog = {0, 0, 0};
        db::rixa_db::egg_dialog = {0, 0, 0, 0, 0};
    }
    int amount(const char* id) { return items->getItemAmount(id); }
    void setAmount(const char* id, int n) { items->setItem(id, n); }

    // Opens the game screen and waits until its first stage is in the scene and the start area is live.
    PanelGame* openGame() {
        PanelGame* p = Director::openPanel<PanelGame>();
        for (int i = 0; i < 200 && !(p->isLoaded() && p->bPrefabLoaded && p->bShowBegin); ++i) step();
        EXPECT_TRUE(p->bPrefabLoaded);
        return p;
    }
    void tap(engine::ui::Node* n) { engine::ui::Root::instance().tapNode(n); }
    // Waits until a panel of T is open and loaded, then lets its open animation play.
    template <class T>
    T* waitPanel() {
        T* p = nullptr;
        for (int i = 0; i < 120 && !(p && p->isLoaded()); ++i) {
            p = Director::findPanel<T>();
            step();
        }
        step(30);
        return p;
    }

    struct ToastLog : IEventListener {
        bool isListenerValid() override { return true; }
    } toastLog;
};
