/*
 * Declares five thin widgets, a checkbox built on CustomButton and four others built on
 * CustomComponent. Each one names its layout through URL, lists its children in getExportNodeNames
 * and keeps them as plain pointers for other code to use.
 */
#pragma once
// The editor widgets of the debug layouts: they bind their children and do nothing else.
#include <string>

#include "ui/base/CustomButton.h"
#include "ui/base/CustomComponent.h"

namespace engine::ui {
// Forward declarations are enough here because the widgets hold only pointers; the .cpp includes
// the full types that the binding needs.
class Graph;
class Image;
class Slider;
class Text;
class TextInput;
}  // namespace engine::ui

class CustomEditorCheckBox : public CustomButton {
  public:
    // Serves both as the source name and as the key registerDebugWidgets registers the class
    // under, so a change here reaches both.
    static constexpr const char* URL = "ui://debug/CustomEditorCheckBox";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    // The empty body replaces the inherited onCreate, so whatever the base class would do there
    // does not run for this widget.
    void onCreate() override {}
    engine::ui::Image* imageGou = nullptr;
};

class CustomEditorColor : public CustomComponent {
  public:
    static constexpr const char* URL = "ui://debug/CustomEditorColor";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override {}
    // Null until the binding has filled it.
    engine::ui::Text* titleText = nullptr;
    engine::ui::Graph* colorGraph = nullptr;
};

class CustomEditorInput : public CustomComponent {
  public:
    static constexpr const char* URL = "ui://debug/CustomEditorInput";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override {}
    engine::ui::Text* titleText = nullptr;
    engine::ui::TextInput* input = nullptr;
};

class CustomEditorSlider : public CustomComponent {
  public:
    static constexpr const char* URL = "ui://debug/CustomEditorSlider";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override {}
    engine::ui::Text* titleText = nullptr;
    engine::ui::Slider* slider = nullptr;
};

class CustomEditorTextrue : public CustomComponent {
  public:
    static constexpr const char* URL = "ui://debug/CustomEditorTextrue";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override {}
    engine::ui::Text* titleText = nullptr;
    engine::ui::Image* texture = nullptr;
};
