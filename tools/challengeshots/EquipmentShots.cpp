// The equipment screens: bag.png (slots and pieces), detail.png (an upgraded piece), merge.png (two
// pieces chosen), merged.png (after a merge of three) and sale.png (the batch sale of three pieces).
#include "EquipmentShots.h"

#include <vector>

#include "engine/ui/List.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "meta/challenge/PanelChallengeBag.h"
#include "meta/challenge/PanelChallengeEquipDetail.h"
#include "meta/challenge/PanelChallengeMerge.h"
#include "meta/challenge/PanelSellConfirm.h"
#include "meta/challenge/mgrEquip.h"

namespace {

// Returns the panel as found after twenty frames, or null when there is none, so a caller that
// needs it has to check.
template <class P>
P* openAndWait(ShotSession& session, std::any context = {}) {
    Director::openPanel<P>(std::move(context));
    session.step(20);
    return Director::findPanel<P>();
}

// Closes every open P, one per round, with three frames between rounds. The loop ends only when
// the lookup finds nothing, so close(true) must really take the panel out.
template <class P>
void closeAll(ShotSession& session) {
    while (P* p = Director::findPanel<P>()) {
        p->close(true);
        session.step(3);
    }
}

}  // namespace

bool equipmentShots(ShotSession& session) {
    // Adds a piece and puts it on the role through its dictionary entry, keyed by the new id as
    // text. The id is returned even when no entry is found.
    auto equip = [](int equipId, int level) {
        int id = mgrEquip::addEquip(equipId, level);
        if (const EquipLevelPtr* p = mgrEquip::getEquipLevelDict().find(std::to_string(id)))
            mgrEquip::equipToRole((*p)->equipType, *p);
        return id;
    };
    equip(1026, 4);
    int weapon = equip(1018, 6);
    equip(1030, 2);
    std::vector<int> loose;
    // The order matters because later steps pick by position: 0 to 2 are the three 1001 pieces for
    // the merge, while the sale takes 3, 5 and 7, which are 1006, 1029 and 1013. The merge
    // therefore uses up nothing the sale needs.
    for (auto [equipId, level] : std::vector<std::pair<int, int>>{
             {1001, 1}, {1001, 3}, {1001, 2}, {1006, 1}, {1011, 5}, {1029, 1}, {1024, 1}, {1013, 2}})
        loose.push_back(mgrEquip::addEquip(equipId, level));
    bool ok = true;
    openAndWait<PanelChallengeBag>(session);
    ok &= session.shot(30, "bag.png");

    PanelChallengeEquipDetailContext ctx;
    // The id of this one piece as returned by equip, not the kind number 1018.
    ctx.id = weapon;
    ctx.fromId = 1;
    ctx.equipType = 2;
    openAndWait<PanelChallengeEquipDetail>(session, ctx);
    ok &= session.shot(30, "detail.png");
    closeAll<PanelChallengeEquipDetail>(session);

    if (auto* m = openAndWait<PanelChallengeMerge>(session)) {
        // Each round searches for its piece by onlyId instead of remembering an index, so it still
        // finds the right cell if the first pick changes the list.
        for (int n = 0; n < 2; ++n) {
            for (int i = 0; m->listEquip && i < m->listEquip->numItems(); ++i) {
                auto* cell = dynamic_cast<CustomItemMerge*>(m->listEquip->getChildAt(i));
                if (cell && cell->onlyId == loose[n]) cell->on_click_buttonItem();
            }
            // The session has no bus drain of its own.
            KVEventDispatcher::Update();
            session.step(3);
        }
    }
    ok &= session.shot(30, "merge.png");
    // The third piece and the merge: the new piece's detail, then the emptied slots.
    if (auto* m = Director::findPanel<PanelChallengeMerge>()) {
        for (int i = 0; m->listEquip && i < m->listEquip->numItems(); ++i) {
            auto* cell = dynamic_cast<CustomItemMerge*>(m->listEquip->getChildAt(i));
            if (cell && cell->onlyId == loose[2]) cell->on_click_buttonItem();
        }
        // The third pick is delivered before the merge button is pressed, and a second drain
        // afterwards delivers what the merge queued.
        KVEventDispatcher::Update();
        session.step(3);
        m->on_click_buttonMerge();
        KVEventDispatcher::Update();
        session.step(30);
        closeAll<PanelChallengeEquipDetail>(session);
    }
    ok &= session.shot(30, "merged.png");
    closeAll<PanelChallengeMerge>(session);

    openAndWait<PanelSellConfirm>(session, PanelSellConfirmContext{{loose[3], loose[5], loose[7]}});
    ok &= session.shot(30, "sale.png");
    closeAll<PanelSellConfirm>(session);
    // The bag stayed open beneath the other panels, so it is closed last.
    closeAll<PanelChallengeBag>(session);
    return ok;
}
