/*
 * Ties a combo box to a list of value objects through their shared index: item i shows the text of
 * _options[i]. init() must fill the list before setValue() can find a matching option.
 */
#include "debug/CustomEditorOption.h"

#include "engine/ui/ComboBox.h"
#include "engine/ui/Text.h"
#include "ui/base/ExportNode.h"

void CustomEditorOption::getExportNodeNames() {
    using P = CustomEditorOption;
    bindExports(*this, *this, "cc_", {exportField(&P::titleText, "titleText"), exportField(&P::tab, "tab")});
}

void CustomEditorOption::setTitle(const std::string& text) {
    if (titleText) titleText->setText(text);
}

void CustomEditorOption::init(std::vector<CustomOptionData> options) {
    _options = std::move(options);
    if (!tab) return;
    std::vector<std::string> texts;
    texts.reserve(_options.size());
    for (const auto& o : _options) texts.push_back(o.desc);
    tab->setItems(std::move(texts));
}

void CustomEditorOption::setValue(const Value& value) {
    if (!value) return;
    // The value is kept even when no option holds it; the selection then stays as it was.
    _value = value;
    for (size_t i = 0; i < _options.size(); ++i)
        if (_options[i].value == value && tab) tab->setSelectedIndex(static_cast<int>(i));
}

void CustomEditorOption::onChangeCallback(std::function<void(const Value&)> callback) {
    if (!tab) return;
    tab->onChanged().add([this, callback](engine::ui::Event&) {
        int i = tab ? tab->selectedIndex() : -1;
        // With no valid selection the old value stays, and the callback still runs with it.
        if (i >= 0 && i < static_cast<int>(_options.size())) _value = _options[i].value;
        if (callback) callback(_value);
    });
}
