#pragma once
// An option chooser of the debug layouts: a title and a combo box of option texts; the chosen
// option's value is kept as the widget's value. Values are objects compared by identity.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/base/CustomComponent.h"

namespace engine::ui {
class ComboBox;
class Text;
}  // namespace engine::ui

class CustomEditorOption : public CustomComponent {
  public:
    static constexpr const char* URL = "ui://debug/CustomEditorOption";
    // A value object; null is the empty value.
    using Value = std::shared_ptr<const std::any>;

    struct CustomOptionData {
        std::string desc;
        Value value;
        CustomOptionData() = default;
        CustomOptionData(std::string d, Value v) : desc(std::move(d)), value(std::move(v)) {}
        // An option with a new value object holding v.
        CustomOptionData(std::string d, std::any v)
            : desc(std::move(d)), value(std::make_shared<const std::any>(std::move(v))) {}
    };

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override {}

    void setTitle(const std::string& text);
    // The combo box shows the options' texts in order.
    void init(std::vector<CustomOptionData> options);
    // Keeps the value and selects every option whose value is that very object (the last one wins); an
    // empty value is ignored.
    void setValue(const Value& value);
    const Value& getValue() const { return _value; }
    // Adds one more change handler: the value becomes the selected option's, then the callback runs.
    void onChangeCallback(std::function<void(const Value&)> callback);

    Value _value;
    std::vector<CustomOptionData> _options;
    engine::ui::Text* titleText = nullptr;
    engine::ui::ComboBox* tab = nullptr;
};
