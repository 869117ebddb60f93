/*
 * Loads a view's layout in stages and runs its life cycle. create() takes the URL from
 * getSourceName() and lets a PackageWalk load the packages the layout needs; onItemReady() then
 * builds the layout and runs the subclass's preload job. When that job ends, the layout is added
 * and bound, the caller's callback runs, then onCreate(), then the queued actions. Each stage can
 * finish after the view has gone, so the stages hold weak references and check for disposal before
 * they go on.
 */
#include "ui/base/ViewBase.h"

#include <map>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Package.h"
#include "framework/assets/ResLoader.h"
#include "framework/core/TaskManager.h"

namespace {

bool packageItemExists(const std::string& url) { return engine::ui::Package::getItemByUrl(url) != nullptr; }
std::unique_ptr<engine::ui::Node> createObjectFromUrl(const std::string& url) {
    return engine::ui::Package::createObjectFromUrl(url);
}
void loadFuiPackageAsync(const std::string& path, SuccessCallback cb) {
    ResLoader::loadFuiPackageAsync(path, std::move(cb));
}

// Loads the package of a layout and of every item of another package it names, and theirs in turn, so
// that a list or child of one package made inside another's screen can be built. Each package is asked
// for once; a package that fails to load leaves its items missing.
struct PackageWalk : std::enable_shared_from_this<PackageWalk> {
    std::vector<std::string> todo;
    std::set<std::string> walked;
    std::set<std::string> asked;
    std::function<void()> done;
    int loading = 0;

    // One round: follows items through the packages at hand, then asks for the absent ones. The
    // last answer starts the next round with just the items that waited; a round with nothing
    // absent calls done.
    void next() {
        std::vector<std::string> waiting;
        std::map<std::string, std::string> missing;  // package: the first item waiting for it
        while (!todo.empty()) {
            std::string url = std::move(todo.back());
            todo.pop_back();
            // Items can name each other in a circle, such as A to B and back to A; without this
            // check the loop would not end.
            if (walked.count(url)) continue;
            if (!packageItemExists(url)) {
                std::string pkg = ViewBase::packageNameOf(url);
                // An item absent from a loaded package, or from one already asked for, is dropped
                // here, so a failed package can't cause endless rounds.
                if (!pkg.empty() && !engine::ui::Package::getByName(pkg) && !asked.count(pkg)) {
                    // Two items of one package both wait, but emplace keeps the first entry, so
                    // the package is requested once.
                    missing.emplace(pkg, url);
                    waiting.push_back(url);
                }
                continue;
            }
            // Marked only once the item exists; an item still waiting must not count as walked, or
            // the next round would skip it.
            walked.insert(url);
            for (const auto& f : engine::ui::Package::foreignItems(url)) todo.push_back(f);
        }
        if (missing.empty()) {
            auto d = std::move(done);
            if (d) d();
            return;
        }
        todo = std::move(waiting);
        // The full count is set before the first request, so a loader that answers at once can't
        // bring it to zero while requests are left to send.
        loading = static_cast<int>(missing.size());
        // The callbacks share ownership of the walk, which has to outlive the local pointer in
        // create().
        auto self = shared_from_this();
        for (const auto& [pkg, first] : missing) {
            asked.insert(pkg);
            engine::Log::info("异步加载资源:" + first);
            // The result is ignored: a failure counts as an answer too, and the next round drops
            // the items it leaves missing. For package "main" the path is
            // Assets/Game/fgui/main/main.
            loadFuiPackageAsync("Assets/Game/fgui/" + pkg + "/" + pkg, [self](bool) {
                if (--self->loading == 0) self->next();
            });
        }
    }
};

}  // namespace

ViewBase::ViewBase() = default;
ViewBase::~ViewBase() = default;

// The prefix is optional: "main/PanelA" gives "PanelA" as well, and text without a slash comes
// back whole.
std::string ViewBase::viewNameOf(const std::string& url) {
    const std::string prefix = "ui://";
    std::string rest = url.rfind(prefix, 0) == 0 ? url.substr(prefix.size()) : url;
    auto slash = rest.find('/');
    return slash == std::string::npos ? rest : rest.substr(slash + 1);
}

std::string ViewBase::packageNameOf(const std::string& url) {
    const std::string prefix = "ui://";
    if (url.rfind(prefix, 0) != 0) return "";
    std::string rest = url.substr(prefix.size());
    auto slash = rest.find('/');
    return slash == std::string::npos ? "" : rest.substr(0, slash);
}

// A subclass has to override this; the empty result makes create() answer false.
std::string ViewBase::getSourceName() {
    engine::Log::error("ViewBase.getSourceName: not implemented");
    return "";
}

void ViewBase::getExportNodeNames() {}

IView* ViewBase::bindObject(engine::ui::Component*) {
    getExportNodeNames();
    return this;
}

