/*
 * Connects the pointer members of the debug widgets to the children of their layouts: each
 * getExportNodeNames hands bindExports a name prefix and pairs of member and child name.
 */
#include "debug/EditorWidgets.h"

#include "engine/ui/Graph.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "ui/base/ExportNode.h"

void CustomEditorCheckBox::getExportNodeNames() {
    // The checkbox passes its prefix in capitals, CC_, while the four other widgets here pass cc_;
    // keep the difference when copying a binding from one class to another.
    bindExports(*this, *this, "CC_", {exportField(&CustomEditorCheckBox::imageGou, "imageGou")});
}

void CustomEditorColor::getExportNodeNames() {
    using P = CustomEditorColor;
    bindExports(*this, *this, "cc_",
                {exportField(&P::titleText, "titleText"), exportField(&P::colorGraph, "colorGraph")});
}

void CustomEditorInput::getExportNodeNames() {
    using P = CustomEditorInput;
    bindExports(*this, *this, "cc_",
                {exportField(&P::titleText, "titleText"), exportField(&P::input, "input")});
}

void CustomEditorSlider::getExportNodeNames() {
    using P = CustomEditorSlider;
    bindExports(*this, *this, "cc_",
                {exportField(&P::titleText, "titleText"), exportField(&P::slider, "slider")});
}

void CustomEditorTextrue::getExportNodeNames() {
    using P = CustomEditorTextrue;
    bindExports(*this, *this, "cc_",
                {exportField(&P::titleText, "titleText"), exportField(&P::texture, "texture")});
}
