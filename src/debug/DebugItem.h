#pragma once
// The item cheat panel: pick an item type and an item, type an amount (negative to remove) and apply.
#include <string>
#include <vector>

#include "debug/CustomEditorOption.h"
#include "debug/DebugBase.h"

namespace engine::ui {
class Button;
class List;
class Text;
class TextInput;
}  // namespace engine::ui

class DebugItem : public DebugBase {
  public:
    void Dispose() override { DebugBase::Dispose(); }
    std::string getSourceName() override { return "ui://debug/DebugItem"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void onSelectType(int type);
    void onClickItem(const std::string& itemId);
    void on_click_btnAdd();
    void on_click_btnClose() { close(false); }

    std::vector<CustomEditorOption::CustomOptionData> _itemTypes;
    std::vector<std::string> _allItems;
    std::string _curSelectItem;
    int _curItemType = 0;
    engine::ui::Button* btnClose = nullptr;
    CustomEditorOption* options = nullptr;
    engine::ui::Button* btnAdd = nullptr;
    engine::ui::List* itemScroll = nullptr;
    engine::ui::Text* itemInfo = nullptr;
    engine::ui::TextInput* inputBox = nullptr;
};
