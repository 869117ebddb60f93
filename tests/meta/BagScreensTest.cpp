/*
 * Drives the equipment screens: bag, piece detail, batch sale and merge. The tests add pieces
 * through mgrEquip, click or tap the widgets, step frames and read texts, controller pages and id
 * lists back. The panels show what mgrEquip holds, so a change made in one place reaches an open
 * panel only after some steps. BagScreens prepares the tables and records the tips, MergeScreen
 * adds five known pieces and an open merge panel, and LongMergeList lengthens the bag until its
 * list scrolls. The last test lets the scripted player go through the screens by itself.
 */
#include <algorithm>

#include <SDL2/SDL.h>

#include "app/AutoPlayerBag.h"
#include "app/EngineSetup.h"
#include "app/Window.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Group.h"
#include "engine/ui/List.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Root.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "meta/ScreenFixture.h"
#include "meta/challenge/PanelChallengeBag.h"
#include "meta/challenge/PanelChallengeEquipDetail.h"
#include "meta/challenge/PanelChallengeMerge.h"
#include "meta/challenge/PanelSellConfirm.h"

namespace {

// The equipment screens over the shipped packages; hat row 1026 (quality 2, base 0.1) grows by 0.05
// a level and cloth row 1029 sells for 40.
struct BagScreens : ScreenFixture {
    void SetUp() override {
        ScreenFixture::SetUp();
        Json t = screenTables();
        t["challenge_equip_db"]["1026"]["upgradeAddAttrNum"] = 0.05;
        t["challenge_equip_db"]["1029"]["price"] = 40;
        loadTables(t);
        listen({BASE_MSG::UI_SHOW_TIP, BASE_MSG::MSG_EQUIP_MERGE_SELECT_ITEM_CHALLENGE});
    }
    // Picks the tip texts out of the recorded events, oldest first, so back() is the latest toast.
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.first == BASE_MSG::UI_SHOW_TIP) out.push_back(eventValue<std::string>(e.second));
        return out;
    }
    // Children of another type are skipped and a null list gives an empty result. A refill can
    // dispose the cells, so fetch them again after one instead of keeping the pointers.
    template <class Cell>
    static std::vector<Cell*> cells(engine::ui::List* list) {
        std::vector<Cell*> out;
        for (int i = 0; list && i < list->numItems(); ++i)
            if (auto* c = dynamic_cast<Cell*>(list->getChildAt(i))) out.push_back(c);
        return out;
    }
    static void tap(engine::ui::Node* n) { engine::ui::Root::instance().tapNode(n); }
    // A missing controller gives -1, which matches no real page, so the comparison fails instead
    // of crashing.
    static int page(engine::ui::Controller* c) { return c ? c->selectedIndex() : -1; }
    static const EquipLevel* piece(int id) { return bagPiece(id); }
    // fromId 0 means opened from the bag's list; a tap on a worn slot passes the slot's type
    // instead, such as 1 for the hat.
    PanelChallengeEquipDetail* detail(int id, int fromId = 0) {
        PanelChallengeEquipDetailContext ctx;
        ctx.id = id;
        ctx.fromId = fromId;
        return open<PanelChallengeEquipDetail>(ctx);
    }
};

TEST_F(BagScreens, AnEmptyBagShowsTheThreeEmptySlotsAndTheirTapsDoNothing) {
    auto* bag = open<PanelChallengeBag>();
    ASSERT_TRUE(bag && bag->listEquip && bag->comHat && bag->comWeapon && bag->comCloth);
    EXPECT_EQ(bag->listEquip->numItems(), 0);
    int expected = 0;
    for (CustomItemBagTop* slot : {bag->comHat, bag->comWeapon, bag->comCloth}) {
        // The empty pictures follow the slot order: hat page 0, weapon page 1, cloth page 2.
        EXPECT_EQ(page(slot->emptyState), expected++);
        EXPECT_EQ(slot->onlyId, 0);
        EXPECT_TRUE(slot->groupBgIcon && slot->groupBgIcon->visible());
        tap(slot);
    }
    // A panel needs a few frames to appear, so a null result right after the taps would prove
    // nothing.
    step(10);
    EXPECT_EQ(Director::findPanel<PanelChallengeEquipDetail>(), nullptr);
    EXPECT_EQ(bag->labelAtkNum->text(), "攻击力：" + std::to_string(mgrChallengeGame::getBaseAtkNum()));
    EXPECT_EQ(bag->buttonMainEquip->getChild("selected")->visible(), true);
    EXPECT_EQ(bag->buttonMainShop->getChild("selected")->visible(), false);
}

