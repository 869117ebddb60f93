/*
 * Gives both result screens their list of picked-up pieces and two guards against repeated clicks.
 * fillGotEquipList takes a snapshot of the run's pickups, and addPieceCopies later works from that
 * same snapshot, so the list has to be filled first. The two flags are independent: taking the
 * result does not close the screen, and finishing does not take the result.
 */
#include "meta/challenge/ChallengeResultPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/List.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Root.h"
#include "engine/ui/Text.h"
#include "engine/ui/Transition.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "meta/challenge/ChallengeCounters.h"
#include "meta/challenge/CustomItemEquipResult.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/ResultButtons.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "ui/base/ExportNode.h"
#include "ui/common/ShareButton.h"

void ChallengeResultPanel::fillGotEquipList(engine::ui::List* list) {
    stageEquipList.clear();
    for (int id : mgrChallengeGame::getStageEquipList())
        if (bagPiece(id)) stageEquipList.push_back(id);
    if (!list) return;
    // The renderer reads stageEquipList when a cell is drawn, not a copy of it, hence the bounds
    // check on the index.
    list->itemRenderer = [this](int i, engine::ui::Node* item) {
        auto* cell = dynamic_cast<CustomItemEquipResult*>(item);
        if (cell && i >= 0 && i < static_cast<int>(stageEquipList.size())) cell->setGameInfo(stageEquipList[i]);
    };
    // Going through zero makes the second call a real change even when the number of pieces is the
    // same as before.
    list->setNumItems(0);
    list->setNumItems(static_cast<int>(stageEquipList.size()));
}

void ChallengeResultPanel::addPieceCopies() {
    // Each id is looked up again because the piece may have left the bag since the snapshot. The
    // copy is made by equipId, the kind of piece, not by the bag id.
    for (int id : stageEquipList)
        if (const EquipLevel* piece = bagPiece(id)) mgrEquip::addEquip(piece->equipId, 1);
}

bool ChallengeResultPanel::takeResult() {
    if (resultTaken_) return false;
    resultTaken_ = true;
    return true;
}

void ChallengeResultPanel::finish(const std::function<void()>& closeCb) {
    if (finished_) return;
    // Set before the callback runs, so a callback that leads back into finish returns at once
    // instead of closing twice.
    finished_ = true;
    if (closeCb) closeCb();
    close();
}
