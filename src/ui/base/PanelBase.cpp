/*
 * Takes a panel from opening to closing. create adds the mask, registers the panel with the
 * Director and starts the layout load; onCreate centres the content, runs the per-screen hooks,
 * then the subclass hooks, then the open animation. Focus changes drive the banner and the
 * duration statistics. The id and start time of the current banner are static, so a panel gaining
 * focus can keep, replace or close a banner that another panel opened. close ends in _close, which
 * does its work once. The load and animation callbacks hold weak references, since the panel may
 * be gone when they fire.
 */
#include "ui/base/PanelBase.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Root.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/ObjExtentions.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/ServiceHooks.h"
#include "framework/services/mgrAdv.h"
#include "ui/base/ExportViewTool.h"
#include "ui/base/UiTween.h"

namespace {

using engine::Tweens;
using engine::ui::Node;

}  // namespace

PanelBase::PanelBase() = default;
PanelBase::~PanelBase() = default;

void PanelBase::create(SuccessCallback callback) {
    auto& root = engine::ui::Root::instance();
    setSize(root.width(), root.height());
    if (bShowMask && !panelMask) {
        auto mask = std::make_unique<engine::ui::Graph>();
        mask->setName("panelMask");
        mask->setSize(width(), height());
        mask->setPivot(0.5f, 0.5f);
        mask->drawRect(0, engine::ui::Color{0, 0, 0, 0}, engine::ui::Color{0, 0, 0, 1});
        mask->setAlpha(0);
        // Scaled about its centre, the mask reaches 10% past each edge: at a width of 1000 it
        // overhangs by 100 on both sides.
        mask->setScale(1.2f, 1.2f);
        // The panel owns the mask from here on and panelMask is a plain pointer to it. Index 0
        // puts it beneath the other children.
        panelMask = static_cast<engine::ui::Graph*>(addChildAt(std::move(mask), 0));
        UiTween::alphaTo(panelMask, panelMaskAlpha, 0.3f);
    }
    Director::addPanel(this);
    engine::WeakRef<PanelBase> self(this);
    std::string url = getSourceName();
    ViewBase::create([self, callback, url](bool suc) {
        auto done = [callback, suc] {
            if (callback) callback(suc);
        };
        PanelBase* p = self.get();
        // The opener still gets its answer when the panel was destroyed during the load.
        if (!p) return done();
        if (!suc && !p->isDisposed()) {
            // An empty panel would stay up for good: tell the opener, then close it.
            engine::Log::warn("PanelBase: the layout of " + url + " did not load; closing the panel");
            done();
            // The weak reference is read again because the opener's callback may have destroyed
            // the panel.
            if (PanelBase* q = self.get()) q->close(true);
            return;
        }
        // A subclass can hold back the opener's callback by overriding CustomDely.
        p->CustomDely(done);
    });
}

void PanelBase::onCreate() {
    if (bResetRootNode) {
        // The panel, its content and its mask are placed by their centres, so the open and close
        // animations scale about the middle. A parent of 1000 by 600 puts the panel at 500, 300.
        setPivot(0.5f, 0.5f, true);
        if (auto* p = parent()) setXY(p->width() / 2, p->height() / 2);
        for (Node* n : {static_cast<Node*>(resNode), static_cast<Node*>(panelMask)}) {
            if (!n) continue;
            n->setPivot(0.5f, 0.5f, true);
            n->setXY(width() / 2, height() / 2);
        }
    }
    adaptJumpOtherGame();
    adaptInsertAdv();
    if (resNode) resNode->setBatching(true);
    engine::WeakRef<PanelBase> self(this);
    onWeight();
    // onWeight and onLoaded are overridable and may close or destroy the panel. The weak reference
    // must be tested first, as isDisposed() may not be called on a destroyed object.
    if (!self || isDisposed()) return;
    onLoaded();
    if (!self || isDisposed()) return;
    if (bOpenAndCloseAnim) {
        onPanelOpenAnim([self] {
            if (PanelBase* p = self.get()) p->onOpenComplete();
        });
    } else {
        onOpenComplete();
    }
}

void PanelBase::onPanelOpenAnim(EmptyCallback onComplete) {
    if (resNode) {
        resNode->setScale(0, 0);
        resNode->setAlpha(0);
        UiTween::scaleTo(resNode, {1, 1}, 0.4f)->setDelay(0.05f).setEase(engine::Ease::OutBack);
        UiTween::alphaTo(resNode, 1, 0.35f)->setDelay(0.05f);
    }
    // The slowest tween ends at 0.05 + 0.4 = 0.45 s, just before this call at 0.46 s. The call is
    // made without a resNode too, so onComplete does not depend on the layout.
    Timer::callLater(kOpenAnimTime, std::move(onComplete), this);
}

void PanelBase::onPanelCloseAnim(EmptyCallback onComplete) {
    if (resNode) {
        UiTween::scaleTo(resNode, {0, 0}, kCloseAnimTime);
        UiTween::alphaTo(resNode, 0, kCloseAnimTime);
    }
    Timer::callLater(kCloseAnimTime, std::move(onComplete), this);
}

