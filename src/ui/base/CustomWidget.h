#pragma once
// The common body of the widget bases: the toolkit builds the widget for its package item, then it
// binds its named children and runs onCreate; it listens on the bus until disposed.
#include <any>

#include "framework/core/IEventListener.h"
#include "ui/base/IView.h"

template <class ToolkitBase>
class CustomWidget : public ToolkitBase, public IView, public IEventListener {
  public:
    explicit CustomWidget(std::any context = {}) {}

    void constructFromResource() override {
        ToolkitBase::constructFromResource();
        getExportNodeNames();
        onCreate();
    }
    void onCreate() override {}
    IView* bindObject(engine::ui::Component*) override {
        getExportNodeNames();
        return this;
    }
    bool isListenerValid() override { return !this->isDisposed(); }
};
