/*
 * Fills one game's entry in a single setGameInfo call, which can be repeated because it sets text
 * and visibility both ways each time.
 */
#include "ui/common/CustomTryPlayWechat.h"

#include "engine/ui/Group.h"
#include "engine/ui/Image.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "ui/base/ExportNode.h"

void CustomTryPlayWechat::getExportNodeNames() {
    using C = CustomTryPlayWechat;
    bindExports(
        *this, *this, "CC_",
        {exportField(&C::loaderIcon, "loaderIcon"), exportField(&C::loaderItemIcon, "loaderItemIcon"),
         exportField(&C::labelItemAmount, "labelItemAmount"), exportField(&C::groupReward, "groupReward")});
}

void CustomTryPlayWechat::setGameInfo(const std::string& url, const std::vector<std::vector<int>>& rewards,
                                      bool bGeted) {
    if (loaderIcon) loaderIcon->setUrl(url);
    // Only the first row counts and it needs two values: {{5, 20}} shows "20", while {} or {{5}}
    // clears the label and hides the group.
    bool hasAmount = !rewards.empty() && rewards[0].size() > 1;
    if (labelItemAmount) labelItemAmount->setText(hasAmount ? std::to_string(rewards[0][1]) : "");
    if (groupReward) groupReward->setVisible(!bGeted && hasAmount);
}
