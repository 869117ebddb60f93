#pragma once
// A named set of pages on a component; nodes override their properties per page.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventListeners.h"

namespace engine::ui {

class Component;
class Node;

class Controller : public engine::Object {
  public:
    Controller(std::string name, std::vector<std::string> pages);

    const std::string& name() const { return name_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const std::string& pageName(int index) const;
    int pageIndex(std::string_view page) const;  // -1 when missing

    int selectedIndex() const { return selected_; }
    int previousIndex() const { return previous_; }
    // Selecting the current page does nothing; another page applies the overrides and fires
    // the change event once. An index outside the pages is ignored with a warning.
    void setSelectedIndex(int index);
    std::string selectedPage() const;
    void setSelectedPage(std::string_view page);

    // Fired after the page changed; the event's data holds this controller.
    EventListeners& onChanged() { return changed_; }

    Component* owner() const { return owner_; }
    void setOwner(Component* c) { owner_ = c; }
    void addGearTarget(Node* n);

  private:
    std::string name_;
    std::vector<std::string> pages_;
    int selected_ = 0;
    int previous_ = -1;
    Component* owner_ = nullptr;
    std::vector<WeakRef<Node>> targets_;
    EventListeners changed_;
};

}  // namespace engine::ui
