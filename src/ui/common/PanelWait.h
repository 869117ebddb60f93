#pragma once
// The wait overlay: fades its loading marks in, and closes itself when a scene run with its context's
// id has ended (the director's wait routine closes it otherwise).
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Graph;
class Image;
}  // namespace engine::ui

class PanelWait : public PanelBase {
  public:
    PanelWait();

    std::string getSourceName() override { return "ui://load/PanelWait"; }
    std::string PANEL_NAME() const override { return "loading"; }
    void getExportNodeNames() override;
    void CustomDely(EmptyCallback callback) override;
    void onLoaded() override;
    void Dispose() override;

    void playInAnimation(EmptyCallback callback);
    void onMsgLoadEnd(const std::any& e);
    bool tryCloseLoadingPanel();

    bool bSceneLoadEnded = false;
    bool bAnimPlayEnd = false;
    engine::ui::Graph* graphLoading = nullptr;
    engine::ui::Image* imageLoading = nullptr;
};
