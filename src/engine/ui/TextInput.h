#pragma once
// An editable single- or multi-line text field (debug screens); typed text arrives through the root
// while it has focus, which a click gives it.
#include "engine/input/InputEvent.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class TextInput : public Text {
  public:
    TextInput();

    const std::string& promptText() const { return prompt_; }
    void setPromptText(std::string p) { prompt_ = std::move(p); }
    int maxLength() const { return maxLength_; }
    void setMaxLength(int n) { maxLength_ = n; }
    bool editable() const { return editable_; }
    void setEditable(bool e) { editable_ = e; }

    // Appends typed text (cut at maxLength code points); fires Changed.
    void insertText(std::string_view utf8);
    // Backspace removes the last code point, Enter fires Submit, Escape drops the focus.
    void handleKey(Key k);
    EventListeners& onSubmit() { return listeners(EventType::Submit); }

    void handleEvent(Event& e) override;
    bool setProperty(std::string_view key, const Json& value) override;

  private:
    void fire(EventType t);
    std::string prompt_;
    int maxLength_ = 0;  // 0: unlimited
    bool editable_ = true;
};

}  // namespace engine::ui
