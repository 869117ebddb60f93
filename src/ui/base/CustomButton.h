#pragma once
// Base of the reusable widgets built on the toolkit's Button.
#include "engine/ui/Button.h"
#include "ui/base/CustomWidget.h"

class CustomButton : public CustomWidget<engine::ui::Button> {
  public:
    using CustomWidget::CustomWidget;
};
