/*
 * Keeps a saved on/off switch and lets vibration through to mgrSdk only while both the switch and
 * rixa_db's support flag are on.
 */
#include "framework/services/VibrationSetting.h"

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/rixa_db.h"
#include "framework/services/mgrSdk.h"

void VibrationSetting::load() {
    // Reset first, so a missing or empty entry means on, not the previous value.
    enabled = true;
    auto v = FileRecord::getData(KEY);
    if (v && !v->empty()) enabled = Tools::safeParseBool(v);
}

void VibrationSetting::save() { FileRecord::setData(KEY, enabled ? "True" : "False"); }

void VibrationSetting::setEnabled(bool value) {
    enabled = value;
    save();
    if (value) vibrate("");
}

bool VibrationSetting::isEnabled() { return enabled && db::rixa_db::isSupportVibrate; }

void VibrationSetting::vibrate(const std::string& intensity) {
    if (isEnabled()) mgrSdk::vibrate(intensity, std::string("light"), "");
}
