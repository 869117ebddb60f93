/*
 * Declares one class per panel over a shared template, DebugStub, which can sit on either
 * DebugBase or PanelBase. A class states the address of its layout, the pointer fields for its
 * children and the two functions that fill and list them. The fields start out null and are set by
 * the binding in getExportNodeNames, so boundChildren tells something only after that has run. The
 * panels hold plain pointers to their children and delete none of them.
 */
#pragma once
// The editor and preview panels of the debug package whose tools this game does not have: each binds
// its layout's children, and its buttons (close buttons too) only log their handler's name.
#include <string>
#include <vector>

#include "debug/DebugBase.h"
#include "debug/EditorWidgets.h"

namespace engine::ui {
// Forward declarations are enough here because the header only declares pointers to these classes;
// the conversion to Node pointers happens in the source file, which includes the full types.
class Button;
class Component;
class Graph;
class List;
class Loader;
class Text;
class TextInput;
}  // namespace engine::ui

// The common body: layout "ui://debug/<class>", children bound by their exact names.
template <class Base>
class DebugStub : public Base {
  public:
    // The qualified call runs the teardown of whichever base the panel was given. The stubs add no
    // cleanup of their own.
    void Dispose() override { Base::Dispose(); }
    // Nothing is left to do after loading, as the log handlers are attached during binding. Lists
    // and texts stay as the layout provides them.
    void onLoaded() override {}
    // The bound children in field order (null where the layout lacks one).
    virtual std::vector<engine::ui::Node*> boundChildren() const = 0;
};

// The one panel without any child field; its list is empty.
class DebugMeshUvPicker : public DebugStub<DebugBase> {
  public:
    std::string getSourceName() override { return "ui://debug/DebugMeshUvPicker"; }
    void getExportNodeNames() override;
    std::vector<engine::ui::Node*> boundChildren() const override;
};

class DebugModelAnim : public DebugStub<DebugBase> {
  public:
    std::string getSourceName() override { return "ui://debug/DebugModelAnim"; }
    void getExportNodeNames() override;
    // The order of the fields below is the order of the returned list, so moving a field means
    // moving its entry in the source file too.
    std::vector<engine::ui::Node*> boundChildren() const override;
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnSelectModel = nullptr;
    engine::ui::Button* btnSelectAnim1 = nullptr;
    engine::ui::Button* btnSelectAnim2 = nullptr;
    engine::ui::Button* btnPlay = nullptr;
    engine::ui::Button* btnLoop = nullptr;
    // A custom widget and not a plain engine one; its type comes from EditorWidgets.h. It is
    // returned as a Node like the rest.
    CustomEditorSlider* speedSliderNode = nullptr;
    engine::ui::Button* btnSelectEffect = nullptr;
    engine::ui::Button* btnPlayEffect = nullptr;
    engine::ui::Button* btnStopEffect = nullptr;
    engine::ui::Text* modelIdText = nullptr;
    engine::ui::Text* animIdText1 = nullptr;
    engine::ui::Text* animIdText2 = nullptr;
    engine::ui::Text* speedText = nullptr;
    engine::ui::Text* effectText = nullptr;
};

// Its single child is the close button, so the returned list has one entry, null when the layout
// lacks it.
class DebugOffScreenRender : public DebugStub<DebugBase> {
  public:
    std::string getSourceName() override { return "ui://debug/DebugOffScreenRender"; }
    void getExportNodeNames() override;
    std::vector<engine::ui::Node*> boundChildren() const override;
    engine::ui::Button* btnClose = nullptr;
};

class DebugSoundIdPreview : public DebugStub<DebugBase> {
  public:
    std::string getSourceName() override { return "ui://debug/DebugSoundIdPreview"; }
    void getExportNodeNames() override;
    std::vector<engine::ui::Node*> boundChildren() const override;
    engine::ui::Button* btnClose = nullptr;
    // Bound but never filled by this class; nothing reacts to the search box either.
    engine::ui::List* spineList = nullptr;
    engine::ui::TextInput* inputSearch = nullptr;
};

class DebugSpinePreview : public DebugStub<DebugBase> {
  public:
    std::string getSourceName() override { return "ui://debug/DebugSpinePreview"; }
    void getExportNodeNames() override;
    std::vector<engine::ui::Node*> boundChildren() const override;
    engine::ui::Button* btnClose = nullptr;
    engine::ui::List* spineList = nullptr;
    // The only field this panel has beyond those of DebugSoundIdPreview.
    engine::ui::List* aniList = nullptr;
    engine::ui::TextInput* inputSearch = nullptr;
};

// The one panel on DebugBase that has children but no close button.
class DebugTest : public DebugStub<DebugBase> {
  public:
    std::string getSourceName() override { return "ui://debug/DebugTest"; }
    void getExportNodeNames() override;
    std::vector<engine::ui::Node*> boundChildren() const override;
    engine::ui::Button* buttonRelease = nullptr;
    engine::ui::Button* buttonReset = nullptr;
    engine::ui::Button* buttonForce1 = nullptr;
    engine::ui::Button* buttonForce2 = nullptr;
    // A Loader and not a button, so it gets no logging handler.
    engine::ui::Loader* touchNode = nullptr;
};