TEST_F(BagScreens, TheBagListsUnequippedPiecesAndItsSlotsAndSortsUntilReopened) {
    int hat = mgrEquip::addEquip(1025, 2);
    int a = mgrEquip::addEquip(1001, 1);
    int b = mgrEquip::addEquip(1029, 1);
    int c = mgrEquip::addEquip(1005, 4);
    // The dictionary is keyed by the id as text, and the result of find is dereferenced directly,
    // so this form works only for a piece that exists.
    mgrEquip::equipToRole(1, *mgrEquip::getEquipLevelDict().find(std::to_string(hat)));
    auto* bag = open<PanelChallengeBag>();
    ASSERT_TRUE(bag);
    // Unsorted, the list follows the order in which the pieces were added, with the worn hat left
    // out.
    EXPECT_EQ(bag->shownIds(), (std::vector<int>{a, b, c}));
    auto list = cells<CustomItemBag>(bag->listEquip);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]->labelLevel->text(), "Lv4");
    EXPECT_EQ(page(list[1]->typeState), 2) << "cloth";
    EXPECT_EQ(bag->comHat->onlyId, hat);
    EXPECT_FALSE(bag->comHat->groupBgIcon->visible());
    EXPECT_EQ(bag->comHat->loaderName->url(), db::get_challenge_equip_db(1025)->nameIcon2);
    EXPECT_EQ(bag->comWeapon->onlyId, 0);

    bag->on_click_buttonSort();
    // For these pieces the sorted order runs down the row numbers: 1029, 1005, 1001.
    EXPECT_EQ(bag->shownIds(), (std::vector<int>{b, c, a}));
    // A refill (here after an upgrade) keeps the order for this opening.
    setAmount("4", 10000);
    ASSERT_TRUE(mgrEquip::tryUpgradeEquipLevel(a, false));
    step(2);
    EXPECT_EQ(bag->shownIds(), (std::vector<int>{b, c, a}));
    bag->close(true);
    step(2);
    // The closed panel's pointer is replaced by the new one; the sort order belonged to the old
    // opening.
    bag = open<PanelChallengeBag>();
    EXPECT_EQ(bag->shownIds(), (std::vector<int>{a, b, c}));

    // A slot's tap opens the detail from the slot: unequip, no equip or sale.
    tap(bag->comHat);
    step(10);
    auto* d = Director::findPanel<PanelChallengeEquipDetail>();
    ASSERT_TRUE(d && d->isLoaded());
    EXPECT_EQ(d->ctx.id, hat);
    EXPECT_EQ(d->ctx.fromId, 1);
    EXPECT_TRUE(d->buttonUnequip->visible());
    EXPECT_FALSE(d->buttonEquip->visible());
    EXPECT_FALSE(d->buttonSell->visible());
    d->on_click_buttonUnequip();
    step(3);
    EXPECT_EQ(mgrEquip::getEquippedByTypeId(1), nullptr);
    EXPECT_EQ(bag->comHat->onlyId, 0);
    // The hat taken off joins the three pieces already in the list.
    EXPECT_EQ(bag->shownIds().size(), 4u);
}

TEST_F(BagScreens, ALevelThreeHatShowsItsShareAndTheHigherQualityLinesAreDimmed) {
    int hat = mgrEquip::addEquip(1026, 3);
    auto* d = detail(hat);
    ASSERT_TRUE(d && d->labelAddAttrTotal);
    EXPECT_EQ(d->labelAttrAddName->text(), "伤害提升");
    // Level 3 is two steps above level 1: 0.1 + 2 × 0.05 = 0.2. The base 0.1 and the extra 0.1 are
    // shown separately below.
    EXPECT_EQ(d->labelAddAttrTotal->text(), "20%");
    EXPECT_EQ(d->labelAddAttrBase->text(), "10%");
    EXPECT_EQ(d->labelAddAttrExtra->text(), "10%");
    EXPECT_TRUE(d->groupAttrNumGroup->visible());
    EXPECT_EQ(d->labelCurLevel->text(), "Lv：3/20");
    EXPECT_EQ(d->comItem->onlyId, hat);
    const auto* r1 = db::get_challenge_equip_db(1025);
    EXPECT_EQ(d->labelAttrDesc1->text(), "凡." + r1->desc);
    EXPECT_EQ(d->labelAttrDesc4->text(), "稀." + db::get_challenge_equip_db(1028)->desc);
    // Quality 2: lines 3 and 4 take the dim colour, read on the 0..1 scale; 1 and 2 keep the package's.
    engine::ui::Color dim{36 / 255.0f, 76 / 255.0f, 95 / 255.0f, 1};
    EXPECT_NE(d->labelAttrDesc1->color(), dim);
    EXPECT_NE(d->labelAttrDesc2->color(), dim);
    EXPECT_EQ(d->labelAttrDesc3->color(), dim);
    EXPECT_EQ(d->labelAttrDesc4->color(), dim);
    EXPECT_LT(d->labelAttrDesc3->color().r, 0.2f) << "not saturated to white";
}

