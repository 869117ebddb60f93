/*
 * Gives RegisterFui one creator for each debug editor widget, keyed by the URL constant that the
 * widget class itself declares, so that a key is never written out twice.
 */
#include "debug/DebugTools.h"

#include "debug/CustomEditorOption.h"
#include "debug/EditorWidgets.h"
#include "ui/base/RegisterFui.h"

void registerDebugWidgets() {
    RegisterFui::provide<CustomEditorCheckBox>(CustomEditorCheckBox::URL);
    RegisterFui::provide<CustomEditorColor>(CustomEditorColor::URL);
    RegisterFui::provide<CustomEditorInput>(CustomEditorInput::URL);
    RegisterFui::provide<CustomEditorOption>(CustomEditorOption::URL);
    RegisterFui::provide<CustomEditorSlider>(CustomEditorSlider::URL);
    RegisterFui::provide<CustomEditorTextrue>(CustomEditorTextrue::URL);
}
