#pragma once
// A drop-down choice (debug screens): a click opens a list of the item texts on the root; picking
// one selects it, shows it as the title and fires Changed.
#include <string>
#include <vector>

#include "engine/ui/Button.h"

namespace engine::ui {

class List;

class ComboBox : public Button {
  public:
    ComboBox();
    ~ComboBox() override;

    const std::vector<std::string>& items() const { return items_; }
    void setItems(std::vector<std::string> items);
    const std::vector<std::string>& values() const { return values_; }
    void setValues(std::vector<std::string> v) { values_ = std::move(v); }
    int selectedIndex() const { return selected_; }
    // Selecting from code does not fire Changed.
    void setSelectedIndex(int i);
    std::string value() const;
    int visibleItemCount = 10;

    bool popupOpen() const { return popup_.get() != nullptr; }
    void openPopup();
    void closePopup();

    void handleEvent(Event& e) override;
    bool setProperty(std::string_view key, const Json& value) override;
    void dispose() override;

  private:
    std::vector<std::string> items_, values_;
    int selected_ = -1;
    WeakRef<Node> popup_;
};

}  // namespace engine::ui
