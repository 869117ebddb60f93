/*
 * Runs scene switches and keeps the stacks of open panels, one per layer. A switch goes through
 * beginSceneRun, which takes the busy flag, startLoading, which leaves the old scene and loads the
 * next, and onTaskComplete, which enters it. A panel waits in holding until addPanel hands it to
 * its layer's container, and leaves through closePanel and removeAndDispose. The stacks hold only
 * weak references with the top panel last, so they are pruned before positions are used. All state
 * is static and shared.
 */
#include "framework/core/Director.h"

#include <algorithm>
#include <exception>

#include "engine/ui/Root.h"
#include "framework/core/TaskManager.h"

bool Director::_isSceneOpening = false;
int Director::_sceneOpenId = 0;
std::unique_ptr<SceneBase> Director::_runningScene;
// Owns the new scene while its tasks load; onTaskComplete moves it to _runningScene.
std::unique_ptr<SceneBase> Director::nextScene;
std::any Director::nextSceneparams;
// Weak because the UI root owns the layers; a dead entry makes init2DLayer build the set anew.
std::vector<engine::WeakRef<engine::ui::Component>> Director::layers2D;
std::vector<engine::WeakRef<PanelBase>> Director::view_stack[PANEL_LAYER::COUNT];
// Keyed by the panel's dynamic type, so it records at most one panel per type.
std::unordered_map<std::type_index, engine::WeakRef<PanelBase>> Director::openedPanel;
std::set<std::string> Director::waitRouters;
// Owns panels that have been created but not yet placed on a layer.
std::vector<std::unique_ptr<PanelBase>> Director::holding;

namespace {
// Live panels of a stack; refs of panels disposed elsewhere are dropped.
void prune(std::vector<engine::WeakRef<PanelBase>>& stack) {
    // Keeps the order of the live entries, so bottom to top still holds afterwards.
    stack.erase(std::remove_if(stack.begin(), stack.end(), [](const auto& r) { return !r; }), stack.end());
}
}  // namespace

void Director::init() {
    initScene();
    engine::Log::info("Director.onLoad");
}

void Director::initScene() { init2DLayer(); }

void Director::init2DLayer() {
    // One dead layer is enough to rebuild the set. With all alive the call changes nothing, which
    // lets getLayer make it every time.
    bool ready = layers2D.size() == PANEL_LAYER::COUNT &&
                 std::all_of(layers2D.begin(), layers2D.end(), [](const auto& l) { return bool(l); });
    if (ready) return;
    layers2D.clear();
    auto& root = engine::ui::Root::instance();
    for (int i = 0; i < PANEL_LAYER::COUNT; ++i) {
        auto layer = std::make_unique<engine::ui::Component>();
        layer->setName("Layer" + std::to_string(i));
        layer->setSize(root.width(), root.height());
        layers2D.emplace_back(root.add(std::move(layer)));
        // The entries referred to panels of the former layers, so each stack starts empty with its
        // new layer.
        view_stack[i].clear();
    }
}

engine::ui::Component* Director::getLayer(int i) {
    if (i < 0 || i >= PANEL_LAYER::COUNT) {
        engine::Log::error(engine::str("Director.getLayer: no layer ", i));
        return nullptr;
    }
    init2DLayer();
    return layers2D[i].get();
}

// Keeps indexes into view_stack in bounds: -1, for instance, is logged and becomes
// PANEL_LAYER::UI. getLayer instead answers null for a bad index.
int Director::clampLayer(int layer) {
    if (layer >= 0 && layer < PANEL_LAYER::COUNT) return layer;
    engine::Log::error(engine::str("Director: panel layer ", layer, " is not 0..6; using 1"));
    return PANEL_LAYER::UI;
}

bool Director::beginSceneRun() {
    engine::Log::info("mgrScene startRun.");
    if (_isSceneOpening) {
        engine::Log::error("mgr scene is busy");
        return false;
    }
    _isSceneOpening = true;
    initScene();
    return true;
}

