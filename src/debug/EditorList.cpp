/*
 * Runs a pick list in a panel. openList packs its arguments into a ListData that reaches the panel
 * as its context; onLoaded copies it, wires the list and the input, and shows the rows. allItems
 * keeps the full set while curItems holds the entries on show, which onInput rebuilds and the row
 * renderer reads by index. A pick or the close button closes the panel first and then runs its
 * callback.
 */
#include "debug/EditorList.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/List.h"
#include "engine/ui/TextInput.h"
#include "framework/core/Director.h"
#include "ui/base/ExportNode.h"

EditorList* EditorList::openList(std::vector<std::string> items, std::function<void(int)> onSelect, int width,
                                 std::function<void()> onCancel) {
    return Director::openPanel<EditorList>(
        ListData{std::move(items), std::move(onSelect), width, std::move(onCancel)});
}

int EditorList::columnsFor(int width) {
    // A width of 0 or less is one full-width column.
    if (width <= 0) return 1;
    // A width of 120 gives floor(500 / 120) = 4 columns, which onLoaded widens to 125 px each; a
    // width of 600 gives 0, raised to 1.
    return std::max(1, static_cast<int>(std::floor(kListWidth / static_cast<float>(width))));
}

void EditorList::getExportNodeNames() {
    using P = EditorList;
    bindExports(*this, *this, "cc_",
                {exportButton(&P::btnClose, "btnClose", &P::on_click_btnClose),
                 exportField(&P::scrollList, "scrollList"), exportField(&P::input, "input")});
}

void EditorList::onLoaded() {
    // Without a ListData the list is empty.
    if (const auto* d = std::any_cast<ListData>(&context)) data_ = *d;
    allItems = data_.items;
    int columns = columnsFor(data_.width);
    float rowWidth = kListWidth / static_cast<float>(columns);
    if (scrollList) {
        scrollList->itemRenderer = [this, rowWidth](int i, engine::ui::Node* row) {
            if (i < 0 || i >= static_cast<int>(curItems.size()) || !row) return;
            if (auto* b = dynamic_cast<engine::ui::Button*>(row)) b->setTitle(curItems[i]);
            row->setSize(rowWidth, kRowHeight);
            // The row carries its index into curItems, which is how the click handler knows what
            // was picked.
            row->kvData = i;
        };
        scrollList->onClickItem().add([this](engine::ui::Event& e) {
            if (!e.item) return;
            const int* i = std::any_cast<int>(&e.item->kvData);
            if (!i) return;
            int index = *i;
            auto onSelect = data_.onSelect;  // the panel is gone after the close
            close(false);
            if (onSelect) onSelect(index);
        });
        scrollList->setLayout(engine::ui::ListLayout::FlowHorizontal);
        scrollList->setColumns(columns);
    }
    curItems = allItems;
    showRows();
    if (input) input->onChanged().add([this](engine::ui::Event&) { onInput(); });
}

void EditorList::onInput() {
    std::string text = input ? input->text() : std::string();
    curItems.clear();
    // An entry stays only when it equals the whole text, so typing part of a name empties the
    // list; clearing the text brings every entry back.
    for (const auto& item : allItems)
        if (text.empty() || item == text) curItems.push_back(item);
    showRows();
}

void EditorList::showRows() {
    if (!scrollList) return;
    scrollList->setNumItems(static_cast<int>(curItems.size()));
    scrollList->refreshLayout();  // the rows took their width
}

void EditorList::on_click_btnClose() {
    engine::Log::info("---> on_click_btnClose");
    // Copied before the close for the same reason as onSelect: data_ belongs to the panel.
    auto onCancel = data_.onCancel;
    close(false);
    if (onCancel) onCancel();
}
