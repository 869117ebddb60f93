/*
 * Connects the children of each panel's layout to its pointer fields and hands them back as a
 * plain list. getExportNodeNames supplies the name-to-field table, with loggingButton for buttons
 * and exportField for the rest, and boundChildren then returns the same fields in declaration
 * order. A child therefore appears in three places: its field in the header, its entry in the
 * table and its place in the list. The widget headers are included because turning the field
 * pointers into Node pointers needs the complete types.
 */
#include "debug/DebugStubs.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/List.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "ui/base/ExportNode.h"

namespace {

// A button whose handler only logs "---> on_click_<field>".
template <class Owner>
ExportNode<Owner> loggingButton(engine::ui::Button* Owner::*member, const char* field, std::string name) {
    // The text is built once, from the field's name and not the node's: field "btnPlay" on node
    // "cc_btnPlay" logs "---> on_click_btnPlay". Being a std::string, it no longer depends on the
    // pointer passed in.
    std::string line = std::string("---> on_click_") + field;
    // The setter captures the member pointer and the text by value, since it runs after
    // loggingButton has returned. The owner arrives as an argument, so nothing here is tied to one
    // panel object.
    return {std::move(name), [member, line](Owner& o, engine::ui::Node* n) {
                auto* b = dynamic_cast<engine::ui::Button*>(n);
                // Assigned even when the cast fails, so a missing node or one that is not a button
                // leaves the field null and gets no handler.
                o.*member = b;
                // The handler takes a copy of the text and holds no reference to the panel.
                if (b) ExportViewTool::bindClickFunc(b, [line] { engine::Log::info(line); });
            }};
}

}  // namespace

// There is no field to fill, so no table is passed.
void DebugMeshUvPicker::getExportNodeNames() {}

// The function is pure virtual in DebugStub, so even a panel without children has to define it to
// be instantiable.
std::vector<engine::ui::Node*> DebugMeshUvPicker::boundChildren() const { return {}; }

void DebugModelAnim::getExportNodeNames() {
    using P = DebugModelAnim;
    // The prefix is empty and each name is written out whole, unlike the menu panels, which pass
    // "cc_" once for the whole table. A new entry here therefore needs its prefix in the string.
    bindExports(
        *this, *this, "",
        {loggingButton(&P::btnClose, "btnClose", "cc_btnClose"),
         loggingButton(&P::btnSelectModel, "btnSelectModel", "cc_btnSelectModel"),
         loggingButton(&P::btnSelectAnim1, "btnSelectAnim1", "cc_btnSelectAnim1"),
         loggingButton(&P::btnSelectAnim2, "btnSelectAnim2", "cc_btnSelectAnim2"),
         loggingButton(&P::btnPlay, "btnPlay", "cc_btnPlay"),
         loggingButton(&P::btnLoop, "btnLoop", "cc_btnLoop"),
         exportField(&P::speedSliderNode, "cc_speedSliderNode"),
         loggingButton(&P::btnSelectEffect, "btnSelectEffect", "cc_btnSelectEffect"),
         loggingButton(&P::btnPlayEffect, "btnPlayEffect", "cc_btnPlayEffect"),
         loggingButton(&P::btnStopEffect, "btnStopEffect", "cc_btnStopEffect"),
         exportField(&P::modelIdText, "cc_modelIdText"), exportField(&P::animIdText1, "cc_animIdText1"),
         exportField(&P::animIdText2, "cc_animIdText2"), exportField(&P::speedText, "cc_speedText"),
         exportField(&P::effectText, "cc_effectText")});
}

// Fifteen entries, one for each field. A null stays in its place, so the positions do not shift
// when the layout lacks a child: speedSliderNode is at index 6 either way.
std::vector<engine::ui::Node*> DebugModelAnim::boundChildren() const {
    return {btnClose,    btnSelectModel,  btnSelectAnim1,  btnSelectAnim2, btnPlay,
            btnLoop,     speedSliderNode, btnSelectEffect, btnPlayEffect,  btnStopEffect,
            modelIdText, animIdText1,     animIdText2,     speedText,      effectText};
}

void DebugOffScreenRender::getExportNodeNames() {
    using P = DebugOffScreenRender;
    // The close button goes through loggingButton as well, so pressing it writes a log line and
    // does not close the panel.
    bindExports(*this, *this, "", {loggingButton(&P::btnClose, "btnClose", "cc_btnClose")});
}