void Director::startLoading(const std::function<std::unique_ptr<SceneBase>()>& factory, std::any param) {
    KVEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_START, std::string("收集能量"));
    if (_runningScene) {
        // The old scene is left and destroyed before the factory runs, so the two scenes don't
        // exist side by side.
        _runningScene->onExit();
        _runningScene.reset();
    }
    std::unique_ptr<SceneBase> scene;
    try {
        scene = factory();
    } catch (const std::exception& e) {
        engine::Log::error(std::string("mgrScene.runScene:") + e.what());
        return;
    }
    nextScene = std::move(scene);
    nextSceneparams = std::move(param);
    // The factory must return a scene, as it is used here without a null check. This local pointer
    // also keeps the job alive until the function ends, whatever the callbacks do with the scene.
    std::shared_ptr<TaskManager> job = nextScene->getTaskManager();
    if (!job) {
        // With nothing to load, the scene's onEnter runs inside this call.
        onTaskComplete(true);
        return;
    }
    // Set before loadAll, so a job that finishes within that call still reports.
    job->setLoadingCallback(onTaskComplete, onTaskProgress);
    job->loadAll();
    engine::Log::info("mgrScene 开始加载.");
}

void Director::onTaskProgress(float progress) {
    KVEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_PROGRESS, progress);
}

void Director::onTaskComplete(bool suc) {
    engine::Log::info(std::string("mgrScene 加载完成.") + (suc ? "True" : "False"));
    if (!suc) {
        engine::Log::error("mgrSceen.onResComplete error.");
        return;
    }
    _runningScene = std::move(nextScene);
    std::any param = std::move(nextSceneparams);
    // A moved-from std::any need not be empty, so the static one is cleared explicitly.
    nextSceneparams.reset();
    _isSceneOpening = false;
    if (_runningScene) _runningScene->onEnter(param);
    // Sent after onEnter, so listeners find the new scene already entered.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, _sceneOpenId);
}

// Returns null when no panel of the type is open. An entry whose panel has died is removed on the
// way, so panels destroyed elsewhere don't block their type.
PanelBase* Director::registered(std::type_index type) {
    auto it = openedPanel.find(type);
    if (it == openedPanel.end()) return nullptr;
    if (!it->second) {
        openedPanel.erase(it);
        return nullptr;
    }
    return it->second.get();
}

void Director::unregister(PanelBase* panel) {
    // typeid on the object gives the derived type, so a plain PanelBase pointer finds the right
    // entry; the panel must not be null.
    auto it = openedPanel.find(std::type_index(typeid(*panel)));
    // Only the registered one: a second panel of the type must not drop the first one's entry.
    if (it != openedPanel.end() && (it->second.refersTo(panel) || !it->second)) openedPanel.erase(it);
}

void Director::hold(std::unique_ptr<PanelBase> panel) { holding.push_back(std::move(panel)); }

void Director::openPanelInstance(PanelBase* panel, SuccessCallback callback) {
    // Copied now so that the log line in the callback doesn't need the panel to be alive.
    std::string url = panel->getSourceName();
    panel->create([callback, url](bool suc) {
        if (callback) callback(suc);
        engine::Log::info(engine::str("打开:", url, " ", suc ? "True" : "False"));
    });
}

// Puts a panel on top of its layer, passes its ownership to the container and moves the focus to
// it. It doesn't look for an existing entry; setPanelToTop is the one that moves a panel already
// in the stack.
void Director::addPanel(PanelBase* panel) {
    if (!panel) return;
    int layer = clampLayer(panel->panelLayer);
    auto& stack = view_stack[layer];
    prune(stack);
    PanelBase* previous = stack.empty() ? nullptr : stack.back().get();
    pushStack(panel, layer);
    engine::ui::Component* container = getLayer(layer);
    auto it = std::find_if(holding.begin(), holding.end(), [&](const auto& p) { return p.get() == panel; });
    if (it != holding.end()) {
        // Taken out and erased before the container gets it, so the iterator isn't used after add.
        std::unique_ptr<PanelBase> owned = std::move(*it);
        holding.erase(it);
        container->add(std::move(owned));
    } else {
        container->adopt(panel);
    }
    // Visibility is worked out only if there was a panel below; that panel then loses focus before
    // the new one gains it.
    if (previous) {
        __updatePanelVisibleByLayer(layer);
        previous->onFocus(false);
    }
    panel->onFocus(true);
}

