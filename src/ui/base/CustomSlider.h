#pragma once
// Base of the reusable widgets built on the toolkit's Slider.
#include "engine/ui/Slider.h"
#include "ui/base/CustomWidget.h"

class CustomSlider : public CustomWidget<engine::ui::Slider> {
  public:
    using CustomWidget::CustomWidget;
};
