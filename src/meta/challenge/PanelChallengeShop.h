#pragma once
// The challenge daily shop screen: the shop row (free coins, a piece for coins, a piece for a video)
// and the box row (three pieces for 3000 coins or a video), their refresh countdowns and videos, and
// the bottom tabs; and the drop-rate tip it opens.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "meta/challenge/mgrEquip.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Component;
class Graph;
class Loader;
class Node;
class Text;
}  // namespace engine::ui
class CustomItemCoinChallenge;

class PanelChallengeShop : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://challengeShop/PanelChallengeShop"; }
    std::string PANEL_NAME() const override { return "挑战模式每日商店界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void onWeight() override;

    void fillShop();
    void fillBox();
    void on_click_buttonShop1();
    void on_click_buttonShop2();
    void on_click_buttonAdShop3();
    void on_click_buttonShopAdRefresh();
    void on_click_buttonBox1();
    void on_click_buttonAdBox2();
    void on_click_buttonBoxAdRefresh();
    void on_click_buttonRatioTip();
    void on_click_buttonMainEquip();
    void on_click_buttonMainStage();
    void on_click_buttonMainShop();
    glm::vec2 getIconGlobalPos() const;
    void showAddEquipffect(int equipId, glm::vec2 from, int addNum);
    // Three independent box draws; a draw of nothing leaves its entry out.
    static std::vector<challengeGotItem> drawBox(int boxId);

    // The equipment bag, opened by the equipment tab (set by the composition root).
    static inline std::function<void()> openBag;

    int shopCoinAmount = 0;
    int shop2Price = 0;
    int equipId2 = 0;
    int equipId3 = 0;
    int boxBuyCoinAmount = 3000;
    std::string advId = "ad_get_shop_equip_challenge";
    std::string advIdRefreshShop = "ad_refresh_shop_challenge";
    std::string advIdBox = "ad_get_shop_box_equip_challenge";
    std::string advIdRefreshBox = "ad_refresh_shop_box_challenge";

    CustomItemCoinChallenge* comItemCoin = nullptr;
    engine::ui::Button* buttonShop1 = nullptr;
    engine::ui::Button* buttonShop2 = nullptr;
    engine::ui::Button* buttonAdShop3 = nullptr;
    engine::ui::Button* buttonShopAdRefresh = nullptr;
    engine::ui::Button* buttonBox1 = nullptr;
    engine::ui::Button* buttonAdBox2 = nullptr;
    engine::ui::Button* buttonBoxAdRefresh = nullptr;
    engine::ui::Button* buttonRatioTip = nullptr;
    engine::ui::Component* comBtmBtns = nullptr;
    engine::ui::Button* buttonMainEquip = nullptr;
    engine::ui::Button* buttonMainStage = nullptr;
    engine::ui::Button* buttonMainShop = nullptr;
    engine::ui::Loader* loaderBg[3] = {};
    engine::ui::Loader* loaderIcon[3] = {};
    engine::ui::Text* labelAmount[3] = {};
    engine::ui::Text* labelLeftShopRefreshTime = nullptr;
    engine::ui::Text* labelLeftBoxRefreshTime = nullptr;
    engine::ui::Text* labelLeftShopRefreshTimeTip = nullptr;
    engine::ui::Text* labelLeftBoxRefreshTimeTip = nullptr;
    engine::ui::Node* comSaoGuang = nullptr;
    engine::ui::Node* comSaoGuang2 = nullptr;
    engine::ui::Graph* graphReferPos = nullptr;

  private:
    void onVideo(const std::string& advName);
};

class PanelChallengeShopRatioTip : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://challengeShop/PanelChallengeShopRatioTip"; }
    std::string PANEL_NAME() const override { return "PanelChallengeShopRatioTip"; }
    void getExportNodeNames() override;
    void on_click_buttonClose();

    engine::ui::Button* buttonClose = nullptr;
};
