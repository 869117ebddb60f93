/*
 * Binds the wheel and its two buttons to the layout with the "cc_" prefix and answers both clicks
 * with a log line; of the two, only the close click changes anything, since it also closes the
 * panel.
 */
#include "modes/normal/PanelTurntable.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "ui/base/ExportNode.h"

void PanelTurntable::getExportNodeNames() {
    bindExports(*this, *this, "cc_",
                {exportField(&PanelTurntable::table, "table"),
                 exportButton(&PanelTurntable::btn_draw, "btn_draw", &PanelTurntable::on_click_btn_draw),
                 exportButton(&PanelTurntable::button_close, "button_close",
                              &PanelTurntable::on_click_button_close)});
}

void PanelTurntable::on_click_btn_draw() { engine::Log::info("---> on_click_btn_draw"); }

void PanelTurntable::on_click_button_close() {
    engine::Log::info("---> on_click_button_close");
    // A close button that left the screen open would trap the player.
    close();
}
