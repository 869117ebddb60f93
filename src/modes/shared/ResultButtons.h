#pragma once
// What the result screens of every mode share: the slot under the multiplier wheel's needle and the
// buttons that open low and give way to a banner a moment later.
#include <functional>
#include <memory>
#include <string>

#include "framework/data/CfgField.h"

namespace engine::ui {
class Node;
}
class PanelBase;
class Timer;

namespace ResultButtons {

// Slot 1..7 for a needle rotation in degrees.
int slotForRotation(float r);

struct BannerPlan {
    std::string banner;                  // the banner advertisement point
    int buttonsLow = 0;                  // the remote switch: 1 opens the buttons low
    const db::cfg_ints* timing = nullptr;  // min play s, banner spacing s, chance %, delay s
    float* lastBanner = nullptr;         // engine seconds of the screen's last banner
};

// With the switch on and more than timing[0] s played: closes the banner, moves groupBtns to y 880,
// and timing[3] s later (unless skip() holds) shows the banner by chance timing[2] when more than
// timing[1] s passed since the last one, moves the buttons back to y restoreY and calls shown().
// The timer is bound to owner; null when the buttons stay where they are.
std::shared_ptr<Timer> place(PanelBase* owner, engine::ui::Node* groupBtns, float restoreY, const BannerPlan& plan,
                             std::function<bool()> skip, std::function<void()> shown);

}  // namespace ResultButtons
