#pragma once
// A button: a component with a title and an optional icon, press state through its "button"
// controller (pages "up"/"down"), and check or radio selection.
#include "engine/ui/Component.h"

namespace engine::ui {

class Text;
class Loader;

enum class ButtonMode { Common, Check, Radio };

class Button : public Component {
  public:
    Button();

    const std::string& title() const { return title_; }
    void setTitle(std::string t);
    const std::string& icon() const { return icon_; }
    void setIcon(std::string url);
    ButtonMode mode() const { return mode_; }
    void setMode(ButtonMode m) { mode_ = m; }
    bool selected() const { return selected_; }
    void setSelected(bool s);
    bool isDown() const { return down_; }
    // A radio button selects this page of a controller of an ancestor when clicked.
    void setRelatedController(std::string controller, std::string page);

    // The title text child ("title"), made on first use.
    Text* titleField();

    void handleEvent(Event& e) override;
    bool setProperty(std::string_view key, const Json& value) override;
    Json getProperty(std::string_view key) const override;

  protected:
    explicit Button(NodeKind kind);
    void onSizeChanged() override;

  private:
    void setState(bool down);
    std::string title_, icon_;
    ButtonMode mode_ = ButtonMode::Common;
    bool selected_ = false, down_ = false;
    std::string relatedController_, relatedPage_;
};

}  // namespace engine::ui
