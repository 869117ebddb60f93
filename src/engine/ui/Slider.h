#pragma once
// A slider: a progress bar whose value follows a drag along it; fires Changed on each change.
#include "engine/ui/ProgressBar.h"

namespace engine::ui {

class Slider : public ProgressBar {
  public:
    Slider();

    const Color& gripColor() const { return gripColor_; }
    bool wholeNumbers = false;

    void handleEvent(Event& e) override;
    bool setProperty(std::string_view key, const Json& value) override;

  private:
    void dragTo(const Event& e);
    Color gripColor_{1, 1, 1, 1};
    bool dragging_ = false;
};

}  // namespace engine::ui