namespace {

bool tablesLoaded() { return db::_allDbs != nullptr; }

// A hook that is not installed does not block: without isAllGuideFinished the guide counts as
// finished, and without isGuiding as not running.
bool guideAllowsAds() {
    bool finished = !ServiceHooks::isAllGuideFinished || ServiceHooks::isAllGuideFinished();
    bool guiding = ServiceHooks::isGuiding && ServiceHooks::isGuiding();
    return finished && !guiding;
}

bool advCheckActive(const std::string& advName, bool checkGuide) {
    return mgrAdv::checkActive(advName, checkGuide);
}
bool advDispatch(const std::string& advName, const std::string& param, bool ignoreCheck, bool showLoading) {
    return mgrAdv::dispatchAdv(advName, param, ignoreCheck, showLoading);
}
void advClose(const std::string& advName) { mgrAdv::closeAdv(advName); }

// Returns the position of the first match, or -1. Callers use it both as a membership test and as
// an index into a parallel list.
int indexOf(const std::vector<int32_t>& list, int value) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == value) return static_cast<int>(i);
    }
    return -1;
}

double gameNow() { return engine::Engine::instance().clock().time(); }

}  // namespace

void PanelBase::adaptStatisDuration() {
    if (!tablesLoaded()) return;
    viewName = viewNameOf(getSourceName());
    const db::ui_statis_duration_db* row = db::get_ui_statis_duration_db(viewName);
    if (!row) return;
    std::string stage = std::to_string(row->index);
    // The table row's index, as text, names the stage. Gaining focus starts it and losing focus
    // ends it, so a view without a row reports nothing.
    if (isFocus) {
        GameStatistics::statisOnStageStart(stage, "0");
    } else {
        GameStatistics::statisOnStageEnd(stage, "0", "0");
    }
}

void PanelBase::adaptInsertAdv() {
    if (!tablesLoaded()) return;
    const db::ad_banner_int_ui_db* row = db::get_ad_banner_int_ui_db(viewName);
    if (!row) return;
    // A non-zero b_inst_in_guide skips the guide test; otherwise the guide must be finished and
    // not running.
    if (db::rixa_db::b_inst_in_guide != 0 || guideAllowsAds()) advDispatch(row->intEventId, "", false, false);
}

void PanelBase::adaptJumpOtherGame() {
    if (!tablesLoaded() || !resNode) return;
    const db::jump_point_event_db* row = db::get_jump_point_event_db(viewName);
    if (!row || !guideAllowsAds()) return;
    int pos = indexOf(db::rixa_db::jump_single_switchs, row->index);
    engine::ui::Node* holder = nullptr;
    for (auto& c : resNode->children()) {
        // Takes the first direct child whose name contains the marker; deeper nodes are not
        // searched.
        if (c->name().find("comJumpSingle") != std::string::npos) {
            holder = c.get();
            break;
        }
    }
    if (!holder) return;
    // Placement comes before the switch test, so a holder with this prefix is aligned even when
    // its jump entry is off.
    if (holder->name().rfind("CC_LLT", 0) == 0) ObjExtentions::WidgetLeftTop(holder);
    auto* box = dynamic_cast<engine::ui::Component*>(holder);
    if (pos == -1 || !box) return;
    if (ServiceHooks::addJumpView) ServiceHooks::addJumpView(box);
}

void PanelBase::adaptBannerAdv() {
    if (!tablesLoaded()) return;
    viewName = viewNameOf(getSourceName());
    NATIVE_BANNER_REFRESH_INTERVALE = static_cast<float>(db::rixa_db::ad_banner_refresh_cd);
    // Started ahead of the focus and layer tests below, so the go button is checked again on
    // losing focus as well.
    startBannerGoWatcher();
    const db::ad_banner_int_ui_db* row = db::get_ad_banner_int_ui_db(viewName);
    // A panel that lost focus, sits on another layer or has no row leaves the shared banner as it
    // is.
    if (!isFocus || (panelLayer != PANEL_LAYER::UI && panelLayer != PANEL_LAYER::UI_TOP) || !row) return;
    bool active = (db::rixa_db::b_banner_in_guide != 0 || guideAllowsAds()) &&
                  advCheckActive(row->bannerEventId, false);
    if (active && viewName != "PanelGame") {
        if (!showingBannerAdvId.empty()) {
            // With an interval of 10 and a banner shown at 100, focus at 105 keeps it, while focus
            // at 110 closes it and asks for a new one.
            if (gameNow() - lastShowingNativeBannerTime < NATIVE_BANNER_REFRESH_INTERVALE) return;
            advClose(showingBannerAdvId);
            showingBannerAdvId.clear();
        }
        // The check is skipped here because advCheckActive has just passed. The id is stored on
        // success alone, so after a failure the next focus change tries again without waiting for
        // the interval.
        if (advDispatch(row->bannerEventId, "", true, false)) {
            showingBannerAdvId = row->bannerEventId;
            lastShowingNativeBannerTime = static_cast<float>(gameNow());
        }
    } else if (!showingBannerAdvId.empty()) {
        advClose(showingBannerAdvId);
        showingBannerAdvId.clear();
    }
}

