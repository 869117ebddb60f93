#pragma once
// Base of the reusable widgets built on the toolkit's ProgressBar.
#include "engine/ui/ProgressBar.h"
#include "ui/base/CustomWidget.h"

class CustomProgressBar : public CustomWidget<engine::ui::ProgressBar> {
  public:
    using CustomWidget::CustomWidget;
};