void ViewBase::create(SuccessCallback callback) {
    auto answer = [&callback](bool ok) {
        if (callback) callback(ok);
    };
    if (_isLoaded || _isLoading) return answer(false);
    std::string url = getSourceName();
    if (url.empty()) {
        engine::Log::error("AsyncObject.create: can't find resourceName.");
        return answer(false);
    }
    _isLoading = true;
    viewName = viewNameOf(url);
    engine::WeakRef<ViewBase> self(this);
    auto walk = std::make_shared<PackageWalk>();
    walk->todo.push_back(url);
    // With all packages at hand, next() calls this at once, so onItemReady() runs before create()
    // returns.
    walk->done = [self, url, callback] {
        if (ViewBase* v = self.get()) {
            v->onItemReady(url, callback);
        } else if (callback) {
            callback(false);
        }
    };
    walk->next();
}

void ViewBase::onItemReady(const std::string& url, SuccessCallback callback) {
    if (isDisposed() || !isAlive()) {
        if (callback) callback(false);
        return;
    }
    std::unique_ptr<engine::ui::Node> obj = packageItemExists(url) ? createObjectFromUrl(url) : nullptr;
    auto* layout = dynamic_cast<engine::ui::Component*>(obj.get());
    if (!layout) {
        if (callback) callback(false);
        return;
    }
    // Ownership moves to a typed pointer only after the cast has succeeded; on the failure path
    // above, obj still frees the node.
    obj.release();
    std::unique_ptr<engine::ui::Component> owned(layout);
    auto job = TaskManager::create();
    onAddPreLoadRes(*job);
    engine::WeakRef<ViewBase> self(this);
    // A std::function must be copyable and a unique_ptr is not, so the layout travels in a shared
    // holder. If the view is gone, the holder frees the layout along with the callback.
    auto holder = std::make_shared<std::unique_ptr<engine::ui::Component>>(std::move(owned));
    job->setLoadingCallback([self, holder, callback](bool) {
        ViewBase* v = self.get();
        if (!v || v->isDisposed()) {
            if (callback) callback(false);
            return;
        }
        engine::ui::Component* layout = v->add(std::move(*holder));
        v->onResourceLoaded(layout);
        if (callback) callback(true);
        // A callback may close the view.
        if (!self || v->isDisposed()) return;
        v->onCreate();
        // onCreate() may close the view as well, so this is checked again before the queued
        // actions run.
        if (!self || v->isDisposed()) return;
        v->processDelayCalls();
    });
    job->loadAll();
}

void ViewBase::onResourceLoaded(engine::ui::Component* layout) {
    // Set before the caller's callback and onCreate(), so callIfLoaded() used inside either runs
    // its action at once, ahead of those queued earlier.
    _isLoaded = true;
    _isLoading = false;
    resNode = layout;
    setSize(layout->width(), layout->height());
    setPivot(layout->pivotX(), layout->pivotY(), layout->pivotAsAnchor());
    // Places the layout at pivot times size: 200 by 100 with pivot 0.5, 0.5 goes to 100, 50.
    layout->setXY(layout->pivotX() * layout->width(), layout->pivotY() * layout->height());
    getExportNodeNames();
}

void ViewBase::processDelayCalls() {
    if (delayCalls.empty()) return;
    // The loop runs over a local list because an action may dispose the view, which clears
    // delayCalls.
    auto calls = std::move(delayCalls);
    delayCalls.clear();
    for (auto& c : calls) {
        if (c) c();
    }
}

void ViewBase::callIfLoaded(std::function<void()> action) {
    if (isDisposed() || !action) return;
    if (_isLoaded) {
        action();
    } else {
        delayCalls.push_back(std::move(action));
    }
}

engine::ui::Controller* ViewBase::GetResControllerAt(int index) const {
    return resNode ? resNode->getControllerAt(index) : nullptr;
}

engine::ui::Controller* ViewBase::GetResController(const std::string& name) const {
    return resNode ? resNode->getController(name) : nullptr;
}

void ViewBase::onResourceLoadedFail() { engine::Log::warn("资源加载失败:" + getSourceName()); }

void ViewBase::show() { setVisible(true); }
void ViewBase::hide() { setVisible(false); }

void ViewBase::setTop() {
    if (auto* p = parent()) p->setChildIndex(this, p->numChildren() - 1);
}

void ViewBase::setBottom() {
    if (auto* p = parent()) p->setChildIndex(this, 0);
}

// Whether clean-up starts here or in dispose(), it passes through this method once. inDispose_ is
// set first, so a call that comes back during clean-up returns or does nothing. The qualified base
// call at the end skips the override below.
void ViewBase::Dispose() {
    if (inDispose_) return;
    inDispose_ = true;
    if (resNode) {
        resNode->dispose();
        resNode = nullptr;
    }
    delayCalls.clear();
    if (!isDisposed()) engine::ui::Component::dispose();
}

void ViewBase::dispose() {
    // Disposal by the toolkit (a parent going away) runs the view's own clean-up too.
    if (!inDispose_) Dispose();
}
