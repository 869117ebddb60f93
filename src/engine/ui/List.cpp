/*
 * Places a list's visible children in a column, a row or wrapped lines, and turns touches into
 * scrolling and item clicks. The work meets in refreshLayout: it measures the content, clamps
 * scrollPos_ to what was measured and then shifts the children by it, so the gap, column and
 * layout setters, setScrollPos and setNumItems all end there. maxScrollPos depends on the content
 * size that the last layout stored. Dragging goes through handleEvent to setScrollPos, and
 * setProperty feeds JSON values into the same setters.
 */
#include "engine/ui/List.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Package.h"
#include "engine/ui/Root.h"

namespace engine::ui {
namespace {
constexpr float kDragThreshold = 10;  // stage pixels before a press becomes a scroll
}

List::List() : Component(NodeKind::List) {
    setClipChildren(true);
    setOpaque(true);
}

// Returns null when no object can be made from the URL. Otherwise the list owns the new child and
// the returned pointer is only borrowed.
Node* List::addItem(std::string_view url) {
    std::string u = url.empty() ? defaultItem_ : std::string(url);
    auto n = Package::createObjectFromUrl(u);
    if (!n) return nullptr;
    return addChild(std::move(n));
}

// A negative n counts as 0. Surplus items go from the end, so the remaining ones keep their
// indices, and every remaining item is rendered again, not just the new ones.
void List::setNumItems(int n) {
    n = std::max(0, n);
    while (numChildren() > n) getChildAt(numChildren() - 1)->dispose();
    while (numChildren() < n)
        if (!addItem()) {
            // Without leaving the loop here, a default item that cannot be made would keep it
            // running for ever, since the child count would not grow.
            Log::warn(str("ui list \"", name(), "\": cannot make item ", defaultItem_));
            break;
        }
    WeakRef<Node> self(this);
    // The count is read on each pass because a renderer may add or remove items.
    for (int i = 0; i < numChildren() && self; ++i) {
        if (!itemRenderer) break;
        // A standard exception from one item is logged and the items after it are still rendered.
        try {
            itemRenderer(i, getChildAt(i));
        } catch (const std::exception& e) {
            Log::error(str("ui list \"", name(), "\" item renderer failed: ", e.what()));
        }
    }
    // The renderer may have resized items, which moves those that follow them.
    if (self) refreshLayout();
}

void List::setLayout(ListLayout l) {
    layout_ = l;
    refreshLayout();
}
void List::setGaps(float line, float column) {
    lineGap_ = line;
    columnGap_ = column;
    refreshLayout();
}
void List::setColumns(int c) {
    columns_ = std::max(0, c);
    refreshLayout();
}

// Content 500 high in a list 300 high can scroll by 200. Content that fits gives 0, as does a list
// with scrolling off.
float List::maxScrollPos() const {
    if (scroll_ == ScrollDirection::Horizontal) return std::max(0.f, contentW_ - width());
    if (scroll_ == ScrollDirection::Vertical) return std::max(0.f, contentH_ - height());
    return 0;
}

void List::setScrollPos(float p) {
    scrollPos_ = std::clamp(p, 0.f, maxScrollPos());
    refreshLayout();
}

// Moves only as far as needed, and not at all for an item fully in view. Child positions already
// have the scroll offset subtracted, so it is added back first. With a view of 100, scrollPos_ 50
// and an item at y 120 with height 40, start is 170 and the end 210 lies beyond 150, so the list
// scrolls to 110 and the item ends at the bottom edge.
void List::scrollToView(int index) {
    Node* n = getChildAt(index);
    if (!n) return;
    bool h = scroll_ == ScrollDirection::Horizontal;
    float start = (h ? n->x() : n->y()) + scrollPos_;
    float size = h ? n->width() : n->height();
    float view = h ? width() : height();
    if (start < scrollPos_)
        setScrollPos(start);
    else if (start + size > scrollPos_ + view)
        setScrollPos(start + size - view);
}

// cx and cy hold the next item's place in unscrolled content, and lineSize the largest cross size
// in the current line. Visible items are placed from zero on each run, so the scroll shift at the
// end does not add up between runs. layingOut_ stops a change made during the layout from starting
// a second one inside it.
void List::refreshLayout() {
    if (layingOut_) return;
    layingOut_ = true;
    float cx = 0, cy = 0, lineSize = 0;
    contentW_ = contentH_ = 0;
    int inLine = 0;
    for (auto& c : children()) {
        Node* n = c.get();
        if (!n->effectiveVisible()) continue;
        switch (layout_) {
            case ListLayout::Column:
                n->setXY(0, cy);
                cy += n->height() + lineGap_;
                contentW_ = std::max(contentW_, n->width());
                // The gap after the last item is not content: three items of 20 with a gap of 5
                // leave cy at 75 and a height of 70.
                contentH_ = cy - lineGap_;
                break;
            case ListLayout::Row:
                n->setXY(cx, 0);
                cx += n->width() + columnGap_;
                contentH_ = std::max(contentH_, n->height());
                contentW_ = cx - columnGap_;
                break;
            case ListLayout::FlowHorizontal: {
                // A column count wraps by number alone and ignores the width. Without one, an item
                // wraps when it would cross the right edge: at width 100 with items of 40 and a
                // gap of 10, the third would start at 100 and wraps. inLine > 0 keeps an item
                // wider than the list from wrapping out of an empty line.
                bool wrap = columns_ > 0 ? inLine >= columns_ : (inLine > 0 && cx + n->width() > width());
                if (wrap) {
                    cx = 0;
                    cy += lineSize + lineGap_;
                    lineSize = 0;
                    inLine = 0;
                }
                n->setXY(cx, cy);
                cx += n->width() + columnGap_;
                lineSize = std::max(lineSize, n->height());
                contentW_ = std::max(contentW_, cx - columnGap_);
                contentH_ = cy + lineSize;
                ++inLine;
                break;
            }
            case ListLayout::FlowVertical: {
                // Here columns_ limits how many items are stacked in one column, not how many
                // columns there are.
                bool wrap = columns_ > 0 ? inLine >= columns_ : (inLine > 0 && cy + n->height() > height());
                if (wrap) {
                    cy = 0;
                    cx += lineSize + columnGap_;
                    lineSize = 0;
                    inLine = 0;
                }
                n->setXY(cx, cy);
                cy += n->height() + lineGap_;
                lineSize = std::max(lineSize, n->width());
                contentH_ = std::max(contentH_, cy - lineGap_);
                contentW_ = cx + lineSize;
                ++inLine;
                break;
            }
        }
    }
    // Must follow the measuring, since maxScrollPos reads the new content size. If removed items
    // shrink the content from 500 to 250 in a view of 200, an offset of 300 falls back to 50.
    scrollPos_ = std::clamp(scrollPos_, 0.f, maxScrollPos());
    if (scrollPos_ != 0)
        for (auto& c : children()) {
            if (scroll_ == ScrollDirection::Horizontal)
                c->setX(c->x() - scrollPos_);
            else
                c->setY(c->y() - scrollPos_);
        }
    layingOut_ = false;
}

void List::handleEvent(Event& e) {
    bool h = scroll_ == ScrollDirection::Horizontal;
    float along = h ? e.position.x : e.position.y;
    // Touch positions are in stage pixels and scrollPos_ is in the list's own units, so drag
    // distances are divided by the root's content scale. At scale 2, moving a finger up by 40
    // pixels scrolls on by 20.
    float scale = root() ? root()->contentScale() : 1.f;
    switch (e.type) {
        case EventType::TouchBegin:
            dragging_ = false;
            dragStart_ = along;
            // Moves are measured from the press and not from the previous move, so clamping at an
            // end loses nothing when the finger turns back.
            dragStartPos_ = scrollPos_;
            if (maxScrollPos() > 0) e.captureTouch();
            break;
        case EventType::TouchMove:
            if (maxScrollPos() <= 0) break;
            if (!dragging_ && std::abs(along - dragStart_) > kDragThreshold) {
                dragging_ = true;
                // Cancels the click of this touch, so that letting go after a scroll does not also
                // choose an item.
                if (Root* r = root()) r->cancelClick(e.touchId);
            }
            if (dragging_) setScrollPos(dragStartPos_ - (along - dragStart_) / scale);
            break;
        case EventType::TouchEnd:
            dragging_ = false;
            break;
        case EventType::Click: {
            // The item is the direct child that holds the clicked node.
            Node* n = e.initiator;
            while (n && n->parent() != this) n = n->parent();
            // A click on the list's own background climbs past the list to null and fires no item
            // event.
            if (!n || n == this) break;
            Event item;
            item.type = EventType::ClickItem;
            item.sender = this;
            item.initiator = e.initiator;
            item.position = e.position;
            item.touchId = e.touchId;
            item.item = n;
            listeners(EventType::ClickItem).call(item);
            break;
        }
        default:
            break;
    }
}

// A value of the wrong type falls back to a default: column layout, vertical scrolling, zero gaps,
// columns or items. "numItems" makes its items at once, so "item" has to be applied before it.
bool List::setProperty(std::string_view key, const Json& v) {
    std::string s = v.is_string() ? v.get<std::string>() : "";
    if (key == "item") {
        defaultItem_ = s;
    } else if (key == "layout") {
        setLayout(s == "row"      ? ListLayout::Row
                  : s == "flow_h" ? ListLayout::FlowHorizontal
                  : s == "flow_v" ? ListLayout::FlowVertical
                                  : ListLayout::Column);
    } else if (key == "lineGap") {
        setGaps(v.is_number() ? v.get<float>() : 0, columnGap_);
    } else if (key == "columnGap") {
        setGaps(lineGap_, v.is_number() ? v.get<float>() : 0);
    } else if (key == "columns") {
        setColumns(v.is_number() ? v.get<int>() : 0);
    } else if (key == "scroll") {
        scroll_ = s == "horizontal" ? ScrollDirection::Horizontal
                  : s == "none"     ? ScrollDirection::None
                                    : ScrollDirection::Vertical;
    } else if (key == "numItems") {
        setNumItems(v.is_number() ? v.get<int>() : 0);
    } else {
        return Component::setProperty(key, v);
    }
    return true;
}

}  // namespace engine::ui
