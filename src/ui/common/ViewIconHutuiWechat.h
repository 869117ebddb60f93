#pragma once
// Layout-only channel view: a friends' games icon.
#include "ui/base/ViewBase.h"

class ViewIconHutuiWechat : public ViewBase {
  public:
    std::string getSourceName() override { return "ui://channel/ViewIconHutuiWechat"; }
    void getExportNodeNames() override {}
    void onCreate() override {}
};
