#pragma once
// Base of every panel: a view on one of the director's seven layers, with a style, focus, a dimming
// mask and optional open and close animations. Panels are opened through the Director and closed
// with close().
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/SceneObject.h"
#include "ui/base/PANEL_LAYER.h"
#include "ui/base/PANEL_STYLE.h"
#include "ui/base/ViewBase.h"

namespace engine::ui {
class Graph;
}

class PanelBase : public ViewBase {
  public:
    struct EffData {
        engine::WeakRef<engine::ui::Graph> holder;
        engine::WeakRef<engine::SceneObject> eff;
    };
    using EmptyCallback = std::function<void()>;

    PanelBase();
    ~PanelBase() override;

    void Dispose() override;
    void create(SuccessCallback callback) override;
    void onCreate() override;
    void setTop() override;
    void setBottom() override;

    virtual std::string PANEL_NAME() const = 0;
    // Delays the opener's callback; the base runs it at once.
    virtual void CustomDely(EmptyCallback callback) { callback(); }
    virtual void onWeight() {}
    virtual void onLoaded() {}
    virtual void onOpenComplete() {}
    virtual void onFocus(bool focus);
    virtual void close(bool imm = false);
    virtual void onPanelOpenAnim(EmptyCallback onComplete);
    virtual void onPanelCloseAnim(EmptyCallback onComplete);

    // Per-screen hooks: cross-promotion icon, interstitial, banner and duration statistics.
    virtual void adaptJumpOtherGame();
    virtual void adaptInsertAdv();
    virtual void adaptBannerAdv();
    virtual void adaptStatisDuration();

    // Banner state shared by every panel.
    static inline std::string showingBannerAdvId;
    static inline float lastShowingNativeBannerTime = 0;
    static inline float NATIVE_BANNER_REFRESH_INTERVALE = 10;

    int panelLayer = PANEL_LAYER::UI;
    PANEL_STYLE panelStyle = PANEL_STYLE::DIALOG;
    bool isFocus = false;
    bool bOpenAndCloseAnim = false;
    bool bResetRootNode = true;
    bool bShowMask = true;
    engine::ui::Graph* panelMask = nullptr;
    float panelMaskAlpha = 0.7f;
    std::map<std::string, std::list<EffData>> effs;

    static constexpr float kOpenAnimTime = 0.46f;
    static constexpr float kCloseAnimTime = 0.2f;

  protected:
    void _close();
    void removeAllEffects();

  private:
    void startBannerGoWatcher();
    void watchBannerGo();

    bool closing_ = false;
    bool closed_ = false;
    // The native-banner go-button watcher (one per panel).
    bool bannerGoLookedUp_ = false;
    bool bannerGoClickAdded_ = false;
    engine::WeakRef<engine::ui::Node> bannerGoButton_;
    std::shared_ptr<class Timer> bannerWatcher_;
};
