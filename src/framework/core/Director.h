#pragma once
// The screen director: seven UI layers with one panel stack each, visibility and focus per layer, a
// registry of the open panel of each type, the wait overlay, and scene runs behind a loading panel.
// Every panel is opened here by type and owned here until it is disposed.
#include <any>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/SceneBase.h"
#include "framework/core/SuccessCallback.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Component;
}

class Director {
  public:
    static void init();
    static void initScene();
    static void init2DLayer();

    template <typename TScene, typename TPanel>
    static void runScene(std::any param = {}) {
        if (!beginSceneRun()) return;
        ++_sceneOpenId;
        openPanel<TPanel>(std::any(_sceneOpenId),
                          [param](bool) { startLoading([] { return std::make_unique<TScene>(); }, param); });
    }
    template <typename TScene>
    static void runScene(std::any param = {}) {
        if (beginSceneRun()) startLoading([] { return std::make_unique<TScene>(); }, param);
    }
    // Refuses a run while another one opens; otherwise marks the director opening.
    static bool beginSceneRun();
    static void startLoading(const std::function<std::unique_ptr<SceneBase>()>& factory, std::any param);
    static void onTaskProgress(float progress);
    static void onTaskComplete(bool suc);
    static bool isSceneOpening() { return _isSceneOpening; }
    static SceneBase* runningScene() { return _runningScene.get(); }
    static int sceneOpenId() { return _sceneOpenId; }

    // Opens a new panel of type T; returned at once, before its layout has loaded.
    template <typename T>
    static T* openPanel(std::any context = {}, SuccessCallback callback = nullptr) {
        auto owned = std::make_unique<T>();
        T* panel = owned.get();
        panel->context = std::move(context);
        std::type_index type(typeid(T));
        if (!registered(type)) openedPanel[type] = engine::WeakRef<PanelBase>(panel);
        hold(std::move(owned));
        std::string url = panel->getSourceName();
        KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_OPEN_PANEL, url);
        panel->setName(url);
        openPanelInstance(panel, std::move(callback));
        return panel;
    }
    template <typename T, typename F>
    requires std::is_invocable_v<F, bool>
    static T* openPanel(F&& callback) {
        return openPanel<T>(std::any(), SuccessCallback(std::forward<F>(callback)));
    }

    // Brings the registered open panel of type T to the top, or opens one.
    template <typename T>
    static T* openPanelWithSingleton(std::any context = {}, SuccessCallback callback = nullptr) {
        if (PanelBase* p = registered(std::type_index(typeid(T)))) {
            engine::WeakRef<PanelBase> ref(p);
            if (callback) callback(true);
            if (!ref) return nullptr;
            p->context = std::move(context);
            p->setTop();
            return dynamic_cast<T*>(p);
        }
        return openPanel<T>(std::move(context), std::move(callback));
    }

    // Opens a panel while the wait overlay shows.
    template <typename T>
    static T* openPanelByWait(std::any context = {}, SuccessCallback callback = nullptr) {
        showWait(kOpenPanelRouter);
        return openPanel<T>(std::move(context), [callback](bool suc) {
            hideWait(kOpenPanelRouter);
            if (callback) callback(suc);
        });
    }

    static void openPanelInstance(PanelBase* panel, SuccessCallback callback);

    // The close report of a panel (from its own close).
    static void closePanel(PanelBase* panel);
    // Closes the first open panel of type T at once, without its animation or close event.
    template <typename T>
    static void closePanel() {
        if (T* p = findPanel<T>()) closePanel(p);
    }

    template <typename T>
    static T* findPanel(int layer = -1) {
        for (int i = 0; i < PANEL_LAYER::COUNT; ++i) {
            if (layer != -1 && i != layer) continue;
            for (auto& ref : view_stack[i]) {
                if (T* t = dynamic_cast<T*>(ref.get())) return t;
            }
        }
        return nullptr;
    }
    static PanelBase* findPanelByName(const std::string& panelName);

    // The open report of a panel (from PanelBase::create).
    static void addPanel(PanelBase* panel);
    static void setPanelToTop(PanelBase* panel);
    static void setPanelToBottom(PanelBase* panel);

    static void showWait(const std::string& router);
    static void hideWait(const std::string& router);
    static bool isWaiting() { return !waitRouters.empty(); }
    // The panel showWait opens as one instance and hideWait closes (set by the screens' layer).
    template <class T>
    static void setWaitPanel() {
        openWaitPanel = [] { openPanelWithSingleton<T>(); };
        closeWaitPanel = [] {
            if (T* w = findPanel<T>()) w->close(false);
        };
    }

    static engine::ui::Component* getLayer(int i);
    static engine::ui::Component* getDialogLayer() { return getLayer(PANEL_LAYER::UI); }

    static void closeTop(int layer = -1);
    static void closeLayer(int layer = -1);
    static void disposeAllPanel();
    static void debugPanels();

    // Takes a panel off the books (stack, registry) and disposes it; its former index or -1.
    static int removeAndDispose(PanelBase* panel);

    static void pushStack(PanelBase* panel, int layer);
    static PanelBase* peekStack(int layer, int fromIdx = -1);
    static void __updatePanelVisibleByLayer(int layer);
    // The panels of a layer, bottom first.
    static std::vector<PanelBase*> stackOf(int layer);

    // Drops every panel, layer and scene state (tests).
    static void reset();

    static constexpr const char* kOpenPanelRouter = "open_panel";

  private:
    static PanelBase* registered(std::type_index type);
    static void hold(std::unique_ptr<PanelBase> panel);
    static void unregister(PanelBase* panel);
    static int clampLayer(int layer);

    static bool _isSceneOpening;
    static int _sceneOpenId;
    static std::unique_ptr<SceneBase> _runningScene;
    static std::unique_ptr<SceneBase> nextScene;
    static std::any nextSceneparams;
    static std::vector<engine::WeakRef<engine::ui::Component>> layers2D;
    static std::vector<engine::WeakRef<PanelBase>> view_stack[PANEL_LAYER::COUNT];
    static std::unordered_map<std::type_index, engine::WeakRef<PanelBase>> openedPanel;
    static std::set<std::string> waitRouters;
    static inline std::function<void()> openWaitPanel;
    static inline std::function<void()> closeWaitPanel;
    // Panels opened but not yet placed on their layer.
    static std::vector<std::unique_ptr<PanelBase>> holding;
};
