/*
 * Measures and draws the frame rate: update counts its own calls and refreshes value when the
 * interval is over, while onGUI prints whatever was measured last.
 */
#include "debug/FpsGUI.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/ImmediateGui.h"

FpsGUI::FpsGUI() {
    // Measured from creation.
    _time = static_cast<float>(engine::Engine::instance().clock().time());
    drawer_ = engine::ImmediateGui::addDrawer([this] { onGUI(); });
}

// The drawer's lambda holds this, so it must be removed before the object goes.
FpsGUI::~FpsGUI() { engine::ImmediateGui::removeDrawer(drawer_); }

void FpsGUI::update() {
    _loop += 1;
    double now = engine::Engine::instance().clock().time();
    double elapsed = now - _time;
    if (elapsed >= kInterval) {
        // Divides by the time really elapsed, not by kInterval: 32 frames in 0.52 s give 61.5,
        // stored as 62.
        value = static_cast<int>(std::lround(_loop / elapsed));
        _loop = 0;
        _time = static_cast<float>(now);
    }
}

void FpsGUI::onGUI() {
    engine::ImmediateGui::space(static_cast<float>(offsetSpace));
    engine::GuiStyle style;
    style.fontSize = 30;
    style.textColor = {1, 0, 0, 1};
    engine::ImmediateGui::label("FPS:" + std::to_string(value), style);
}
