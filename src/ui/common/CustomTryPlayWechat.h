#pragma once
// One game of the try-to-play list: its icon and, until received, its reward amount.
#include <string>
#include <vector>

#include "ui/base/CustomComponent.h"

namespace engine::ui {
class Group;
class Image;
class Loader;
class Text;
}  // namespace engine::ui

class CustomTryPlayWechat : public CustomComponent {
  public:
    std::string getSourceName() override { return "ui://channel/CustomTryPlayWechat"; }
    void getExportNodeNames() override;
    // The reward group shows the first pair's amount; hidden once received or when there is none.
    void setGameInfo(const std::string& url, const std::vector<std::vector<int>>& rewards, bool bGeted);

    int dataIndex = 0;
    engine::ui::Loader* loaderIcon = nullptr;
    engine::ui::Image* loaderItemIcon = nullptr;
    engine::ui::Text* labelItemAmount = nullptr;
    engine::ui::Group* groupReward = nullptr;
};
