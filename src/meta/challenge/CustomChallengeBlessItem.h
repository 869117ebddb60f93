#pragma once
// One blessing of the blessing screen: its bonus and the videos it needs; active (page 1 of its
// controller "state") once today's videos reach that count.
#include <string>

#include "ui/base/CustomComponent.h"

namespace engine::ui {
class Controller;
class Text;
}  // namespace engine::ui

class CustomChallengeBlessItem : public CustomComponent {
  public:
    std::string getSourceName() override { return "ui://challengeBless/CustomChallengeBlessItem"; }
    void getExportNodeNames() override;
    void setGameInfo(int blessId);

    int blessId = 0;
    engine::ui::Controller* stateCtrl = nullptr;
    engine::ui::Text* labelRewardName = nullptr;
    engine::ui::Text* labelNeedAdCount = nullptr;
};
