#pragma once
// Base of the offers around a run: the opener's callback runs exactly once, whichever way the panel
// goes (button, advertisement or disposal), so a paid start never hangs.
#include <functional>

#include "ui/base/PanelBase.h"

class OfferPanel : public PanelBase {
  public:
    using Callback = std::function<void()>;
    void Dispose() override;
    // Runs the callback (once) and closes.
    void doClose();
    void on_click_buttonNativeBannerGo();

  protected:
    void takeCallback(Callback c) { cb_ = std::move(c); }
    bool hasCallback() const { return static_cast<bool>(cb_); }
    void runCallback();

  private:
    Callback cb_;
};
