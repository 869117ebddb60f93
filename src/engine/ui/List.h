#pragma once
// A scrolling list of items made from a package item: the item renderer fills item i, numItems
// makes or disposes items, clicks on an item fire the item-click event. Children are clipped.
#include <functional>

#include "engine/ui/Component.h"

namespace engine::ui {

enum class ListLayout { Column, Row, FlowHorizontal, FlowVertical };
enum class ScrollDirection { None, Vertical, Horizontal };

class List : public Component {
  public:
    using ItemRenderer = std::function<void(int index, Node* item)>;

    List();

    const std::string& defaultItem() const { return defaultItem_; }
    void setDefaultItem(std::string url) { defaultItem_ = std::move(url); }
    ItemRenderer itemRenderer;

    int numItems() const { return numChildren(); }
    // Makes items up to n from the default item (disposing those beyond n) and renders each.
    void setNumItems(int n);
    // Adds one item made from url (the default item when empty).
    Node* addItem(std::string_view url = {});
    // Fired with the clicked item in Event::item.
    EventListeners& onClickItem() { return listeners(EventType::ClickItem); }

    ListLayout layout() const { return layout_; }
    void setLayout(ListLayout l);
    float lineGap() const { return lineGap_; }
    float columnGap() const { return columnGap_; }
    void setGaps(float line, float column);
    int columns() const { return columns_; }
    void setColumns(int c);
    ScrollDirection scrollDirection() const { return scroll_; }
    void setScrollDirection(ScrollDirection d) { scroll_ = d; }

    // Scrolling: the offset of the content (0 at the start), bounded by the content size.
    float scrollPos() const { return scrollPos_; }
    void setScrollPos(float p);
    float maxScrollPos() const;
    float contentWidth() const { return contentW_; }
    float contentHeight() const { return contentH_; }
    void scrollToView(int index);
    // The mouse wheel, the desktop's finger: a notch away from the user drags the content down by
    // kWheelDrag (the start comes into view), a notch toward the user drags it up.
    static constexpr float kWheelDrag = 80;
    void scrollByWheel(float notches) { setScrollPos(scrollPos_ - notches * kWheelDrag); }
    // Positions the items again (call after resizing items yourself).
    void refreshLayout();

    void handleEvent(Event& e) override;
    bool setProperty(std::string_view key, const Json& value) override;

  protected:
    void onChildrenChanged() override { refreshLayout(); }
    void onSizeChanged() override { refreshLayout(); }

  private:
    std::string defaultItem_;
    ListLayout layout_ = ListLayout::Column;
    float lineGap_ = 0, columnGap_ = 0;
    int columns_ = 0;
    ScrollDirection scroll_ = ScrollDirection::Vertical;
    float scrollPos_ = 0, contentW_ = 0, contentH_ = 0;
    bool dragging_ = false, layingOut_ = false;
    float dragStart_ = 0, dragStartPos_ = 0;
};

}  // namespace engine::ui