void PanelBase::startBannerGoWatcher() {
    // One watcher per screen, restarted on every focus change: a slot switched on since is picked up,
    // and the button keeps one click handler.
    if (bannerWatcher_) {
        bannerWatcher_->stop();
        bannerWatcher_->start();
    } else {
        bannerWatcher_ = Timer::callLoopFrame([this] { watchBannerGo(); }, this);
    }
}

void PanelBase::watchBannerGo() {
    // Returns without stopping the watcher, so it keeps trying until the layout is there.
    if (!isLoaded() || !resNode) return;
    // The search runs once per panel, and a missing button is remembered too: later restarts then
    // stop at the null test below.
    if (!bannerGoLookedUp_) {
        bannerGoLookedUp_ = true;
        for (auto& c : resNode->children()) {
            if (c->name().find("buttonNativeBannerGo") != std::string::npos) {
                bannerGoButton_.reset(c.get());
                break;
            }
        }
        if (auto* b = bannerGoButton_.get(); b && b->name().rfind("CC_LB", 0) == 0)
            ObjExtentions::WidgetLeftBottom(b, true, false);
    }
    engine::ui::Node* button = bannerGoButton_.get();
    if (!button) {
        bannerWatcher_->stop();
        return;
    }
    const db::ad_banner_int_ui_db* row = tablesLoaded() ? db::get_ad_banner_int_ui_db(viewName) : nullptr;
    // The position of the row's index in the switch list selects the ratio. With switches {3, 7}
    // and ratios {0, 50}, index 7 gives slot 1 and is active, while index 3 gives slot 0 and is
    // not. A slot past the end of the ratios counts as off.
    int slot = row ? indexOf(db::rixa_db::ad_banner_switchs, row->index) : -1;
    const auto& ratios = db::rixa_db::ad_banner_ratios;
    bool slotActive = slot >= 0 && slot < static_cast<int>(ratios.size()) && ratios[slot] > 0;
    if (!slotActive) {
        button->setVisible(false);
        bannerWatcher_->stop();
        return;
    }
    bool bannerOpen = ServiceHooks::hasBanner && ServiceHooks::hasBanner();
    // The watcher goes on running here, since a banner may open later without a focus change.
    if (!bannerOpen) {
        button->setVisible(false);
        return;
    }
    if (!bannerGoClickAdded_) {
        bannerGoClickAdded_ = true;
        // bindClickFunc adds to earlier handlers, so binding on every pass would run the action
        // several times per click. The shared id is read at click time and therefore follows a
        // refreshed banner.
        ExportViewTool::bindClickFunc(button, [] {
            if (ServiceHooks::clickBanner) ServiceHooks::clickBanner(showingBannerAdvId);
        });
    }
    // A hidden or emptied banner shows no advertisement to go to.
    bool bannerShown = ServiceHooks::isBannerShown && ServiceHooks::isBannerShown();
    // row cannot be null here: without a row the slot is -1 and the method has already returned.
    bool show = bannerShown && indexOf(db::rixa_db::ad_banner_go_switchs, row->index) >= 0;
    button->setVisible(show);
    if (auto* c = resNode->getController("checkAd")) c->setSelectedIndex(show ? 1 : 0);
}

void PanelBase::onFocus(bool focus) {
    // Must be set first, because both calls below read isFocus.
    isFocus = focus;
    adaptBannerAdv();
    adaptStatisDuration();
}

void PanelBase::close(bool imm) {
    // While the close animation runs, further calls are ignored, even one with imm set.
    if (closing_ || closed_) return;
    if (imm || !bOpenAndCloseAnim) return _close();
    closing_ = true;
    if (panelMask) UiTween::alphaTo(panelMask, 0, 0.15f);
    engine::WeakRef<PanelBase> self(this);
    onPanelCloseAnim([self] {
        if (PanelBase* p = self.get()) p->_close();
    });
}

void PanelBase::_close() {
    if (closed_) return;
    // Set before the Director and the event listeners run, so a close() made from one of them does
    // nothing.
    closed_ = true;
    closing_ = false;
    // Also before its layout loaded: the panel below gets focus and visibility back.
    if (!isDisposed()) Director::closePanel(this);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::UI_PANEL_CLOSED, static_cast<PanelBase*>(this));
}

void PanelBase::setTop() {
    ViewBase::setTop();
    Director::setPanelToTop(this);
}

void PanelBase::setBottom() {
    ViewBase::setBottom();
    Director::setPanelToBottom(this);
}

void PanelBase::removeAllEffects() {
    for (auto& [url, list] : effs) {
        for (auto& e : list) {
            // Effects are held weakly: one that has already been destroyed elsewhere is skipped.
            if (auto* obj = e.eff.get()) obj->destroy();
        }
        list.clear();
    }
    effs.clear();
}

void PanelBase::Dispose() {
    if (isDisposed()) return;
    ViewBase::Dispose();
    removeAllEffects();
}
