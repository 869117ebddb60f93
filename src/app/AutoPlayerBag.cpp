/*
 * Drives the equipment bag as a small state machine that is called once per frame and moves from
 * merging through equipping, upgrading and selling to closing. A call usually makes one tap, sets
 * a wait so the panels can react, and returns. The next active call looks again at which panel is
 * open and what the bag holds, so a step mostly infers its progress from the game rather than
 * remembering it. What it must remember sits in two statics: one is reset at the end of a visit,
 * the other lasts as long as the process.
 */
#include "app/AutoPlayerBag.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/AutoPlayerKit.h"
#include "engine/ui/List.h"
#include "framework/data/db.h"
#include "meta/challenge/PanelChallengeBag.h"
#include "meta/challenge/PanelChallengeEquipDetail.h"
#include "meta/challenge/PanelChallengeMerge.h"
#include "meta/challenge/PanelSellConfirm.h"
#include "meta/challenge/mgrEquip.h"

namespace autoplay {

namespace {

enum class Step { Open, Merge, Equip, Upgrade, Sell, Close };

// Progress of the current visit. wait counts down the idle frames after a tap; frames counts all
// frames of the visit, idle ones included.
struct Visit {
    Step step = Step::Open;
    int wait = 0;
    int frames = 0;
    int merged = 0;
    int equipped = 0;
    int upgradeId = 0;  // the piece whose detail the upgrade opened
    int upgradeLevel = 0;
    int coinsBefore = 0;
    int sellId = 0;  // the piece chosen for the sale
};
Visit& visit() {
    static Visit v;
    return v;
}

// What a game process does once: a piece upgraded, a piece sold.
struct Once {
    // Kept apart from Visit because finish() resets that one; these flags must outlive it or each
    // visit would upgrade and sell again.
    bool upgraded = false;
    bool sold = false;
};
Once& once() {
    static Once o;
    return o;
}



// A visit that has not ended after this many frames gives up (closing what it opened).
constexpr int kMaxFrames = 60 * 60;

// Quality outranks level as long as levels stay below 1000: pin level 2 at level 5 gives 2005 and
// beats pin level 1 at level 30 with 1030.
int score(const EquipLevel& p) { return p.pinLevel * 1000 + p.level; }

// The piece the slot should hold: its own piece unless another scores higher; 0 for none.
int bestFor(int type) {
    const EquipLevel* worn = mgrEquip::getEquippedByTypeId(type);
    int best = worn ? worn->id : 0;
    // An empty slot starts at -1 so that even a piece scoring 0 fills it. The strict comparison
    // below lets the worn piece win ties; otherwise two equal pieces would keep replacing each
    // other.
    int bestScore = worn ? score(*worn) : -1;
    for (const auto& key : mgrEquip::getUnequipLevelIdList()) {
        const EquipLevel* p = bagPiece(std::stoi(key));
        if (p && p->equipType == type && score(*p) > bestScore) {
            best = p->id;
            bestScore = score(*p);
        }
    }
    return best;
}

// Three unequipped pieces of one equipment id that can still be merged, in the bag's order.
std::vector<int> threeAlike() {
    // The first equipment id to reach three wins, not the first one seen: with ids A, B, B, A, B
    // in the bag the three Bs are returned. Pieces without a table row or already at top quality
    // are passed over.
    std::map<int, std::vector<int>> byRow;
    for (const auto& key : mgrEquip::getUnequipLevelIdList()) {
        const EquipLevel* p = bagPiece(std::stoi(key));
        const auto* row = p ? db::get_challenge_equip_db(p->equipId) : nullptr;
        if (!row || row->bMaxPinLevel) continue;
        auto& ids = byRow[p->equipId];
        ids.push_back(p->id);
        if (ids.size() == 3) return ids;
    }
    return {};
}

// The list's cell of that piece, scrolled into view (a tap lands where the player sees it).
template <class Cell>
Cell* cellOf(engine::ui::List* list, int id) {
    // A null list or an id without a cell gives nullptr, which tapCell() turns into false.
    for (int i = 0; list && i < list->numItems(); ++i)
        if (auto* c = dynamic_cast<Cell*>(list->getChildAt(i)); c && c->onlyId == id) {
            list->scrollToView(i);
            return c;
        }
    return nullptr;
}

// True only means that the tap was sent; callers find out what it did on a later call.
bool tapCell(engine::ui::Node* n) {
    if (!n || !n->onStage()) return false;
    engine::ui::Root::instance().tapNode(n);
    return true;
}

// Equipment id and level per slot, a dash for an empty one, for example "12@3,-,31@1".
std::string slotsText() {
    std::string out;
    for (int t = 1; t <= 3; ++t) {
        const EquipLevel* p = mgrEquip::getEquippedByTypeId(t);
        out += (t > 1 ? "," : "") + (p ? std::to_string(p->equipId) + "@" + std::to_string(p->level) : std::string("-"));
    }
    return out;
}

bool finish(Visit& v) {
    std::printf("autoplay: bag visit merged %d equipped %d slots %s pieces %zu\n", v.merged, v.equipped,
                slotsText().c_str(), mgrEquip::getEquipLevelIdList().size());
    std::fflush(stdout);
    v = Visit();
    return true;
}

// Goes from the dialogs on top down to the bag beneath them.
void closeAll() {
    if (auto* c = Director::findPanel<PanelSellConfirm>()) c->close(true);
    if (auto* d = Director::findPanel<PanelChallengeEquipDetail>()) d->close(true);
    if (auto* m = Director::findPanel<PanelChallengeMerge>()) m->close(true);
    if (auto* b = Director::findPanel<PanelChallengeBag>()) b->close(true);
}

// The merge screen: choose the three (one tap a frame), merge, close the new piece's detail.
void mergeStep(Visit& v, PanelChallengeBag* bag) {
    auto* merge = openPanel<PanelChallengeMerge>();
    // Checked first because the detail of a freshly merged piece covers the merge screen and has
    // to go before the next three are chosen.
    if (auto* d = openPanel<PanelChallengeEquipDetail>()) {
        tapButton(d->buttonClose);
        v.wait = 10;
        return;
    }
    std::vector<int> three = threeAlike();
    if (three.empty()) {
        // Leaving takes two passes: the first taps back, and the next one finds no merge screen
        // and moves on to equipping.
        if (merge) {
            tapButton(merge->buttonBack);
            v.wait = 10;
        } else {
            v.step = Step::Equip;
        }
        return;
    }
    if (!merge) {
        tapButton(bag->buttonMerge);
        v.wait = 15;
        return;
    }
    // Taps the first of the three that is not selected yet and returns. Only when selectedIdList
    // holds all three does the loop run through to the merge button.
    for (int id : three) {
        bool chosen = false;
        for (int s : merge->selectedIdList) chosen = chosen || s == id;
        if (chosen) continue;
        if (auto* cell = cellOf<CustomItemMerge>(merge->listEquip, id)) tapCell(cell->buttonItem);
        v.wait = 3;
        return;
    }
    tapButton(merge->buttonMerge);
    ++v.merged;
    v.wait = 15;
}

// The bag: the slots, one detail at a time.
void equipStep(Visit& v, PanelChallengeBag* bag) {
    // The detail opened by the loop below is handled here on a later call. The choice is checked
    // again, so once the piece is worn the same branch closes the detail.
    if (auto* d = openPanel<PanelChallengeEquipDetail>()) {
        const EquipLevel* p = bagPiece(d->ctx.id);
        bool wanted = p && !p->bEquipped && bestFor(p->equipType) == p->id;
        if (wanted && tapButton(d->buttonEquip))
            ++v.equipped;
        else
            tapButton(d->buttonClose);
        v.wait = 10;
        return;
    }
    // Visits the first slot whose best piece is not worn. The step ends when no slot needs a
    // change or no wanted cell can be tapped.
    for (int t = 1; t <= 3; ++t) {
        int best = bestFor(t);
        const EquipLevel* worn = mgrEquip::getEquippedByTypeId(t);
        if (best && (!worn || worn->id != best)) {
            if (tapCell(cellOf<CustomItemBag>(bag->listEquip, best))) {
                v.wait = 15;
                return;
            }
        }
    }
    v.step = Step::Upgrade;
}

// The slot cell of a worn piece.
CustomItemBagTop* slotCell(PanelChallengeBag* bag, int type) {
    switch (type) {
        case 1: return bag->comHat;
        case 2: return bag->comWeapon;
        case 3: return bag->comCloth;
    }
    return nullptr;
}

// Once a process: a worn piece (else any) that the coins can raise, through its detail's upgrade.
void upgradeStep(Visit& v, PanelChallengeBag* bag) {
    // Passes through here several times: one opens a detail, one taps upgrade, and one reports the
    // result and closes.
    Once& o = once();
    if (auto* d = openPanel<PanelChallengeEquipDetail>()) {
        const EquipLevel* p = bagPiece(d->ctx.id);
        if (!o.upgraded && p && p->id == v.upgradeId && mgrEquip::isCanUpgradeEquipLevelCost(p->id) == 1) {
            v.upgradeLevel = p->level;
            v.coinsBefore = challengeCoins();
            if (tapButton(d->buttonUpgrade)) {
                o.upgraded = true;
                v.wait = 10;
                return;
            }
        }
        // Reached after the wait, when level and coins have had time to change: 500 coins before
        // and 380 now prints 120. Clearing upgradeLevel keeps the line from being printed twice.
        if (o.upgraded && p && p->id == v.upgradeId && v.upgradeLevel > 0) {
            say("piece " + std::to_string(p->id) + " upgraded from level " + std::to_string(v.upgradeLevel) +
                " to " + std::to_string(p->level) + " for " + std::to_string(v.coinsBefore - challengeCoins()) + " coins");
            v.upgradeLevel = 0;
        }
        tapButton(d->buttonClose);
        v.wait = 10;
        v.step = Step::Sell;
        return;
    }
    // A set upgradeId without an upgrade means the attempt failed; this visit goes on, and a later
    // one may try again because the process flag is still clear.
    if (o.upgraded || v.upgradeId) {
        v.step = Step::Sell;
        return;
    }
    for (int t = 1; t <= 3; ++t) {
        const EquipLevel* worn = mgrEquip::getEquippedByTypeId(t);
        if (worn && mgrEquip::isCanUpgradeEquipLevelCost(worn->id) == 1 && tapCell(slotCell(bag, t))) {
            v.upgradeId = worn->id;
            v.wait = 15;
            return;
        }
    }
    for (const auto& key : mgrEquip::getUnequipLevelIdList()) {
        int id = std::stoi(key);
        if (mgrEquip::isCanUpgradeEquipLevelCost(id) == 1 && tapCell(cellOf<CustomItemBag>(bag->listEquip, id))) {
            v.upgradeId = id;
            v.wait = 15;
            return;
        }
    }
    v.step = Step::Sell;
}

// The spare piece to sell: the unequipped one of the lowest score that no slot wants.
int spare() {
    // Since bestFor() favours the worn piece on a tie, an unequipped equal counts as spare. Of
    // spares scoring 1004 and 1002 the latter is picked; 0 means there is none.
    int pick = 0, pickScore = 0;
    for (const auto& key : mgrEquip::getUnequipLevelIdList()) {
        const EquipLevel* p = bagPiece(std::stoi(key));
        if (!p || bestFor(p->equipType) == p->id) continue;
        if (!pick || score(*p) < pickScore) {
            pick = p->id;
            pickScore = score(*p);
        }
    }
    return pick;
}

// Once a process: the batch sale of one spare piece, confirmed on the sale dialog.
void sellStep(Visit& v, PanelChallengeBag* bag) {
    Once& o = once();
    // The coins are noted before the tap so that the proceeds can be worked out later. Once sold,
    // the step idles here until the dialog is gone.
    if (auto* confirm = openPanel<PanelSellConfirm>()) {
        if (!confirm->sold()) {
            v.coinsBefore = challengeCoins();
            tapButton(confirm->buttonOk);
            o.sold = true;
            v.wait = 10;
        }
        return;
    }
    if (o.sold) {
        // sellId is set only in the visit that made the sale; later visits skip the report and go
        // straight to closing.
        if (v.sellId) {
            say("piece " + std::to_string(v.sellId) + " sold for " + std::to_string(challengeCoins() - v.coinsBefore) +
                " coins, " + (bagPiece(v.sellId) ? "still in the bag" : "gone from the bag"));
            v.sellId = 0;
        }
        v.step = Step::Close;
        return;
    }
    if (!v.sellId) {
        v.sellId = spare();
        if (!v.sellId) {
            v.step = Step::Close;
            return;
        }
    }
    // Sale mode, selection and sell button take one call each, told apart by the bag's own state.
    // A tap that cannot be sent gives up the sale.
    if (!bag->inSaleMode()) {
        if (!tapButton(bag->buttonBatchSell)) v.step = Step::Close;
        v.wait = 10;
        return;
    }
    if (bag->selectedIdList.empty()) {
        if (!tapCell(cellOf<CustomItemBag>(bag->listEquip, v.sellId))) v.step = Step::Close;
        v.wait = 10;
        return;
    }
    if (!tapButton(bag->buttonSell)) v.step = Step::Close;
    v.wait = 15;
}

}  // namespace

bool bagVisit(engine::ui::Node* opener) {
    Visit& v = visit();
    // Counted before the wait check, so idle frames use up the limit too: 3600 frames, a minute at
    // 60 frames per second.
    if (++v.frames > kMaxFrames) {
        closeAll();
        return finish(v);
    }
    if (v.wait > 0) {
        --v.wait;
        return false;
    }
    // While this is null the middle steps do nothing and try again next frame; for Close it is the
    // sign that the visit is over.
    auto* bag = openPanel<PanelChallengeBag>();
    switch (v.step) {
        case Step::Open:
            if (bag) {
                v.step = Step::Merge;
            } else if (!Director::findPanel<PanelChallengeBag>()) {
                if (opener)
                    tapButton(opener);  // shown once the lobby shows its buttons
                else
                    Director::openPanelByWait<PanelChallengeBag>();
                v.wait = 10;
            }
            return false;
        case Step::Merge:
            if (bag) mergeStep(v, bag);
            return false;
        case Step::Equip:
            if (bag) equipStep(v, bag);
            return false;
        case Step::Upgrade:
            if (bag) upgradeStep(v, bag);
            return false;
        case Step::Sell:
            if (bag) sellStep(v, bag);
            return false;
        case Step::Close:
            if (bag) {
                tapButton(bag->buttonClose);
                v.wait = 10;
                return false;
            }
            return finish(v);
    }
    return false;
}

}  // namespace autoplay
