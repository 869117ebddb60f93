#pragma once
// Base of the reusable widgets built on the toolkit's Component.
#include "engine/ui/Component.h"
#include "ui/base/CustomWidget.h"

class CustomComponent : public CustomWidget<engine::ui::Component> {
  public:
    using CustomWidget::CustomWidget;
};