std::vector<engine::ui::Node*> DebugOffScreenRender::boundChildren() const { return {btnClose}; }

void DebugSoundIdPreview::getExportNodeNames() {
    using P = DebugSoundIdPreview;
    // The search box is spelled with a capital "CC_" while its two siblings use "cc_". The case is
    // part of the name, so it must not be evened out.
    bindExports(*this, *this, "",
                {loggingButton(&P::btnClose, "btnClose", "cc_btnClose"),
                 exportField(&P::spineList, "cc_spineList"), exportField(&P::inputSearch, "CC_inputSearch")});
}

std::vector<engine::ui::Node*> DebugSoundIdPreview::boundChildren() const {
    return {btnClose, spineList, inputSearch};
}

void DebugSpinePreview::getExportNodeNames() {
    using P = DebugSpinePreview;
    // Differs from the sound preview by the second list, aniList, which sits between spineList and
    // the search box in both the table and the returned list.
    bindExports(
        *this, *this, "",
        {loggingButton(&P::btnClose, "btnClose", "cc_btnClose"), exportField(&P::spineList, "cc_spineList"),
         exportField(&P::aniList, "cc_aniList"), exportField(&P::inputSearch, "CC_inputSearch")});
}

std::vector<engine::ui::Node*> DebugSpinePreview::boundChildren() const {
    return {btnClose, spineList, aniList, inputSearch};
}

void DebugTest::getExportNodeNames() {
    using P = DebugTest;
    // Only the four buttons log; touchNode is bound as a plain field and gets no handler from this
    // table.
    bindExports(*this, *this, "",
                {loggingButton(&P::buttonRelease, "buttonRelease", "cc_buttonRelease"),
                 loggingButton(&P::buttonReset, "buttonReset", "cc_buttonReset"),
                 loggingButton(&P::buttonForce1, "buttonForce1", "cc_buttonForce1"),
                 loggingButton(&P::buttonForce2, "buttonForce2", "cc_buttonForce2"),
                 exportField(&P::touchNode, "cc_touchNode")});
}

std::vector<engine::ui::Node*> DebugTest::boundChildren() const {
    return {buttonRelease, buttonReset, buttonForce1, buttonForce2, touchNode};
}

void EditorBoneSearch::getExportNodeNames() {
    using P = EditorBoneSearch;
    // All five names here start with the capital "CC_". The two buttons come last, in the same
    // order as their fields.
    bindExports(*this, *this, "",
                {exportField(&P::inputSearch, "CC_inputSearch"),
                 exportField(&P::listRepxRouters, "CC_listRepxRouters"),
                 exportField(&P::listSelectedRouters, "CC_listSelectedRouters"),
                 loggingButton(&P::buttonApply, "buttonApply", "CC_buttonApply"),
                 loggingButton(&P::buttonAddAll, "buttonAddAll", "CC_buttonAddAll")});
}

std::vector<engine::ui::Node*> EditorBoneSearch::boundChildren() const {
    return {inputSearch, listRepxRouters, listSelectedRouters, buttonApply, buttonAddAll};
}

// Serves both dynamic-bone editors, whose classes add only a layout address. A name changed here
// changes for both layouts at once.
void DynamicBoneStub::getExportNodeNames() {
    using P = DynamicBoneStub;
    // Both spellings of the prefix occur: the close button and the two property lists use "cc_",
    // the other ten names "CC_".
    bindExports(
        *this, *this, "",
        {loggingButton(&P::btnClose, "btnClose", "cc_btnClose"), exportField(&P::comRight, "CC_comRight"),
         exportField(&P::bgListRouters, "CC_bgListRouters"), exportField(&P::bgListChilds, "CC_bgListChilds"),
         exportField(&P::inputSearchModel, "CC_inputSearchModel"),
         exportField(&P::listModels, "CC_listModels"), exportField(&P::listRouters, "CC_listRouters"),
         exportField(&P::listChilds, "CC_listChilds"),
         loggingButton(&P::buttonApplyDynamicBone, "buttonApplyDynamicBone", "CC_buttonApplyDynamicBone"),
         loggingButton(&P::buttonRemoveDynamicBone, "buttonRemoveDynamicBone", "CC_buttonRemoveDynamicBone"),
         loggingButton(&P::buttonAddDynamicBone, "buttonAddDynamicBone", "CC_buttonAddDynamicBone"),
         exportField(&P::propList, "cc_propList"), exportField(&P::colliderPropList, "cc_colliderPropList")});
}