class EditorBoneSearch : public DebugStub<PanelBase> {
  public:
    std::string getSourceName() override { return "ui://debug/EditorBoneSearch"; }
    // The panels built directly on PanelBase give this same fixed name, so it cannot tell them
    // apart; getSourceName can. Those on DebugBase do not override it here.
    std::string PANEL_NAME() const override { return "无效界面"; }
    void getExportNodeNames() override;
    std::vector<engine::ui::Node*> boundChildren() const override;
    engine::ui::TextInput* inputSearch = nullptr;
    engine::ui::List* listRepxRouters = nullptr;
    engine::ui::List* listSelectedRouters = nullptr;
    // A press logs "---> on_click_buttonApply" and leaves the two lists untouched.
    engine::ui::Button* buttonApply = nullptr;
    engine::ui::Button* buttonAddAll = nullptr;
};

// The two dynamic-bone editors share their children and names; each has its own layout.
class DynamicBoneStub : public DebugStub<PanelBase> {
  public:
    // Defined once for both editors, which therefore report the same panel name.
    std::string PANEL_NAME() const override { return "无效界面"; }
    void getExportNodeNames() override;
    std::vector<engine::ui::Node*> boundChildren() const override;
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Component* comRight = nullptr;
    // The two Graph fields are shapes and not lists, although their names contain "List"; the
    // lists themselves are listRouters and listChilds below.
    engine::ui::Graph* bgListRouters = nullptr;
    engine::ui::Graph* bgListChilds = nullptr;
    engine::ui::TextInput* inputSearchModel = nullptr;
    engine::ui::List* listModels = nullptr;
    engine::ui::List* listRouters = nullptr;
    engine::ui::List* listChilds = nullptr;
    // The three buttons are declared in the order apply, remove, add, and the returned list keeps
    // it.
    engine::ui::Button* buttonApplyDynamicBone = nullptr;
    engine::ui::Button* buttonRemoveDynamicBone = nullptr;
    engine::ui::Button* buttonAddDynamicBone = nullptr;
    engine::ui::List* propList = nullptr;
    engine::ui::List* colliderPropList = nullptr;
};

// Only the layout address is its own. Fields, binding and child list come from DynamicBoneStub, so
// a change there reaches this editor and EditorDynamicBoneElse alike.
class EditorDynamicBone : public DynamicBoneStub {
  public:
    std::string getSourceName() override { return "ui://debug/EditorDynamicBone"; }
};

class EditorDynamicBoneElse : public DynamicBoneStub {
  public:
    // Its own address is needed because the inherited binding looks for the same child names in a
    // different layout.
    std::string getSourceName() override { return "ui://debug/EditorDynamicBoneElse"; }
};

class EditorHumanBone : public DebugStub<PanelBase> {
  public:
    std::string getSourceName() override { return "ui://debug/EditorHumanBone"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void getExportNodeNames() override;
    std::vector<engine::ui::Node*> boundChildren() const override;
    // Named buttonClose where the other panels with a close button say btnClose; the log line
    // follows this name.
    engine::ui::Button* buttonClose = nullptr;
    engine::ui::Component* comTop = nullptr;
    engine::ui::TextInput* inputSearchIndex = nullptr;
    engine::ui::TextInput* inputSearchBone = nullptr;
    engine::ui::List* listIndexs = nullptr;
    engine::ui::List* listBones = nullptr;
    engine::ui::List* proList = nullptr;
    engine::ui::Button* buttonAdd = nullptr;
    engine::ui::Button* buttonRemove = nullptr;
    // A check box widget from EditorWidgets.h, bound as a field, so toggling it does not log.
    CustomEditorCheckBox* comScaleChild = nullptr;
    engine::ui::Button* buttonReset = nullptr;
    engine::ui::List* listAnims = nullptr;
};

class EditorModelMaterial : public DebugStub<PanelBase> {
  public:
    std::string getSourceName() override { return "ui://debug/EditorModelMaterial"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void getExportNodeNames() override;
    std::vector<engine::ui::Node*> boundChildren() const override;
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Component* comLeft = nullptr;
    engine::ui::TextInput* input = nullptr;
    engine::ui::List* modelScroll = nullptr;
    engine::ui::List* renderScroll = nullptr;
    engine::ui::List* matScroll = nullptr;
    // The spelling matches the bound name "cc_lightColorScrool". Correcting only the string would
    // make the binding look for a different child.
    engine::ui::List* lightColorScrool = nullptr;
    engine::ui::List* shadowConfigScroll = nullptr;
    engine::ui::List* lightConfigScroll = nullptr;
    engine::ui::List* matTypeList = nullptr;
    engine::ui::List* paramList = nullptr;
};

class EditorSelectorColor : public DebugStub<PanelBase> {
  public:
    std::string getSourceName() override { return "ui://debug/EditorSelectorColor"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void getExportNodeNames() override;
    std::vector<engine::ui::Node*> boundChildren() const override;
    // An input box despite its name. It is declared before the close button, which puts it first
    // in the returned list.
    engine::ui::TextInput* colorText = nullptr;
    engine::ui::Button* btnClose = nullptr;
};

class EditorSelectorTexture : public DebugStub<PanelBase> {
  public:
    std::string getSourceName() override { return "ui://debug/EditorSelectorTexture"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void getExportNodeNames() override;
    std::vector<engine::ui::Node*> boundChildren() const override;
    engine::ui::Button* btnClose = nullptr;
    engine::ui::List* scrollList = nullptr;
    // Bound as a plain field: typing in it does not filter scrollList.
    engine::ui::TextInput* input = nullptr;
};