TEST_F(BagScreens, AttributeTextsPerSlotAndALevelOnePieceHidesTheExtra) {
    struct Case {
        int equipId, level;
        const char *name, *total, *base, *extra;
        bool group;
    } cases[] = {
        {1001, 1, "威力增加", "10", "10", "0", false},
        {1002, 3, "威力增加", "28", "20", "8", true},
        {1030, 2, "生命值增加", "120", "100", "20", true},
    };
    // The total is base plus extra: 20 + 8 = 28 for row 1002 at level 3, and 100 + 20 = 120 for
    // row 1030 at level 2. At level 1 the extra is 0, so the group that splits the total is
    // hidden.
    for (const auto& c : cases) {
        auto* d = detail(mgrEquip::addEquip(c.equipId, c.level));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->labelAttrAddName->text(), c.name) << c.equipId;
        EXPECT_EQ(d->labelAddAttrTotal->text(), c.total) << c.equipId;
        EXPECT_EQ(d->labelAddAttrBase->text(), c.base) << c.equipId;
        EXPECT_EQ(d->labelAddAttrExtra->text(), c.extra) << c.equipId;
        EXPECT_EQ(d->groupAttrNumGroup->visible(), c.group) << c.equipId;
        // Closed before the next round opens a panel of the same class for another piece.
        d->close(true);
        step(2);
    }
    // A fraction is kept, while a whole number loses its decimal part.
    EXPECT_EQ(attrText(2.5), "2.5");
    EXPECT_EQ(attrText(15.0), "15");
}

TEST_F(BagScreens, AtTheTopLevelTheUpgradeButtonsHideWhateverTheCoins) {
    // Row 1026 tops at 20; its next cost would be 100 + 20 × 40.
    int hat = mgrEquip::addEquip(1026, 20);
    // An empty purse and one far above the 900 of a further step give the same result, so the
    // level alone decides.
    for (int coins : {0, 100000}) {
        setAmount("4", coins);
        auto* d = detail(hat);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->labelCurLevel->text(), "Lv：20/20");
        EXPECT_FALSE(d->buttonUpgrade->visible()) << coins;
        EXPECT_FALSE(d->buttonUpgradeToMax->visible()) << coins;
        d->close(true);
        step(2);
    }
}

TEST_F(BagScreens, UpgradesForCoinsToastAndUpgradeToTheTopStopsAtTheFirstFailure) {
    int hat = mgrEquip::addEquip(1026, 15);
    // Levels 15 and 16 cost 700 and 740; 17 would cost 780.
    setAmount("4", 1440 + 779);
    auto* d = detail(hat);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->buttonUpgrade->getChildAs<engine::ui::Text>("amount")->text(), "700");
    EXPECT_TRUE(d->buttonUpgrade->getChild("moneyGroup")->visible());
    d->on_click_buttonUpgradeToMax();
    // From 2219 coins the steps take 700 and 740, which leaves 779. That is one short of 780, so
    // the climb ends at 17.
    EXPECT_EQ(piece(hat)->level, 17);
    EXPECT_EQ(amount("4"), 779);
    EXPECT_EQ(d->labelCurLevel->text(), "Lv：17/20");
    // The climb to the top ended on a step it could not pay, yet it shows no failure tip; the
    // single upgrade below does.
    EXPECT_TRUE(toasts().empty());
    d->on_click_buttonUpgrade();
    EXPECT_EQ(toasts(), std::vector<std::string>{"强化失败~"});
    // Exactly the price is enough; one coin less was refused just above.
    setAmount("4", 780);
    d->on_click_buttonUpgrade();
    EXPECT_EQ(piece(hat)->level, 18);
    EXPECT_EQ(toasts().back(), "强化成功！");
    EXPECT_EQ(d->labelCurLevel->text(), "Lv：18/20");
    // Another video's success does nothing here.
    video("ad_bless_challenge");
    EXPECT_EQ(piece(hat)->level, 18);
    video("ad_upgrade_equip_challenge");
    // The purchase before used up the 780 coins, so this level can only come from the video.
    EXPECT_EQ(piece(hat)->level, 19);
}

