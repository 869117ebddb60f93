/*
 * Asks for consent and keeps the answer in FileRecord. needsConsent and hasAgreed are static, so a
 * caller can test them before any panel exists. The yes button writes the record that hasAgreed
 * reads; the no button writes nothing and calls the SDK's exit.
 */
#include "ui/common/PanelPrivacyTip.h"

#include "engine/ui/Button.h"
#include "framework/core/Director.h"
#include "framework/data/FileRecord.h"
#include "framework/data/rixa_db.h"
#include "framework/services/mgrSdk.h"
#include "ui/base/ExportNode.h"
#include "ui/common/AdvanceSettingData.h"
#include "ui/common/PanelPrivacy.h"

PanelPrivacyTip::PanelPrivacyTip() {
    panelLayer = PANEL_LAYER::TOP;
    bOpenAndCloseAnim = true;
}

void PanelPrivacyTip::getExportNodeNames() {
    using P = PanelPrivacyTip;
    bindExports(*this, *this, "cc_",
                {exportButton(&P::buttonPrivacy, "buttonPrivacy", &P::on_click_buttonPrivacy),
                 exportButton(&P::buttonNo, "buttonNo", &P::on_click_buttonNo),
                 exportButton(&P::buttonYes, "buttonYes", &P::on_click_buttonYes),
                 exportButton(&P::buttonPrivacy2, "buttonPrivacy2", &P::on_click_buttonPrivacy2)});
}

// A non-empty stored value counts as agreement, even "0"; a missing record or an empty string does
// not.
bool PanelPrivacyTip::hasAgreed() {
    auto v = FileRecord::getData(AGREE_KEY);
    return v && !v->empty();
}

bool PanelPrivacyTip::needsConsent() {
    return db::rixa_db::b_auto_alert_advanced_setting == 1 && !hasAgreed();
}

void PanelPrivacyTip::onLoaded() {
    // Once the player has agreed, reopening the panel no longer offers the refusing button.
    if (buttonNo) buttonNo->setVisible(!hasAgreed());
    if (buttonPrivacy2) buttonPrivacy2->setVisible(db::rixa_db::b_qq_privacy_btn_text == 1);
}

// The nullopt title keeps the viewer's layout title, while the agreement button passes a title of
// its own.
void PanelPrivacyTip::on_click_buttonPrivacy() {
    Director::openPanel<PanelPrivacy>(
        std::any(AdvanceSettingData{policyBaseUrl + PRIVACY_PATH, std::nullopt}));
}

void PanelPrivacyTip::on_click_buttonPrivacy2() {
    Director::openPanel<PanelPrivacy>(
        std::any(AdvanceSettingData{policyBaseUrl + AGREEMENT_PATH, std::string("用户协议")}));
}

void PanelPrivacyTip::on_click_buttonNo() { mgrSdk::thirdExitGame(); }

void PanelPrivacyTip::on_click_buttonYes() {
    FileRecord::setData(AGREE_KEY, "1");
    close(false);
}
