/*
 * Asks the SDK for this panel's jump list, fills the list once from the reply and turns a tap on a
 * row into a jump. Each row is linked to its game by dataIndex alone: renderItem stores the
 * position in datas there, and onClickItem reads it back.
 */
#include "ui/common/PanelTryToPlay.h"

#include "engine/ui/Button.h"
#include "engine/ui/List.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/services/mgrSdk.h"
#include "ui/base/ExportNode.h"
#include "ui/common/CustomTryPlayWechat.h"

PanelTryToPlay::PanelTryToPlay() { bOpenAndCloseAnim = true; }

void PanelTryToPlay::getExportNodeNames() {
    using P = PanelTryToPlay;
    bindExports(*this, *this, "cc_",
                {exportButton(&P::button_close, "button_close", &P::on_click_button_close),
                 exportField(&P::list, "list")});
}

void PanelTryToPlay::onLoaded() {
    if (list) {
        list->itemRenderer = [this](int i, engine::ui::Node* item) { renderItem(i, item); };
        // Keeps the list empty until a reply has filled datas.
        list->setNumItems(0);
        list->onClickItem().add([this](engine::ui::Event& e) {
            if (auto* item = dynamic_cast<CustomTryPlayWechat*>(e.item)) onClickItem(item);
        });
    }
    mgrSdk::openJump(JUMP_TYPE, 0);
    KVEventDispatcher::RegisterEvent(BASE_MSG::SDK_OPEN_JUMP_RESULT, this, [this](const std::any& e) {
        const SdkStruct::R_openJumpGame* r = eventData<SdkStruct::R_openJumpGame>(e);
        // The same event also answers requests for other jump types, such as the "single" icon, so
        // the type has to match.
        if (r && r->type == JUMP_TYPE) fillData(r->jumpInfo);
    });
}

void PanelTryToPlay::fillData(const std::vector<SdkStruct::JumpInfoData>& data) {
    // An empty reply leaves datas empty, so a later one can still fill the list.
    if (!datas.empty()) return;
    datas = data;
    if (list) list->setNumItems(static_cast<int>(datas.size()));
}

void PanelTryToPlay::renderItem(int index, engine::ui::Node* item) {
    auto* it = dynamic_cast<CustomTryPlayWechat*>(item);
    if (!it || index < 0 || index >= static_cast<int>(datas.size())) return;
    // Written on every render, so a row reused for another position points at the right game.
    it->dataIndex = index;
    const auto& d = datas[index];
    it->setGameInfo(d.url, d.rewards, d.bReceived);
}

void PanelTryToPlay::onClickItem(CustomTryPlayWechat* obj) {
    if (!obj || obj->dataIndex < 0 || obj->dataIndex >= static_cast<int>(datas.size())) return;
    mgrSdk::jumpOtherGame(datas[obj->dataIndex].index, JUMP_TYPE, "");
    close(false);
}
