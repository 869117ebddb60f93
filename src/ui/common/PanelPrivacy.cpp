/*
 * Loads a policy document over the web and puts its text into the panel. onLoaded takes the title
 * and the url from the context and starts the request; the answer comes back later through
 * onDocument, which first checks that the panel is still there.
 */
#include "ui/common/PanelPrivacy.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/List.h"
#include "engine/ui/Text.h"
#include "framework/assets/KVWebRequest.h"
#include "framework/core/IEventHander.h"
#include "ui/base/ExportNode.h"
#include "ui/common/AdvanceSettingData.h"

PanelPrivacy::PanelPrivacy() {
    panelLayer = PANEL_LAYER::TOP;
    bOpenAndCloseAnim = true;
}

void PanelPrivacy::getExportNodeNames() {
    bindExports(*this, *this, "cc_",
                {exportField(&PanelPrivacy::labelTitle, "labelTitle"),
                 exportField(&PanelPrivacy::text_desc, "text_desc"), exportField(&PanelPrivacy::list, "list"),
                 exportButton(&PanelPrivacy::buttonYes, "buttonYes", &PanelPrivacy::on_click_buttonYes)});
}

void PanelPrivacy::onLoaded() {
    const AdvanceSettingData* data = eventData<AdvanceSettingData>(context);
    // A missing or empty title leaves the layout's own title in place.
    if (data && data->title && !data->title->empty() && labelTitle) labelTitle->setText(*data->title);
    if (text_desc && list) {
        list->adopt(text_desc);
        text_desc->setXY(0, 0);
    }
    if (!data) {
        engine::Log::warn("PanelPrivacy: opened without a document address");
        return;
    }
    KVWebRequest::Init();
    if (KVWebRequest* web = KVWebRequest::Inst()) {
        web->GetRequest(
            data->url, [this](bool ok, const std::string& text) { onDocument(ok, text); }, this);
    }
}

void PanelPrivacy::onDocument(bool success, const std::string& reply) {
    if (!success || isDisposed() || !text_desc) return;
    // With exceptions turned off, malformed JSON gives a discarded value, which fails is_object
    // and so ends in the warning below.
    auto doc = nlohmann::json::parse(reply, nullptr, false);
    if (!doc.is_object() || !doc.contains("policyText")) {
        engine::Log::warn("PanelPrivacy: the document has no policyText");
        return;
    }
    const auto& v = doc["policyText"];
    // A policyText that is not a string is shown as its JSON text, so the number 5 appears as 5.
    text_desc->setText(v.is_string() ? v.get<std::string>() : v.dump());
}