void Director::closePanel(PanelBase* panel) {
    if (!panel || !panel->isAlive()) return;
    if (panel->isFocus) panel->onFocus(false);
    int layer = clampLayer(panel->panelLayer);
    // The result is the panel's place from the bottom. In A, B, C, closing C gives 2, so B is
    // looked up at 1 and gets the focus; closing B gives 1, and A stays without focus because C is
    // still on top. Closing A gives 0, and nothing lies below to update.
    int i = removeAndDispose(panel);
    if (i >= 1) {
        auto& stack = view_stack[layer];
        if (i - 1 < static_cast<int>(stack.size())) {
            PanelBase* below = stack[i - 1].get();
            __updatePanelVisibleByLayer(layer);
            if (below && !stack.empty() && stack.back().get() == below) below->onFocus(true);
        }
    }
}

// Removes a panel from its stack, the type registry and, if it is still there, holding, then
// disposes it. A panel missing from its stack is logged but still disposed, and the result is -1.
int Director::removeAndDispose(PanelBase* panel) {
    if (!panel) return -1;
    int layer = clampLayer(panel->panelLayer);
    auto& stack = view_stack[layer];
    int index = -1;
    for (int k = 0; k < static_cast<int>(stack.size()); ++k) {
        if (stack[k].refersTo(panel)) {
            index = k;
            break;
        }
    }
    if (index >= 0) {
        stack.erase(stack.begin() + index);
    } else {
        engine::Log::error(engine::str("can't remove panel:", panel->getSourceName(), " in layer:", layer));
    }
    unregister(panel);
    auto held = std::find_if(holding.begin(), holding.end(), [&](const auto& p) { return p.get() == panel; });
    panel->Dispose();
    if (held != holding.end()) {
        // Never placed on a layer: the toolkit deletes it with the other disposed nodes.
        std::unique_ptr<PanelBase> owned = std::move(*held);
        holding.erase(held);
        engine::ui::Root::retire(std::move(owned));
    }
    // Indexes of the live stack, so the panel below is found even when refs were pruned.
    int live = 0;
    // Counts only living panels below: for dead, A, panel the index is 2 but the result is 1, and
    // after pruning A is indeed at 0.
    for (int k = 0; k < index; ++k) live += stack[k] ? 1 : 0;
    prune(stack);
    return index < 0 ? -1 : live;
}

void Director::pushStack(PanelBase* panel, int layer) { view_stack[layer].emplace_back(panel); }

// A negative fromIdx means the top, and one past the end is cut back to the top: with three
// panels, 5 gives index 2 and 0 gives the bottom one.
PanelBase* Director::peekStack(int layer, int fromIdx) {
    auto& stack = view_stack[clampLayer(layer)];
    prune(stack);
    if (stack.empty()) return nullptr;
    if (fromIdx < 0) return stack.back().get();
    int i = std::min(fromIdx, static_cast<int>(stack.size()) - 1);
    return stack[i].get();
}

// Returns a copy, so callers can close panels while looping without disturbing their own list. The
// raw pointers are good only as long as the panels live.
std::vector<PanelBase*> Director::stackOf(int layer) {
    auto& stack = view_stack[clampLayer(layer)];
    prune(stack);
    std::vector<PanelBase*> out;
    for (auto& r : stack) out.push_back(r.get());
    return out;
}

void Director::__updatePanelVisibleByLayer(int layer) {
    auto& stack = view_stack[clampLayer(layer)];
    prune(stack);
    bool covered = false;
    // Walks from the top down; below the first FULL panel only SPECIAL ones stay visible. With
    // plain A, SPECIAL B, FULL C and plain D from bottom to top, D, C and B are shown and A is
    // hidden.
    for (int k = static_cast<int>(stack.size()) - 1; k >= 0; --k) {
        PanelBase* p = stack[k].get();
        if (!p) continue;
        if (covered && p->panelStyle != PANEL_STYLE::SPECIAL) {
            p->hide();
        } else {
            p->show();
            if (!covered) covered = p->panelStyle == PANEL_STYLE::FULL;
        }
    }
}

void Director::setPanelToTop(PanelBase* panel) {
    if (!panel) return;
    int layer = clampLayer(panel->panelLayer);
    auto& stack = view_stack[layer];
    prune(stack);
    // A panel that is already on top is told it lost the focus and then that it gained it again.
    if (!stack.empty()) stack.back()->onFocus(false);
    auto it = std::find_if(stack.begin(), stack.end(), [&](const auto& r) { return r.refersTo(panel); });
    if (it != stack.end()) stack.erase(it);
    stack.emplace_back(panel);
    panel->onFocus(true);
    __updatePanelVisibleByLayer(layer);
}

