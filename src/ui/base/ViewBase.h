#pragma once
// Base of views and panels: a UI component that loads its layout from a package URL
// ("ui://pkg/Item"), binds its named children and then runs onCreate. Listens on the bus until disposed.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Component.h"
#include "framework/core/IEventListener.h"
#include "framework/core/SuccessCallback.h"
#include "ui/base/IView.h"

class TaskManager;

namespace engine::ui {
class Controller;
}

class ViewBase : public engine::ui::Component, public IEventListener, public IView {
  public:
    ViewBase();
    ~ViewBase() override;

    // Disposes the layout, then the view itself. Subclasses call the base first.
    virtual void Dispose();
    void dispose() override;

    std::string getSourceName() override;
    void getExportNodeNames() override;
    void onCreate() override {}
    IView* bindObject(engine::ui::Component* component) override;
    bool isListenerValid() override { return !isDisposed(); }

    // Starts loading the layout; the callback gets false when the view is already loading or loaded,
    // has no URL, was disposed meanwhile or the item is missing.
    virtual void create(SuccessCallback callback);
    virtual void onAddPreLoadRes(TaskManager& task) {}
    virtual void show();
    virtual void hide();
    virtual void setTop();
    virtual void setBottom();

    // Runs now when the layout is loaded, else after onCreate.
    void callIfLoaded(std::function<void()> action);
    engine::ui::Controller* GetResControllerAt(int index) const;
    engine::ui::Controller* GetResController(const std::string& name) const;
    void setContext(std::any obj) { context = std::move(obj); }
    void onResourceLoadedFail();

    bool isLoaded() const { return _isLoaded; }
    bool isLoading() const { return _isLoading; }

    // The item part of a package URL: "ui://main/PanelAdDialog" gives "PanelAdDialog".
    static std::string viewNameOf(const std::string& url);
    // The package part: "main".
    static std::string packageNameOf(const std::string& url);

    std::string viewName;
    engine::ui::Component* resNode = nullptr;
    std::any context;

  protected:
    void onResourceLoaded(engine::ui::Component* layout);
    void processDelayCalls();

    bool _isLoaded = false;
    bool _isLoading = false;
    std::vector<std::function<void()>> delayCalls;

  private:
    void onItemReady(const std::string& url, SuccessCallback callback);
    bool inDispose_ = false;
};