TEST_F(BagScreens, EquipAndSaleFromTheDetailCloseIt) {
    int w = mgrEquip::addEquip(1002, 1);
    int cloth = mgrEquip::addEquip(1029, 1);
    auto* d = detail(w);
    ASSERT_TRUE(d && d->buttonEquip->visible() && !d->buttonUnequip->visible());
    // The detail closes itself after the equip, so d must not be used again until it is assigned a
    // new panel.
    d->on_click_buttonEquip();
    step(3);
    ASSERT_NE(mgrEquip::getEquippedByTypeId(2), nullptr);
    EXPECT_EQ(mgrEquip::getEquippedByTypeId(2)->id, w);
    EXPECT_EQ(Director::findPanel<PanelChallengeEquipDetail>(), nullptr);
    // Starting from zero, the amount after the sale is the price alone.
    setAmount("4", 0);
    d = detail(cloth);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->buttonSell->getChildAs<engine::ui::Text>("amount")->text(), "40");
    d->on_click_buttonSell();
    step(3);
    EXPECT_EQ(amount("4"), 40);
    EXPECT_EQ(piece(cloth), nullptr);
    EXPECT_EQ(toasts().back(), "出售成功");
    EXPECT_EQ(Director::findPanel<PanelChallengeEquipDetail>(), nullptr);
}

TEST_F(BagScreens, SaleModeSelectsRefillsAndSellsThirtyThirtyFortyForOneOrTwoHundred) {
    for (bool byVideo : {false, true}) {
        // The first round leaves one unsold piece behind, which would shift the list positions
        // used in the second.
        mgrEquip::resetForTests();
        int a = mgrEquip::addEquip(1001, 1), b = mgrEquip::addEquip(1005, 1), c = mgrEquip::addEquip(1029, 1);
        int keep = mgrEquip::addEquip(1009, 1);
        setAmount("4", 0);
        auto* bag = open<PanelChallengeBag>();
        ASSERT_TRUE(bag);
        EXPECT_FALSE(bag->inSaleMode());
        // Entered and left without choosing: no dialog, the cells open the detail again.
        bag->on_click_buttonBatchSell();
        step(2);
        EXPECT_TRUE(bag->inSaleMode());
        EXPECT_FALSE(bag->buttonBatchSell->visible());
        EXPECT_TRUE(bag->comSellClickTip->visible());
        EXPECT_TRUE(bag->buttonSell->getChild("textCancel")->visible());
        // With nothing chosen the button serves as cancel: it leaves the mode without asking.
        bag->on_click_buttonSell();
        step(2);
        EXPECT_FALSE(bag->inSaleMode());
        EXPECT_EQ(Director::findPanel<PanelSellConfirm>(), nullptr);
        for (auto* cell : cells<CustomItemBag>(bag->listEquip)) EXPECT_FALSE(cell->bSelectMode);

        bag->on_click_buttonBatchSell();
        step(2);
        auto list = cells<CustomItemBag>(bag->listEquip);
        ASSERT_EQ(list.size(), 4u);
        for (int i : {0, 1, 3, 3, 2}) tap(list[i]);  // the fourth is chosen, then let go
        step(2);
        // The ids stand in the order of the taps; the piece tapped twice is gone again.
        EXPECT_EQ(bag->selectedIdList, (std::vector<int>{a, b, c}));
        EXPECT_EQ(page(list[2]->selectState), 1);
        EXPECT_EQ(page(list[3]->selectState), 0);
        EXPECT_TRUE(bag->buttonSell->getChild("textSell")->visible());
        bag->on_click_buttonSell();
        step(10);
        auto* sale = Director::findPanel<PanelSellConfirm>();
        ASSERT_TRUE(sale && sale->isLoaded());
        EXPECT_EQ(sale->listEquip->numItems(), 3);
        // The three prices are 30, 30 and 40. The plain sale pays their sum and the video pays
        // double.
        EXPECT_EQ(sale->allPrice, 100);
        EXPECT_EQ(sale->buttonOk->getChildAs<engine::ui::Text>("amount")->text(), "100");
        EXPECT_EQ(sale->buttonAd->getChildAs<engine::ui::Text>("amount")->text(), "200");
        if (byVideo) {
            sale->on_click_buttonAd();
            video("equip_sell_price_add_challenge");
            // The repeated success event, like the repeated click below, must not pay again: the
            // coins stay at 200, or at 100.
            video("equip_sell_price_add_challenge");
        } else {
            sale->on_click_buttonOk();
            sale->on_click_buttonOk();
        }
        step(3);
        EXPECT_EQ(amount("4"), byVideo ? 200 : 100);
        EXPECT_EQ(Director::findPanel<PanelSellConfirm>(), nullptr);
        // Only the piece that was let go is left, and the sale has also ended the mode and cleared
        // the choice.
        EXPECT_EQ(bag->shownIds(), std::vector<int>{keep});
        EXPECT_TRUE(bag->selectedIdList.empty());
        EXPECT_FALSE(bag->inSaleMode());
        bag->close(true);
        step(2);
    }
}

