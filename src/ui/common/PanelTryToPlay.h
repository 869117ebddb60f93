#pragma once
// The try-to-play list: the games of the first non-empty "reward" jump list; a tap on one jumps to it.
#include <vector>

#include "framework/services/SdkStruct.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class List;
class Node;
}  // namespace engine::ui
class CustomTryPlayWechat;

class PanelTryToPlay : public PanelBase {
  public:
    static inline const std::string JUMP_TYPE = "reward";

    PanelTryToPlay();
    std::string getSourceName() override { return "ui://channel/PanelTryToPlay"; }
    std::string PANEL_NAME() const override { return "有奖互推"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    // Keeps the first non-empty list; later ones are ignored.
    void fillData(const std::vector<SdkStruct::JumpInfoData>& list);
    void onClickItem(CustomTryPlayWechat* obj);
    void on_click_button_close() { close(false); }

    std::vector<SdkStruct::JumpInfoData> datas;
    engine::ui::Button* button_close = nullptr;
    engine::ui::List* list = nullptr;

  private:
    void renderItem(int index, engine::ui::Node* item);
};
