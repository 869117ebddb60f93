#pragma once
// The merge screen: three unequipped pieces of one equipment id, chosen in order, become one piece of
// the next quality; its cells and its help dialog.
#include <string>
#include <vector>

#include "meta/challenge/ChallengeCards.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class List;
}  // namespace engine::ui

// One unequipped piece of the merge list; disabled (greyed, taps ignored) while another id is chosen
// or three are.
class CustomItemMerge : public PieceCell {
  public:
    static constexpr const char* URL = "ui://challengeMerge/CustomItemMerge";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void dispose() override;
    void setGameInfo(int id, const std::vector<int>& selectedIdList, bool bCheckPinLevel);
    void setDisabled(bool disabled);
    bool disabled() const { return disabled_; }
    void on_click_buttonItem();

    bool bMaxPinLevel = false;
    engine::ui::Controller* selectState = nullptr;
    engine::ui::Button* buttonItem = nullptr;

  private:
    int equipId_ = 0;
    bool disabled_ = false;
};

// An input slot (its tap frees it) or the result preview.
class CustomItemMergeTop : public PieceCell {
  public:
    static constexpr const char* URL = "ui://challengeMerge/CustomItemMergeTop";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void dispose() override;
    void on_click_buttonItem();
    void clear();

    engine::ui::Button* buttonItem = nullptr;
};

class PanelChallengeMergeHelp : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://challengeMerge/PanelChallengeMergeHelp"; }
    std::string PANEL_NAME() const override { return "挑战模式合成帮助界面"; }
    void getExportNodeNames() override;
    void on_click_buttonClose();

    engine::ui::Button* buttonClose = nullptr;
};

class PanelChallengeMerge : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://challengeMerge/PanelChallengeMerge"; }
    std::string PANEL_NAME() const override { return "合成界面"; }
    void getExportNodeNames() override;
    void onWeight() override;
    void onAddPreLoadRes(TaskManager& task) override;
    void onLoaded() override;
    void Dispose() override;

    void fill(bool bCheckPinLevel);
    void on_click_buttonMerge();
    void on_click_buttonSort();
    void on_click_buttonHelp();
    void on_click_buttonBack();

    std::vector<int> selectedIdList;
    std::vector<int> showIdList;
    std::vector<CustomItemMergeTop*> mergeTopItemList;
    int sortType = 0;
    CustomItemMergeTop* comMergeItem1 = nullptr;
    CustomItemMergeTop* comMergeItem2 = nullptr;
    CustomItemMergeTop* comMergeItem3 = nullptr;
    CustomItemMergeTop* comFinalMergeItem = nullptr;
    engine::ui::Button* buttonMerge = nullptr;
    engine::ui::Node* comList = nullptr;
    engine::ui::List* listEquip = nullptr;
    engine::ui::Button* buttonSort = nullptr;
    engine::ui::Button* buttonHelp = nullptr;
    engine::ui::Button* buttonBack = nullptr;

  private:
    void onSelect(int id);
    void onCancel(int id);
    void onMerged(int newId);
    void clearPreview();
};
