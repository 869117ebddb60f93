/*
 * Shows four switches that mirror stored settings and writes a setting back on each tap. A switch
 * handler derives the wanted value from the page on show, passes it to the owning service, then
 * calls fillData, which redraws all four switches from what the services report. The music and
 * sound taps also feed a hidden sequence that can open the debug menu.
 */
#include "ui/common/PanelSetting.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Group.h"
#include "engine/ui/Text.h"
#include "framework/data/rixa_db.h"
#include "framework/services/ServiceHooks.h"
#include "framework/services/VibrationSetting.h"
#include "framework/services/mgrSdk.h"
#include "ui/base/ExportNode.h"
#include "ui/common/mgrSound.h"
#include "ui/common/mgrVideoRecorder.h"

namespace {

// Gives null for a missing button or a node that is not a Component; both helpers below accept
// that null.
engine::ui::Controller* stateOf(ScaleButton* b) {
    auto* c = b ? dynamic_cast<engine::ui::Component*>(b->guiNode()) : nullptr;
    return c ? c->getController("state") : nullptr;
}

void showState(engine::ui::Controller* c, bool on) {
    if (c) c->setSelectedIndex(on ? 0 : 1);
}

// The tap turns the setting on when the switch shows off (page 1).
bool tapTurnsOn(engine::ui::Controller* c) { return c && c->selectedIndex() == 1; }

}  // namespace

PanelSetting::PanelSetting() { bOpenAndCloseAnim = true; }

void PanelSetting::getExportNodeNames() {
    using P = PanelSetting;
    bindExports(
        *this, *this, "CC_",
        {exportField(&P::labelMail, "labelMail"),
         exportButton(&P::buttonAdvanceSetting, "buttonAdvanceSetting", &P::on_click_buttonAdvanceSetting),
         exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose),
         exportScale(&P::buttonSwitchMusic, "buttonSwitchMusic", &P::on_click_buttonSwitchMusic),
         exportScale(&P::buttonSwitchEffect, "buttonSwitchEffect", &P::on_click_buttonSwitchEffect),
         exportScale(&P::buttonShake, "buttonShake", &P::on_click_buttonShake),
         exportScale(&P::buttonSwithchVideo, "buttonSwithchVideo", &P::on_click_buttonSwithchVideo),
         exportField(&P::groupShake, "groupShake"), exportField(&P::groupVideoRecord, "groupVideoRecord")});
}

// The controllers must be fetched before fillData, which draws through them and skips a null one.
void PanelSetting::onLoaded() {
    musicCtrl = stateOf(buttonSwitchMusic);
    soundCtrl = stateOf(buttonSwitchEffect);
    vibrateCtrl = stateOf(buttonShake);
    videoRecordCtrl = stateOf(buttonSwithchVideo);
    if (groupVideoRecord) groupVideoRecord->setVisible(db::rixa_db::isSupportRecordShare);
    if (buttonAdvanceSetting) buttonAdvanceSetting->setVisible(db::rixa_db::b_advanced_setting == 1);
    if (labelMail) labelMail->setText(db::rixa_db::s_kefu_text);
    fillData();
}

void PanelSetting::fillData() {
    showState(musicCtrl, mgrSound::musicEnabled());
    showState(soundCtrl, mgrSound::soundEnabled());
    // The vibration the game really gives: the player's switch and the channel's support.
    showState(vibrateCtrl, VibrationSetting::isEnabled());
    showState(videoRecordCtrl, mgrVideoRecorder::getUserOpenVideoRecord());
}

#ifndef GR_DEBUG_TAP_SEQUENCE
#define GR_DEBUG_TAP_SEQUENCE ""
#endif

std::vector<PanelSetting::Tap> PanelSetting::debugSequence =
    PanelSetting::parseSequence(GR_DEBUG_TAP_SEQUENCE);

// One bad letter voids the whole text: "msm" gives three taps, while "msx" gives an empty list and
// not the first two taps.
std::vector<PanelSetting::Tap> PanelSetting::parseSequence(std::string_view letters) {
    std::vector<Tap> taps;
    for (char c : letters) {
        if (c == 'm')
            taps.push_back(Tap::Music);
        else if (c == 's')
            taps.push_back(Tap::Sound);
        else
            return {};
    }
    return taps;
}

// countClick is the index of the next expected tap. If the sequence is Music, Sound, a music tap
// raises it to 1 and the sound tap to 2, the full length, which opens the menu. An empty sequence
// stops at the first test, since 0 >= 0.
void PanelSetting::feedSequence(Tap tap) {
    if (bClickWrong || static_cast<size_t>(countClick) >= debugSequence.size()) return;
    if (debugSequence[countClick] != tap) {
        // One wrong tap ends the matching; no method here clears the flag, so the sequence can't
        // be started again on this panel object.
        bClickWrong = true;
        return;
    }
    if (++countClick < static_cast<int>(debugSequence.size())) return;
    bClickWrong = true;  // once per opening
    ++debugOpened;
    // The hook may be unset; debugOpened has gone up even then.
    if (ServiceHooks::openDebugMenu) ServiceHooks::openDebugMenu();
}

void PanelSetting::on_click_buttonSwitchMusic() {
    // The page must be read before fillData redraws it. Page 1 gives true and turns the music on,
    // page 0 gives false.
    mgrSound::setMusicEnabled(tapTurnsOn(musicCtrl));
    fillData();
    feedSequence(Tap::Music);
}

void PanelSetting::on_click_buttonSwitchEffect() {
    mgrSound::setSoundEnabled(tapTurnsOn(soundCtrl));
    fillData();
    feedSequence(Tap::Sound);
}

void PanelSetting::on_click_buttonShake() {
    engine::Log::info("---> on_click_buttonShake");
    VibrationSetting::setEnabled(tapTurnsOn(vibrateCtrl));
    // The switch shows what isEnabled reports, so it can stay off after a tap that asked for on.
    fillData();
}

void PanelSetting::on_click_buttonSwithchVideo() {
    mgrVideoRecorder::setUserOpenVideoRecord(tapTurnsOn(videoRecordCtrl));
    fillData();
}

void PanelSetting::on_click_buttonAdvanceSetting() { mgrSdk::openAdvancedSetting(); }
