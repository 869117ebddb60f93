/*
 * Fills one blessing row from its table entry: the bonus text, the number of videos needed and the
 * state page, which compares that number with the amount of item "40". An id without a table row
 * leaves the texts and the page as they were.
 */
#include "meta/challenge/CustomChallengeBlessItem.h"

#include "engine/ui/Controller.h"
#include "engine/ui/Text.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "ui/base/ExportNode.h"

void CustomChallengeBlessItem::getExportNodeNames() {
    using C = CustomChallengeBlessItem;
    bindExports(*this, *this, "CC_",
                {exportField(&C::labelRewardName, "labelRewardName"),
                 exportField(&C::labelNeedAdCount, "labelNeedAdCount")});
    stateCtrl = getController("state");
}

void CustomChallengeBlessItem::setGameInfo(int id) {
    blessId = id;
    const auto* row = db::get_challenge_bless_db(id);
    if (!row) return;
    if (labelNeedAdCount) labelNeedAdCount->setText(std::to_string(row->needAdCount));
    if (labelRewardName)
        labelRewardName->setText(row->addName + "+" + std::to_string(row->addCount) + (row->bRate ? "%" : ""));
    int videos = mItem::Inst ? mItem::Inst->getItemAmount("40") : 0;
    // Reaching the count exactly is enough: with needAdCount 3, an amount of 3 selects page 1 and
    // 2 selects page 0.
    if (stateCtrl) stateCtrl->setSelectedIndex(videos >= row->needAdCount ? 1 : 0);
}
