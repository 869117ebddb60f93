#pragma once
// A searchable pick list: entries in columns that fit 500 px, an exact-text search, and a callback
// with the picked entry's position among those shown.
#include <functional>
#include <string>
#include <vector>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class List;
class TextInput;
}  // namespace engine::ui

struct ListData {
    std::vector<std::string> items;
    std::function<void(int)> onSelect;
    int width = 0;
    std::function<void()> onCancel;
};

class EditorList : public PanelBase {
  public:
    static constexpr float kListWidth = 500;
    static constexpr float kRowHeight = 50;

    static EditorList* openList(std::vector<std::string> items, std::function<void(int)> onSelect, int width,
                                std::function<void()> onCancel = nullptr);
    template <size_t N>
    static EditorList* openList(const std::string (&items)[N], std::function<void(int)> onSelect, int width,
                                std::function<void()> onCancel = nullptr) {
        return openList(std::vector<std::string>(items, items + N), std::move(onSelect), width,
                        std::move(onCancel));
    }
    // Columns of a wished row width: as many as fit 500 px, at least one.
    static int columnsFor(int width);

    void Dispose() override { PanelBase::Dispose(); }
    std::string getSourceName() override { return "ui://debug/EditorList"; }
    void getExportNodeNames() override;
    std::string PANEL_NAME() const override { return "无效界面"; }
    void onLoaded() override;

    void onInput();
    void on_click_btnClose();

    std::vector<std::string> allItems;
    std::vector<std::string> curItems;
    engine::ui::Button* btnClose = nullptr;
    engine::ui::List* scrollList = nullptr;
    engine::ui::TextInput* input = nullptr;

  private:
    void showRows();
    ListData data_;
};