TEST_F(BagScreens, ARefillInSaleModeEmptiesTheChoiceButKeepsTheMode) {
    int a = mgrEquip::addEquip(1001, 1);
    int w = mgrEquip::addEquip(1002, 1);
    auto* bag = open<PanelChallengeBag>();
    bag->on_click_buttonBatchSell();
    step(2);
    tap(cells<CustomItemBag>(bag->listEquip)[0]);
    step(2);
    ASSERT_EQ(bag->selectedIdList, std::vector<int>{a});
    // Equipping another piece changes the bag behind the panel's back, which makes the open list
    // refill.
    mgrEquip::equipToRole(2, *mgrEquip::getEquipLevelDict().find(std::to_string(w)));
    step(2);
    EXPECT_TRUE(bag->selectedIdList.empty());
    EXPECT_TRUE(bag->inSaleMode());
    // The new cell opens the detail until the mode is entered again.
    tap(cells<CustomItemBag>(bag->listEquip)[0]);
    step(10);
    auto* d = Director::findPanel<PanelChallengeEquipDetail>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->ctx.id, a);
    EXPECT_EQ(d->ctx.fromId, 0);
}

TEST_F(BagScreens, ADetailWithoutItsPieceOrContextClosesWithAnError) {
    // A default context names no existing piece, and the sale dialog below gets no context at all;
    // each must report one error and close.
    Director::openPanel<PanelChallengeEquipDetail>(PanelChallengeEquipDetailContext{});
    Director::openPanel<PanelSellConfirm>();
    step(20);
    EXPECT_EQ(Director::findPanel<PanelChallengeEquipDetail>(), nullptr);
    EXPECT_EQ(Director::findPanel<PanelSellConfirm>(), nullptr);
    EXPECT_EQ(errors.size(), 2u);
    // A piece sold elsewhere while its detail is open: the next refill closes the dialog.
    int id = mgrEquip::addEquip(1001, 1);
    auto* d = detail(id);
    ASSERT_TRUE(d);
    mgrEquip::sellEquip({id});
    // fill() returns false once the piece is gone. The panel leaves the screen a few steps later,
    // not within the call.
    EXPECT_FALSE(d->fill());
    step(3);
    EXPECT_EQ(Director::findPanel<PanelChallengeEquipDetail>(), nullptr);
}

// Holds three pieces of row 1005 at levels 1, 5 and 3, which can merge, one of row 1009 that does
// not match them, and one of row 1008, already at the top quality. The panel is opened after the
// pieces are added, so its list shows the five in that order.
struct MergeScreen : BagScreens {
    PanelChallengeMerge* m = nullptr;
    int a1 = 0, a2 = 0, a3 = 0, b1 = 0, top = 0;
    void SetUp() override {
        BagScreens::SetUp();
        a1 = mgrEquip::addEquip(1005, 1);
        b1 = mgrEquip::addEquip(1009, 2);
        a2 = mgrEquip::addEquip(1005, 5);
        a3 = mgrEquip::addEquip(1005, 3);
        top = mgrEquip::addEquip(1008, 1);
        m = open<PanelChallengeMerge>();
        ASSERT_TRUE(m && m->listEquip);
    }
    // Searches the current cells by piece id and gives null when the piece is not listed.
    CustomItemMerge* cellOf(int id) {
        for (auto* c : cells<CustomItemMerge>(m->listEquip))
            if (c->onlyId == id) return c;
        return nullptr;
    }
    // Looks the cell up afresh each time, since a choice rebuilds the list, and then steps so that
    // the rebuild is done. A failed assertion leaves only this helper, not the calling test.
    void choose(int id) {
        CustomItemMerge* c = cellOf(id);
        ASSERT_TRUE(c);
        tap(c->buttonItem);
        step(2);
    }
    std::vector<int> disabledIds() {
        std::vector<int> out;
        for (auto* c : cells<CustomItemMerge>(m->listEquip))
            if (c->disabled()) out.push_back(c->onlyId);
        return out;
    }
};

