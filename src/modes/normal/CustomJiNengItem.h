#pragma once
// One entry of the skill choice: icon, name and description.
#include <string>

#include "ui/base/CustomButton.h"

namespace engine::ui {
class Loader;
class Text;
}  // namespace engine::ui

class CustomJiNengItem : public CustomButton {
  public:
    static constexpr const char* URL = "ui://main/CustomJiNengItem";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    // The skill table is not part of the game; the entry keeps its layout.
    void setData(const std::string& skillId) {}

    engine::ui::Loader* spriteSkillIcon = nullptr;
    engine::ui::Text* textSkillName = nullptr;
    engine::ui::Text* textSkillDesc = nullptr;
};
