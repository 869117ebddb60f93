/*
 * Drives the start screen: settings and the SDK decide which optional buttons appear, and taps
 * either call the SDK or open another panel. updateButtonState sets their visibility once on load.
 * After that only the desktop shortcut button is refreshed, when SDK_GET_SHORTCUT_STATE_SUC
 * arrives.
 */
#include "ui/common/PanelSplash.h"

#include "engine/ui/Button.h"
#include "engine/ui/Group.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/ObjExtentions.h"
#include "framework/data/rixa_db.h"
#include "framework/services/mgrSdk.h"
#include "ui/base/ExportNode.h"
#include "ui/common/CustomSourceBar.h"
#include "ui/common/PanelSetting.h"
#include "ui/common/PanelTryToPlay.h"

PanelSplash::PanelSplash() { panelStyle = PANEL_STYLE::FULL; }

void PanelSplash::getExportNodeNames() {
    using P = PanelSplash;
    bindExports(*this, *this, "CC_",
                {exportField(&P::comSourceBar, "comSourceBar"),
                 exportButton(&P::buttonAddDesktop, "buttonAddDesktop", &P::on_click_buttonAddDesktop),
                 exportButton(&P::buttonRewardJump, "buttonRewardJump", &P::on_click_buttonRewardJump),
                 exportScale(&P::buttonPrivacy, "buttonPrivacy", &P::on_click_buttonPrivacy),
                 exportButton(&P::buttonLeisure, "buttonLeisure", &P::on_click_buttonLeisure),
                 exportField(&P::LLT_comJumpSingle, "LLT_comJumpSingle"),
                 exportButton(&P::buttonSetting, "buttonSetting", &P::on_click_buttonSetting)});
    // groupChannelBtn is the one field bound under the lower-case prefix, so it needs a
    // bindExports call of its own.
    bindExports(*this, *this, "cc_", {exportField(&P::groupChannelBtn, "groupChannelBtn")});
}

// The base class does its layout first; the three widgets are placed after it.
void PanelSplash::onWeight() {
    PanelBase::onWeight();
    ObjExtentions::WidgetLeftTop(comSourceBar, false, false);
    ObjExtentions::WidgetLeftTop(buttonSetting, false, false);
    ObjExtentions::WidgetLeftTop(groupChannelBtn, false, false);
}

void PanelSplash::onLoaded() {
    // Runs before the events are registered, so the buttons have a definite state even if no
    // shortcut event ever comes.
    updateButtonState();
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [](const std::any&) {});
    KVEventDispatcher::RegisterEvent(BASE_MSG::SDK_GET_SHORTCUT_STATE_SUC, this,
                                     [this](const std::any&) { updateAddDesktop(); });
    KVEventDispatcher::RegisterEvent(BASE_MSG::SDK_INSTALL_SHORTCUT_SUC, this, [](const std::any&) {});
}

// The button needs both conditions: shortcuts are supported and none is installed yet. With
// support on and a shortcut present it is hidden.
void PanelSplash::updateAddDesktop() {
    if (buttonAddDesktop)
        buttonAddDesktop->setVisible(db::rixa_db::isSupportInstallShortcut && !mgrSdk::isInstallShortcut());
}

void PanelSplash::updateButtonState() {
    updateAddDesktop();
    if (buttonRewardJump) buttonRewardJump->setVisible(mgrSdk::canRewardJumpOtherGame());
    // The same setting shows the advanced-settings button in PanelSetting, and both buttons call
    // openAdvancedSetting.
    if (buttonPrivacy) buttonPrivacy->setVisible(db::rixa_db::b_advanced_setting == 1);
    if (buttonLeisure) buttonLeisure->setVisible(db::rixa_db::isJumpLeisureEnabled);
}

void PanelSplash::on_click_buttonAddDesktop() { mgrSdk::installShortcut(""); }

// Neither this handler nor the one for buttonSetting closes the start screen, so it stays open
// beneath the new panel.
void PanelSplash::on_click_buttonRewardJump() { Director::openPanel<PanelTryToPlay>(); }

void PanelSplash::on_click_buttonPrivacy() { mgrSdk::openAdvancedSetting(); }

void PanelSplash::on_click_buttonLeisure() { mgrSdk::openMoreWonderful(); }

void PanelSplash::on_click_buttonSetting() { Director::openPanel<PanelSetting>(); }