TEST_F(MergeScreen, ChoosingDisablesOtherIdsAndThreeDisableAllAndFreeingASlotEnablesAgain) {
    EXPECT_EQ(m->showIdList, (std::vector<int>{a1, b1, a2, a3, top}));
    EXPECT_TRUE(disabledIds().empty());
    choose(a2);
    EXPECT_EQ(m->selectedIdList, std::vector<int>{a2});
    EXPECT_EQ(m->comMergeItem1->onlyId, a2);
    // A choice locks the pieces of other rows; the two remaining pieces of row 1005 stay open, and
    // so does the chosen one.
    EXPECT_EQ(disabledIds(), (std::vector<int>{b1, top}));
    // The result slot previews the next row, 1006, after the first choice, long before three are
    // chosen.
    EXPECT_EQ(m->comFinalMergeItem->loaderIcon->url(), db::get_challenge_equip_db(1006)->itemIcon);
    EXPECT_EQ(page(m->comFinalMergeItem->pinLevelState), 1);
    // The select event names the piece, not the cell the rebuild disposed.
    ASSERT_EQ(count(BASE_MSG::MSG_EQUIP_MERGE_SELECT_ITEM_CHALLENGE), 1);
    EXPECT_EQ(eventValue<int>(events.back().second, -1), a2);
    choose(a1);
    choose(a3);
    EXPECT_EQ(m->selectedIdList, (std::vector<int>{a2, a1, a3}));
    // With the three places taken, the whole list is locked, the chosen pieces included.
    EXPECT_EQ(disabledIds().size(), 5u);
    EXPECT_EQ(m->comMergeItem3->onlyId, a3);

    // Freeing slot 2 re-enables the pieces of the same id; the next choice refills that slot.
    tap(m->comMergeItem2->buttonItem);
    step(2);
    EXPECT_EQ(m->selectedIdList, (std::vector<int>{a2, a3}));
    // The id list closes up to two entries, but the slots do not move: a3 stays in slot 3 and the
    // gap remains in slot 2.
    EXPECT_EQ(m->comMergeItem2->onlyId, 0);
    EXPECT_EQ(m->comMergeItem2->labelLevel->text(), "") << "a freed slot shows no level";
    EXPECT_EQ(page(m->comMergeItem2->rareState), 0);
    EXPECT_EQ(disabledIds(), (std::vector<int>{b1, top}));
    choose(a1);
    // The next choice goes into the gap, not behind the last used slot.
    EXPECT_EQ(m->comMergeItem2->onlyId, a1);
    for (auto* slot : {m->comMergeItem1, m->comMergeItem2, m->comMergeItem3}) {
        tap(slot->buttonItem);
        step(2);
    }
    EXPECT_TRUE(m->selectedIdList.empty());
    EXPECT_TRUE(disabledIds().empty());
    EXPECT_EQ(m->comFinalMergeItem->loaderIcon->url(), "");
    EXPECT_EQ(page(m->comFinalMergeItem->pinLevelState), 0);
}

TEST_F(MergeScreen, TopQualityAndTooFewAreRefusedWithTheirToasts) {
    choose(top);
    // The refusal comes at the choice itself, so a piece without a higher quality never takes a
    // slot.
    EXPECT_TRUE(m->selectedIdList.empty());
    EXPECT_EQ(toasts(), std::vector<std::string>{"已经是最高品级了~"});
    choose(a1);
    m->on_click_buttonMerge();
    EXPECT_EQ(toasts().back(), "需要3个才能合成~");
    // A refused merge uses up nothing.
    EXPECT_NE(piece(a1), nullptr);
}

TEST_F(MergeScreen, AMergeOpensTheNewPieceAndLeavesTheScreenEmpty) {
    for (int id : {a1, a2, a3}) choose(id);
    m->on_click_buttonMerge();
    step(10);
    auto* d = Director::findPanel<PanelChallengeEquipDetail>();
    ASSERT_TRUE(d && d->isLoaded());
    // The detail is opened in its other display mode, which also switches the page of showCtrl.
    EXPECT_EQ(d->ctx.showMode, 1);
    EXPECT_EQ(page(d->showCtrl), 1);
    const EquipLevel* made = piece(d->ctx.id);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->equipId, 1006);
    // The new piece takes the highest level of the three, 5 out of 1, 5 and 3.
    EXPECT_EQ(made->level, 5);
    EXPECT_TRUE(m->selectedIdList.empty());
    EXPECT_EQ(m->showIdList, (std::vector<int>{b1, top, made->id})) << "the new piece comes after the rest";
    EXPECT_TRUE(disabledIds().empty());
    for (auto* slot : {m->comMergeItem1, m->comMergeItem2, m->comMergeItem3, m->comFinalMergeItem}) {
        EXPECT_EQ(slot->onlyId, 0);
        EXPECT_EQ(slot->loaderIcon->url(), "");
    }
    // The emptied input slots show as empty: no level, the plain frame.
    for (auto* slot : {m->comMergeItem1, m->comMergeItem2, m->comMergeItem3}) {
        EXPECT_EQ(slot->labelLevel->text(), "") << slot->name();
        EXPECT_EQ(page(slot->rareState), 0) << slot->name();
        EXPECT_EQ(page(slot->pinLevelState), 0) << slot->name();
    }
}

