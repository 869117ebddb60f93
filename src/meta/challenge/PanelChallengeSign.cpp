/*
 * Drives two list panels built the same way: onLoaded binds a row renderer to the panel's id
 * vector, and fillData rebuilds that vector from a table and refills the list. A state change
 * event runs fillData again. The renderer reads the vector in place, so the ids must be assigned
 * before the list is refilled.
 */
#include "meta/challenge/PanelChallengeSign.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/List.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/data/RecordRead.h"
#include "framework/data/db.h"
#include "meta/challenge/ChallengeRewardRows.h"
#include "ui/base/ExportNode.h"

namespace {

// The ids of a table's rows (those keep passes), ascending.
template <class Map, class Keep>
std::vector<int> sortedIds(const Map* map, Keep keep) {
    std::vector<int> ids;
    // A missing table gives an empty list, and a row whose id does not read as an integer is left
    // out.
    if (map)
        for (const auto& [key, row] : *map)
            if (keep(row))
                if (auto n = RecordRead::integer(row.id)) ids.push_back(static_cast<int>(*n));
    // Sorting numbers puts 2 before 10, where text order would reverse them.
    std::sort(ids.begin(), ids.end());
    return ids;
}

template <class Cell>
void bindRows(engine::ui::List* list, const std::vector<int>& ids) {
    if (!list) return;
    // Holds a reference to ids, so the vector must be a panel member that outlives the renderer; a
    // local would dangle.
    list->itemRenderer = [&ids](int i, engine::ui::Node* item) {
        auto* cell = dynamic_cast<Cell*>(item);
        if (cell && i >= 0 && i < static_cast<int>(ids.size())) cell->setGameInfo(ids[i]);
    };
}

void refill(engine::ui::List* list, const std::vector<int>& ids) {
    if (!list) return;
    // Going through zero means the refill does not rely on a changed count: seven rows go 7, 0, 7.
    list->setNumItems(0);
    list->setNumItems(static_cast<int>(ids.size()));
}

}  // namespace

void PanelChallengeSign::getExportNodeNames() {
    using P = PanelChallengeSign;
    bindExports(*this, *this, "CC_",
                {exportField(&P::listSign, "listSign"),
                 exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose)});
}

void PanelChallengeSign::onLoaded() {
    // The renderer has to be in place before fillData creates the first rows.
    bindRows<CustomChallgenSignItem>(listSign, signIds);
    fillData();
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_SIGN_STATE_CHANGE_CHALLENGE, this,
                                     [this](const std::any&) { fillData(); });
}

void PanelChallengeSign::fillData() {
    signIds = sortedIds(db::get_challenge_sign_db_map(), [](const auto&) { return true; });
    refill(listSign, signIds);
}

void PanelChallengeSign::on_click_buttonClose() { close(false); }

void PanelChallengeStageReward::getExportNodeNames() {
    using P = PanelChallengeStageReward;
    bindExports(*this, *this, "CC_",
                {exportField(&P::listReward, "listReward"),
                 exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose)});
}

void PanelChallengeStageReward::onLoaded() {
    bindRows<CustomStageRewardItem>(listReward, stageIds);
    fillData();
    KVEventDispatcher::RegisterEvent(MSG::MSG_STAGE_REWARD_STATE_CHANGE_CHALLENGE, this,
                                     [this](const std::any&) { fillData(); });
}

void PanelChallengeStageReward::fillData() {
    // Bonus stages get no row on this screen.
    stageIds = sortedIds(db::get_challenge_stage_db_map(), [](const auto& row) { return !row.bEasterEgg; });
    refill(listReward, stageIds);
}

void PanelChallengeStageReward::on_click_buttonClose() { close(false); }
