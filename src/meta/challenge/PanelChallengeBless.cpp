/*
 * Collects the blessing ids from the table into a sorted vector that the list renderer reads by
 * index, and refreshes the list, the count and the video button in one pass. That pass runs once
 * on load, then again when this panel's own video is reported as shown or the video-count item
 * changes. The panel never changes the count itself: its button only asks for a video, and the new
 * total is read back from the item store.
 */
#include "meta/challenge/PanelChallengeBless.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/List.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/ItemChangeEvent.h"
#include "framework/data/RecordRead.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "meta/challenge/CustomChallengeBlessItem.h"
#include "ui/base/ExportNode.h"

namespace {
constexpr const char* VIDEOS_TODAY = "40";
}

void PanelChallengeBless::getExportNodeNames() {
    using P = PanelChallengeBless;
    bindExports(*this, *this, "CC_",
                {exportField(&P::labelAdedCount, "labelAdedCount"), exportField(&P::listBless, "listBless"),
                 exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose),
                 exportButton(&P::buttonAd, "buttonAd", &P::on_click_buttonAd)});
}

void PanelChallengeBless::onLoaded() {
    // Set before the first fillData(), which already creates cells. The index check matters
    // because blessIds is emptied and refilled on each refresh.
    if (listBless)
        listBless->itemRenderer = [this](int i, engine::ui::Node* item) {
            auto* cell = dynamic_cast<CustomChallengeBlessItem*>(item);
            if (cell && i >= 0 && i < static_cast<int>(blessIds.size())) cell->setGameInfo(blessIds[i]);
        };
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        if (u && u->advName == advId) fillData();
    });
    KVEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& d) {
        ItemChangeEvent* const* e = eventData<ItemChangeEvent*>(d);
        if (e && *e && (*e)->itemId == VIDEOS_TODAY) fillData();
    });
    fillData();
}

void PanelChallengeBless::fillData() {
    blessIds.clear();
    // Rows whose id is not an integer are skipped. The numeric sort below puts 2 before 10
    // whatever order the map gives.
    if (auto* map = db::get_challenge_bless_db_map())
        for (const auto& [key, row] : *map)
            if (auto n = RecordRead::integer(row.id)) blessIds.push_back(static_cast<int>(*n));
    std::sort(blessIds.begin(), blessIds.end());
    if (listBless) {
        listBless->setNumItems(0);
        listBless->setNumItems(static_cast<int>(blessIds.size()));
    }
    int videos = mItem::Inst ? mItem::Inst->getItemAmount(VIDEOS_TODAY) : 0;
    if (labelAdedCount) labelAdedCount->setText("已累计看广告" + std::to_string(videos) + "次");
    const auto* last = db::get_challenge_bless_db("10");
    // With a needAdCount of 30, for example, 29 videos still show the button and 30 hide it. A
    // missing row "10" hides it too.
    bool offer = last && videos < last->needAdCount;
    if (buttonAd) buttonAd->setVisible(offer);
    if (offer) mgrAdv::statisVideoShow(advId);
}

void PanelChallengeBless::on_click_buttonAd() { mgrAdv::dispatchAdv(advId); }

void PanelChallengeBless::on_click_buttonClose() { close(false); }