// A bag longer than the list: the screen as the player scrolls it.
struct LongMergeList : MergeScreen {
    void SetUp() override {
        MergeScreen::SetUp();
        // A failed assertion in the base SetUp only returns from that function, so without this
        // check a null panel would be used below.
        if (HasFatalFailure()) return;
        for (int i = 0; i < 24; ++i) mgrEquip::addEquip(1021, 1);
        // The open panel was filled from the short bag; closing and reopening it lists the added
        // pieces too.
        m->close(true);
        step(3);
        m = open<PanelChallengeMerge>();
        ASSERT_TRUE(m && m->listEquip);
        ASSERT_GT(m->listEquip->maxScrollPos(), 300);
    }
    // A cell of the list wholly in view.
    CustomItemMerge* cellInView(int notId = 0) {
        // Compares edges in root coordinates: a cell counts only if both its top and its bottom
        // lie inside the list. Disabled cells and the one with notId are passed over.
        engine::ui::List* l = m->listEquip;
        float top = l->localToRoot({0, 0}).y, bottom = l->localToRoot({0, l->height()}).y;
        for (auto* c : cells<CustomItemMerge>(l)) {
            float y0 = c->localToRoot({0, 0}).y, y1 = c->localToRoot({0, c->height()}).y;
            if (y0 >= top && y1 <= bottom && c->onlyId != notId && !c->disabled()) return c;
        }
        return nullptr;
    }
};

TEST_F(LongMergeList, APickOrAFreedSlotKeepsTheListWhereItWas) {
    engine::ui::List* l = m->listEquip;
    // Halfway down, a list that jumped to its start or its end after a rebuild would be noticed.
    l->setScrollPos(l->maxScrollPos() / 2);
    float at = l->scrollPos();
    ASSERT_GT(at, 0);
    CustomItemMerge* c = cellInView();
    ASSERT_TRUE(c);
    // The id is copied before the tap, because the rebuild disposes the cell that c points to.
    int picked = c->onlyId;
    tap(c->buttonItem);
    step(2);
    ASSERT_EQ(m->selectedIdList, std::vector<int>{picked});
    EXPECT_FLOAT_EQ(l->scrollPos(), at) << "a pick";
    tap(m->comMergeItem1->buttonItem);
    step(2);
    EXPECT_TRUE(m->selectedIdList.empty());
    EXPECT_FLOAT_EQ(l->scrollPos(), at) << "a freed slot";
}

// The mouse wheel through the window's events, the desktop's finger: a notch toward the user scrolls
// on as a drag of kWheelDrag upward does, a notch away back; the ends hold; off the list nothing moves.
TEST_F(LongMergeList, TheMouseWheelScrollsTheListAsADragDoes) {
    engine::Input::reset();
    engine::Input::install();
    EngineSetup::setScreenSize(576, 1024);
    engine::ui::List* l = m->listEquip;
    glm::vec2 mid = l->localToRoot({l->width() / 2, l->height() / 2});
    // Builds a real SDL wheel event, has Window translate it into the program's own events and
    // feeds those in, so the whole path from SDL to the list is covered.
    auto wheel = [&](float notches, glm::vec2 at) {
        Window w;  // never opened: only its events
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        // The whole-number field cuts half a notch to 0, so a fine wheel's movement survives only
        // in preciseY.
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        e.wheel.mouseX = static_cast<Sint32>(at.x);
        e.wheel.mouseY = static_cast<Sint32>(at.y);
        std::vector<WindowEvent> out;
        w.translate(e, out);
        for (const WindowEvent& we : out) EngineSetup::feed(we);
        step();
    };
    const float d = engine::ui::List::kWheelDrag, end = l->maxScrollPos();
    struct Case {
        const char* name;
        float notches;
        bool onList;
        float expect;  // the scroll position after it
    } cases[] = {
        {"one toward the user", -1, true, d},
        {"three more", -3, true, 4 * d},
        {"one away", 1, true, 3 * d},
        {"off the list", -1, false, 3 * d},
        {"past the start", 20, true, 0},
        {"past the end", -40, true, end},
        {"a fine wheel's half notch back", 0.5f, true, end - d / 2},
    };
    // The cases build on each other, each starting where the last one ended: 1, 4 and 3 drags,
    // still 3 off the list, then 0, the end, and half a drag back from it.
    for (const auto& c : cases) {
        wheel(c.notches, c.onList ? mid : m->buttonBack->localToRoot({4, 4}));
        EXPECT_FLOAT_EQ(l->scrollPos(), c.expect) << c.name;
    }
    // A drag of kWheelDrag upward from the start lands where one notch does.
    l->setScrollPos(0);
    EngineSetup::feed(WindowEvent{WindowEvent::PointerDown, mid.x, mid.y});
    step();
    // Each distance is measured from the press point rather than from the previous move, so the
    // finger has gone up by d in total, not by the sum.
    for (float dy : {20.f, 40.f, 60.f, d}) {
        EngineSetup::feed(WindowEvent{WindowEvent::PointerMove, mid.x, mid.y - dy});
        step();
    }
    EngineSetup::feed(WindowEvent{WindowEvent::PointerUp, mid.x, mid.y - d});
    step();
    // Kept before the list is put back to its start, so that both movements cover the same
    // stretch.
    float dragged = l->scrollPos();
    l->setScrollPos(0);
    wheel(-1, mid);
    EXPECT_FLOAT_EQ(l->scrollPos(), dragged);
    EXPECT_TRUE(m->selectedIdList.empty()) << "the drag picked nothing";
    // Removes the installed input state so that it does not carry over into later tests.
    engine::Input::reset();
}

