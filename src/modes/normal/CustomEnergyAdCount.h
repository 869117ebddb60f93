#pragma once
// One step marker of the energy offer, filled or empty.
#include "engine/ui/Node.h"
#include "ui/base/CustomComponent.h"

class CustomEnergyAdCount : public CustomComponent {
  public:
    static constexpr const char* URL = "ui://energy/CustomEnergyAdCount";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override { nodeFull = getChild("CC_nodeFull"); }
    void setFull(bool bFull) {
        if (nodeFull) nodeFull->setVisible(bFull);
    }
    engine::ui::Node* nodeFull = nullptr;
};
