/*
 * Writes the owned counts of items "2" and "3" into two labels, and the time until item "3" next
 * grows into a third. onCreate fills the counts once; after that an ITEM_CHANGE event refreshes
 * them, while a frame hook redraws the countdown. Both registrations capture this, so dispose
 * undoes them before the base class cleans up.
 */
#include "ui/common/CustomSourceBar.h"

#include <cstdio>

#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Image.h"
#include "engine/ui/Root.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/mAutoIncreaseItem.h"
#include "framework/data/mItem.h"
#include "ui/base/ExportNode.h"

namespace {
// The manager pointers may still be null; a count of 0 or a next time of 0 then stands in, and a
// time of 0 ends up as an empty countdown.
int itemAmount(const std::string& id) { return mItem::Inst ? mItem::Inst->getItemAmount(id) : 0; }
long long nextRegenTime(const std::string& id) {
    return mAutoIncreaseItem::Inst ? mAutoIncreaseItem::Inst->getNextTime(id) : 0;
}
int regenMaxCount(const std::string& id) { return mAutoIncreaseItem::getMaxCount(id); }
long long nowSecond() { return Tools::nowSecond(); }
}  // namespace

CustomSourceBar::~CustomSourceBar() = default;

void CustomSourceBar::getExportNodeNames() {
    bindExports(*this, *this, "CC_",
                {exportField(&CustomSourceBar::imageCoin, "imageCoin"),
                 exportField(&CustomSourceBar::imageEmergy, "imageEmergy"),
                 exportButton(&CustomSourceBar::buttonAdd, "buttonAdd", &CustomSourceBar::on_click_buttonAdd),
                 exportButton(&CustomSourceBar::buttonAddEnergy, "buttonAddEnergy",
                              &CustomSourceBar::on_click_buttonAddEnergy),
                 exportField(&CustomSourceBar::labelItemAmount, "labelItemAmount"),
                 exportField(&CustomSourceBar::labelEmergyAmount, "labelEmergyAmount"),
                 exportField(&CustomSourceBar::labelLeftTime, "labelLeftTime"),
                 exportField(&CustomSourceBar::graphaCoinEff, "graphaCoinEff")});
}

void CustomSourceBar::onCreate() {
    if (buttonAdd) buttonAdd->setVisible(false);
    fillData(-1);
    KVEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this,
                                     [this](const std::any& e) { onMsgItemChange(e); });
    if (labelLeftTime) labelLeftTime->setText("");
    frameHook_ = engine::ui::Root::instance().addFrameHook(this, [this] { tick(); });
}

void CustomSourceBar::dispose() {
    if (frameHook_) engine::ui::Root::instance().removeFrameHook(frameHook_);
    frameHook_ = 0;
    KVEventDispatcher::RemoveEvent(this);
    CustomComponent::dispose();
}

// A negative value means the owned count of item "2" is looked up; 0 or more is shown as given, so
// 0 prints "0". Item "3" is looked up either way.
void CustomSourceBar::fillData(int value) {
    if (labelItemAmount) labelItemAmount->setText(std::to_string(value >= 0 ? value : itemAmount("2")));
    if (labelEmergyAmount) labelEmergyAmount->setText(std::to_string(itemAmount("3")));
}

std::string CustomSourceBar::leftTimeText(long long left, bool full) {
    // Minutes are not split into hours: 247 gives "04:07" and 3700 gives "61:40".
    if (left <= 0 || full) return "";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", left / 60, left % 60);
    return buf;
}

void CustomSourceBar::tick() {
    if (!labelLeftTime) return;
    long long left = nextRegenTime("3") - nowSecond();
    labelLeftTime->setText(leftTimeText(left, itemAmount("3") == regenMaxCount("3")));
}

// The callback runs from the timer 0.01 s later, not inside this call; an empty one is skipped.
void CustomSourceBar::showAddCoinEffect(PanelBase*, std::function<void()> callback) {
    Timer::callLater(
        0.01f,
        [callback] {
            if (callback) callback();
        },
        this);
}