TEST_F(MergeScreen, SortingHappensOnceAndKeepsTheCheck) {
    choose(a1);
    m->on_click_buttonSort();
    // Pieces of the same row keep their order, even though their levels are 1, 5 and 3.
    EXPECT_EQ(m->showIdList, (std::vector<int>{b1, top, a1, a2, a3}));
    // The choice of a1 survives the reordering, so the pieces of other rows are still locked.
    EXPECT_EQ(disabledIds(), (std::vector<int>{b1, top}));
    // A sixth piece makes a refill visible: the list would grow from five entries to six.
    mgrEquip::addEquip(1021, 1);
    m->on_click_buttonSort();
    EXPECT_EQ(m->showIdList.size(), 5u) << "a second tap does not refill";
    m->on_click_buttonHelp();
    step(10);
    auto* help = Director::findPanel<PanelChallengeMergeHelp>();
    ASSERT_TRUE(help && help->buttonClose);
    tap(help->buttonClose);
    step(3);
    EXPECT_EQ(Director::findPanel<PanelChallengeMergeHelp>(), nullptr);
}

TEST_F(BagScreens, TheScriptedVisitMergesThreeAlikeWearsTheBestPiecePerSlotAndSellsASpare) {
    // Three pieces of one row, which the visit is expected to merge into one of row 1002.
    for (int level : {1, 2, 3}) mgrEquip::addEquip(1001, level);
    int weapon = mgrEquip::addEquip(1005, 4);
    int spare = mgrEquip::addEquip(1025, 3);
    int hat = mgrEquip::addEquip(1026, 1);
    int cloth = mgrEquip::addEquip(1029, 1);
    // Cloth and weapon are worn beforehand: the cloth has no rival and must stay on, while the
    // weapon must give way to the merged piece.
    mgrEquip::equipToRole(3, *mgrEquip::getEquipLevelDict().find(std::to_string(cloth)));
    mgrEquip::equipToRole(2, *mgrEquip::getEquipLevelDict().find(std::to_string(weapon)));
    step(2);
    int frames = 0;
    // bagVisit() does a piece of the visit per call and returns true when it has finished, so it
    // is called once a frame. The bound turns a visit that hangs into a failure.
    while (!autoplay::bagVisit() && frames < 3000) {
        step();
        ++frames;
    }
    ASSERT_LT(frames, 3000) << "the visit never ended";
    step(5);
    const EquipLevel* w = mgrEquip::getEquippedByTypeId(2);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->equipId, 1002) << "the merged piece outranks the quality-1 weapon";
    // The level comes from the best of the three merged pieces, 3 out of 1, 2 and 3.
    EXPECT_EQ(w->level, 3);
    ASSERT_TRUE(mgrEquip::getEquippedByTypeId(1));
    EXPECT_EQ(mgrEquip::getEquippedByTypeId(1)->id, hat);
    EXPECT_EQ(mgrEquip::getEquippedByTypeId(3)->id, cloth);
    // The hat no slot wants is sold (once a process) through the batch sale; the weapon it outranks stays.
    EXPECT_EQ(mgrEquip::getEquipLevelIdList().size(), 4u);
    EXPECT_EQ(bagPiece(spare), nullptr);
    EXPECT_NE(bagPiece(weapon), nullptr);
    // The visit must also clean up after itself: no panel it opened may still be on the screen.
    EXPECT_EQ(Director::findPanel<PanelSellConfirm>(), nullptr);
    EXPECT_EQ(Director::findPanel<PanelChallengeBag>(), nullptr);
    EXPECT_EQ(Director::findPanel<PanelChallengeMerge>(), nullptr);
    EXPECT_EQ(Director::findPanel<PanelChallengeEquipDetail>(), nullptr);
}

}  // namespace
