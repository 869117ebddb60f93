#pragma once
// What views, panels and widgets offer: their package URL, the child binder and the loaded hook.
#include <string>

namespace engine::ui {
class Component;
}

class IView {
  public:
    virtual ~IView() = default;
    virtual std::string getSourceName() = 0;
    // Binds the named children ("CC_" + field name) of the loaded layout.
    virtual void getExportNodeNames() = 0;
    virtual void onCreate() = 0;
    virtual IView* bindObject(engine::ui::Component* component) = 0;
};
