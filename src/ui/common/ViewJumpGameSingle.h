#pragma once
// The single cross-promotion icon inside a screen's "comJumpSingle" holder: hidden until a non-empty
// "single" jump list arrives, wobbles, and a tap jumps to the first game of the list.
#include <vector>

#include "engine/tween/Tweens.h"
#include "framework/services/SdkStruct.h"
#include "ui/base/ViewBase.h"

namespace engine::ui {
class Loader;
}

class ViewJumpGameSingle : public ViewBase {
  public:
    static inline const std::string JUMP_TYPE = "single";
    // Lets the panels put this view into their "comJumpSingle" holders (ServiceHooks::addJumpView).
    static void installServiceHooks();

    std::string getSourceName() override { return "ui://channel/ViewJumpGameSingle"; }
    void getExportNodeNames() override;
    void onCreate() override;
    void Dispose() override;
    void fillData(const std::vector<SdkStruct::JumpInfoData>& list);

    std::vector<SdkStruct::JumpInfoData> datas;
    engine::SequencePtr rotationTween;
    engine::ui::Loader* loaderIcon = nullptr;
};
