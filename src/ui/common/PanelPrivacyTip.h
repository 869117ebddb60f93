#pragma once
// The privacy consent: yes stores "bAgree", no asks the host to exit, and two buttons open the
// privacy policy and the user agreement in the document viewer.
#include "framework/core/build_config.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
}

class PanelPrivacyTip : public PanelBase {
  public:
    static inline const std::string AGREE_KEY = "bAgree";
    static constexpr const char* PRIVACY_PATH = "/notice/policy/oppomirelopolicy.json";
    static constexpr const char* AGREEMENT_PATH = "/notice/policy/mirelouseragreement.json";
    // The resource server's base address, from the build's settings.
    static inline std::string policyBaseUrl = build_config::resource_server_url;

    PanelPrivacyTip();
    std::string getSourceName() override { return "ui://channel/PanelPrivacyTip"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    // The prompt is due when the remote switch asks and the player has not agreed yet.
    static bool needsConsent();
    static bool hasAgreed();

    void on_click_buttonPrivacy();
    void on_click_buttonNo();
    void on_click_buttonYes();
    void on_click_buttonPrivacy2();

    engine::ui::Button* buttonPrivacy = nullptr;
    engine::ui::Button* buttonNo = nullptr;
    engine::ui::Button* buttonYes = nullptr;
    engine::ui::Button* buttonPrivacy2 = nullptr;
};
