/*
 * Keeps a list of item texts with one selected index and opens a popup list for picking another. A
 * click toggles the popup; a click on a row closes it, moves the selection and then fires Changed.
 * The popup is a child of the root, held here only by a weak reference, so it has to be closed
 * explicitly when the combo box is disposed.
 */
#include "engine/ui/ComboBox.h"

#include <algorithm>

#include "engine/ui/List.h"
#include "engine/ui/Root.h"
#include "engine/ui/Text.h"

namespace engine::ui {

ComboBox::ComboBox() : Button(NodeKind::ComboBox) {}
ComboBox::~ComboBox() = default;

void ComboBox::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    // Keeps the index, not the text: index 4 with three new items falls back to 0, and an empty
    // list gives -1.
    if (selected_ >= static_cast<int>(items_.size())) selected_ = items_.empty() ? -1 : 0;
    if (selected_ < 0 && !items_.empty()) selected_ = 0;
    setTitle(selected_ >= 0 ? items_[selected_] : "");
}

void ComboBox::setSelectedIndex(int i) {
    // -1 clears the selection; other out-of-range values are ignored, so the items must be in
    // place before an index is chosen.
    if (i < -1 || i >= static_cast<int>(items_.size())) return;
    selected_ = i;
    setTitle(i >= 0 ? items_[i] : "");
}

std::string ComboBox::value() const {
    if (selected_ < 0) return "";
    // values_ may be shorter than items_: with three items and two values, index 2 yields the item
    // text.
    if (selected_ < static_cast<int>(values_.size())) return values_[selected_];
    return items_[selected_];
}

void ComboBox::openPopup() {
    Root* r = root();
    if (!r || popupOpen() || items_.empty()) return;
    float rowH = std::max(40.f, height());
    auto list = std::make_unique<List>();
    list->setName("comboPopup");
    list->setFillColor(Color{1, 1, 1, 1});
    list->setLine(1, Color{29 / 255.f, 53 / 255.f, 87 / 255.f, 1});
    glm::vec2 at = r->globalToLocal(localToGlobal({0, height()}));
    int shown = std::min<int>(static_cast<int>(items_.size()), std::max(1, visibleItemCount));
    list->setXY(at.x, at.y);
    // With five items, visibleItemCount 3 and a height of 30, the list is 3 * 40 = 120 high.
    list->setSize(width(), rowH * shown);
    for (size_t i = 0; i < items_.size(); ++i) {
        auto row = std::make_unique<Text>();
        row->setName("item" + std::to_string(i));
        row->setAutoSize(TextAutoSize::None);
        row->setVerticalAlign(TextVAlign::Middle);
        row->setSize(width(), rowH);
        row->setText(items_[i]);
        list->addChild(std::move(row));
    }
    WeakRef<ComboBox> self(this);
    list->onClickItem().add([self](Event& e) {
        ComboBox* c = self.get();
        if (!c) return;
        auto* l = dynamic_cast<List*>(e.sender);
        // Read before closePopup, which disposes the list.
        int index = l ? l->getChildIndex(e.item) : -1;
        c->closePopup();
        if (index < 0 || index == c->selected_) return;
        c->setSelectedIndex(index);
        Event changed;
        changed.type = EventType::Changed;
        changed.sender = changed.initiator = c;
        c->onChanged().call(changed);
    });
    popup_.reset(r->addChild(std::move(list)));
}

void ComboBox::closePopup() {
    if (Node* p = popup_.get()) p->dispose();
    popup_.reset();
}

void ComboBox::handleEvent(Event& e) {
    Button::handleEvent(e);
    if (e.type == EventType::Click && (e.initiator == this || isAncestorOf(e.initiator)))
        popupOpen() ? closePopup() : openPopup();
}

void ComboBox::dispose() {
    if (isDisposed()) return;
    closePopup();
    Button::dispose();
}

bool ComboBox::setProperty(std::string_view key, const Json& v) {
    auto texts = [&] {
        std::vector<std::string> out;
        // Non-string entries become their JSON text, 5 turning into "5"; anything but an array
        // gives an empty list.
        if (v.is_array())
            for (auto& x : v) out.push_back(x.is_string() ? x.get<std::string>() : x.dump());
        return out;
    };
    if (key == "items") {
        setItems(texts());
    } else if (key == "values") {
        values_ = texts();
    } else if (key == "selectedIndex") {
        setSelectedIndex(v.is_number() ? v.get<int>() : 0);
    } else if (key == "visibleItemCount") {
        visibleItemCount = v.is_number() ? v.get<int>() : 10;
    } else {
        return Button::setProperty(key, v);
    }
    return true;
}

}  // namespace engine::ui