void Director::setPanelToBottom(PanelBase* panel) {
    if (!panel) return;
    int layer = clampLayer(panel->panelLayer);
    auto& stack = view_stack[layer];
    prune(stack);
    if (panel->isFocus) panel->onFocus(false);
    auto it = std::find_if(stack.begin(), stack.end(), [&](const auto& r) { return r.refersTo(panel); });
    if (it != stack.end()) stack.erase(it);
    stack.insert(stack.begin(), engine::WeakRef<PanelBase>(panel));
    // The insert above ensures the stack isn't empty. If the panel is the only one, it is itself
    // the top and gets its focus back.
    PanelBase* top = stack.back().get();
    if (top && !top->isFocus) top->onFocus(true);
    __updatePanelVisibleByLayer(layer);
}

// Each new router calls the open hook, even while others are waiting, so the hook has to cope with
// repeated calls; a router already waiting is ignored.
void Director::showWait(const std::string& router) {
    if (waitRouters.count(router)) return;
    waitRouters.insert(router);
    if (openWaitPanel) openWaitPanel();
}

// Closes the wait panel only when the last router is gone: after showing a and b, hiding a leaves
// it open and hiding b closes it. Unknown routers do nothing.
void Director::hideWait(const std::string& router) {
    if (!waitRouters.erase(router)) return;
    if (!waitRouters.empty()) return;
    if (closeWaitPanel) closeWaitPanel();
}

// Compares the view name taken from the source name, not the full source. With several matches,
// the lowest layer wins, and within it the panel nearest the bottom.
PanelBase* Director::findPanelByName(const std::string& panelName) {
    for (int i = 0; i < PANEL_LAYER::COUNT; ++i) {
        for (PanelBase* p : stackOf(i)) {
            if (ViewBase::viewNameOf(p->getSourceName()) == panelName) return p;
        }
    }
    return nullptr;
}

// Closes a single panel, the topmost visible one, searching from the highest layer down; -1
// searches every layer. Hidden panels are passed over.
void Director::closeTop(int layer) {
    for (int i = PANEL_LAYER::COUNT - 1; i >= 0; --i) {
        if (layer != -1 && i != layer) continue;
        auto panels = stackOf(i);
        for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
            if ((*it)->visible()) {
                // Copied before the close, after which the panel may be gone.
                std::string url = (*it)->getSourceName();
                (*it)->close(false);
                engine::Log::info("close top:" + url);
                return;
            }
        }
    }
}

void Director::closeLayer(int layer) {
    for (int i = PANEL_LAYER::COUNT - 1; i >= 0; --i) {
        if (layer != -1 && i != layer) continue;
        auto panels = stackOf(i);
        // Weak references, top first, because closing one panel may take others with it.
        // Visibility is asked at each panel's turn, so one that is uncovered by an earlier close
        // is closed as well.
        std::vector<engine::WeakRef<PanelBase>> refs(panels.rbegin(), panels.rend());
        for (auto& r : refs) {
            if (r && r->visible()) r->close(false);
        }
    }
}

void Director::disposeAllPanel() {
    for (int i = 0; i < PANEL_LAYER::COUNT; ++i) {
        auto panels = stackOf(i);
        // Emptied before disposing, with the loop running over the copy. This path skips
        // closePanel, so no focus is passed on between the panels here.
        view_stack[i].clear();
        for (PanelBase* p : panels) p->Dispose();
    }
}

void Director::debugPanels() {
    engine::Log::info("------ debug panels start ------");
    for (int i = 0; i < PANEL_LAYER::COUNT; ++i) {
        for (PanelBase* p : stackOf(i)) {
            engine::Log::info(engine::str("layer:[", i, "]  name:[", p->getSourceName(), "] visible:[",
                                          p->visible() ? "True" : "False", "]"));
        }
    }
    engine::Log::info("------ debug panels end ------");
}

// Drops the stacks and the registry before disposing the layers. The running scene is destroyed
// without an onExit call from here, and the wait panel hooks stay set.
void Director::reset() {
    for (auto& s : view_stack) s.clear();
    openedPanel.clear();
    waitRouters.clear();
    holding.clear();
    for (auto& l : layers2D) {
        if (l) l->dispose();
    }
    layers2D.clear();
    _isSceneOpening = false;
    _sceneOpenId = 0;
    _runningScene.reset();
    nextScene.reset();
    nextSceneparams.reset();
}