// Keep this in step with the fields of DynamicBoneStub; a child added there but not here would be
// bound yet absent from the list.
std::vector<engine::ui::Node*> DynamicBoneStub::boundChildren() const {
    return {btnClose,
            comRight,
            bgListRouters,
            bgListChilds,
            inputSearchModel,
            listModels,
            listRouters,
            listChilds,
            buttonApplyDynamicBone,
            buttonRemoveDynamicBone,
            buttonAddDynamicBone,
            propList,
            colliderPropList};
}

void EditorHumanBone::getExportNodeNames() {
    using P = EditorHumanBone;
    // The close button's field is buttonClose here, not btnClose, so its log line ends in
    // "buttonClose".
    bindExports(
        *this, *this, "",
        {loggingButton(&P::buttonClose, "buttonClose", "CC_buttonClose"),
         exportField(&P::comTop, "CC_comTop"), exportField(&P::inputSearchIndex, "CC_inputSearchIndex"),
         exportField(&P::inputSearchBone, "CC_inputSearchBone"), exportField(&P::listIndexs, "CC_listIndexs"),
         exportField(&P::listBones, "CC_listBones"), exportField(&P::proList, "CC_proList"),
         loggingButton(&P::buttonAdd, "buttonAdd", "CC_buttonAdd"),
         loggingButton(&P::buttonRemove, "buttonRemove", "CC_buttonRemove"),
         exportField(&P::comScaleChild, "CC_comScaleChild"),
         loggingButton(&P::buttonReset, "buttonReset", "CC_buttonReset"),
         exportField(&P::listAnims, "CC_listAnims")});
}

// Buttons, inputs, lists and the check box are mixed, because the order follows the header and not
// the kind of widget.
std::vector<engine::ui::Node*> EditorHumanBone::boundChildren() const {
    return {buttonClose, comTop,    inputSearchIndex, inputSearchBone, listIndexs,  listBones,
            proList,     buttonAdd, buttonRemove,     comScaleChild,   buttonReset, listAnims};
}

void EditorModelMaterial::getExportNodeNames() {
    using P = EditorModelMaterial;
    // comLeft is the one name with the capital "CC_"; the other ten use "cc_". "lightColorScrool"
    // is spelled this way in field and node name alike.
    bindExports(
        *this, *this, "",
        {loggingButton(&P::btnClose, "btnClose", "cc_btnClose"), exportField(&P::comLeft, "CC_comLeft"),
         exportField(&P::input, "cc_input"), exportField(&P::modelScroll, "cc_modelScroll"),
         exportField(&P::renderScroll, "cc_renderScroll"), exportField(&P::matScroll, "cc_matScroll"),
         exportField(&P::lightColorScrool, "cc_lightColorScrool"),
         exportField(&P::shadowConfigScroll, "cc_shadowConfigScroll"),
         exportField(&P::lightConfigScroll, "cc_lightConfigScroll"),
         exportField(&P::matTypeList, "cc_matTypeList"), exportField(&P::paramList, "cc_paramList")});
}

// Eleven entries, of which only the first is a button.
std::vector<engine::ui::Node*> EditorModelMaterial::boundChildren() const {
    return {btnClose,
            comLeft,
            input,
            modelScroll,
            renderScroll,
            matScroll,
            lightColorScrool,
            shadowConfigScroll,
            lightConfigScroll,
            matTypeList,
            paramList};
}

void EditorSelectorColor::getExportNodeNames() {
    using P = EditorSelectorColor;
    // The text box is listed before the close button, as in the header.
    bindExports(
        *this, *this, "",
        {exportField(&P::colorText, "cc_colorText"), loggingButton(&P::btnClose, "btnClose", "cc_btnClose")});
}

// The close button is at index 1 here; in the other panels that have one it is at index 0.
std::vector<engine::ui::Node*> EditorSelectorColor::boundChildren() const { return {colorText, btnClose}; }

void EditorSelectorTexture::getExportNodeNames() {
    using P = EditorSelectorTexture;
    // The scroll list and the input are bound without handlers, so only the close button reacts
    // through this table.
    bindExports(*this, *this, "",
                {loggingButton(&P::btnClose, "btnClose", "cc_btnClose"),
                 exportField(&P::scrollList, "cc_scrollList"), exportField(&P::input, "cc_input")});
}

std::vector<engine::ui::Node*> EditorSelectorTexture::boundChildren() const {
    return {btnClose, scrollList, input};
}
