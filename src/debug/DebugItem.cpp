/*
 * Edits the held amount of one item at a time. The chosen type decides which ids fill _allItems, a
 * row click stores one id in _curSelectItem, and the add button applies the typed signed amount to
 * that id. Every change of type or amount ends in onSelectType, which reloads the ids and sets the
 * row count again. The list and its rows are tied by index into _allItems and by the id kept in
 * each row's kvData.
 */
#include "debug/DebugItem.h"

#include <climits>

#include "engine/ui/Button.h"
#include "engine/ui/List.h"
#include "engine/ui/TextInput.h"
#include "framework/core/Tools.h"
#include "framework/data/ITEM_CHANGE_REASON.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "ui/base/ExportNode.h"
#include "ui/common/mgrAlert.h"

void DebugItem::getExportNodeNames() {
    using P = DebugItem;
    bindExports(
        *this, *this, "cc_",
        {exportButton(&P::btnClose, "btnClose", &P::on_click_btnClose), exportField(&P::options, "options"),
         exportButton(&P::btnAdd, "btnAdd", &P::on_click_btnAdd), exportField(&P::itemScroll, "itemScroll"),
         exportField(&P::itemInfo, "itemInfo"), exportField(&P::inputBox, "inputBox")});
}

// The renderer and callbacks are set before onSelectType(1) at the end, so the first fill already
// finds them.
void DebugItem::onLoaded() {
    _itemTypes.emplace_back("货币", std::any(1));
    _itemTypes.emplace_back("物品", std::any(2));
    _itemTypes.emplace_back("特殊", std::any(5));
    if (itemScroll) {
        itemScroll->itemRenderer = [this](int i, engine::ui::Node* row) {
            if (i < 0 || i >= static_cast<int>(_allItems.size()) || !row) return;
            const std::string& id = _allItems[i];
            const auto* item = db::get_item_db(id);
            int amount = mItem::Inst ? mItem::Inst->getItemAmount(id) : 0;
            std::string text =
                "[" + id + "]" + (item ? item->name : std::string()) + "    " + std::to_string(amount);
            if (auto* b = dynamic_cast<engine::ui::Button*>(row)) b->setTitle(text);
            // Stored as a std::string because the click handler casts to exactly that type; a row
            // holding anything else is ignored.
            row->kvData = id;
        };
        itemScroll->onClickItem().add([this](engine::ui::Event& e) {
            if (!e.item) return;
            if (const auto* id = std::any_cast<std::string>(&e.item->kvData)) onClickItem(*id);
        });
    }
    if (options) {
        options->setTitle("物品类型");
        options->init(_itemTypes);
        options->onChangeCallback([this](const CustomEditorOption::Value& v) {
            if (const int* type = v ? std::any_cast<int>(v.get()) : nullptr) onSelectType(*type);
        });
    }
    onSelectType(1);
}

void DebugItem::onSelectType(int type) {
    _curItemType = type;
    // The ids are replaced before the row count is set, since the renderer reads them by index.
    _allItems = mItem::getAllItem(type);
    if (itemScroll) itemScroll->setNumItems(static_cast<int>(_allItems.size()));
}

void DebugItem::onClickItem(const std::string& itemId) {
    _curSelectItem = itemId;
    mgrAlert::alertText("选中[" + itemId + "]");
}

// Typing -5 gives a = -5 and count = 5, so five are removed.
void DebugItem::on_click_btnAdd() {
    int a = inputBox ? Tools::safeParseInt(inputBox->text()) : 0;
    if (_curSelectItem.empty()) {
        mgrAlert::alertText("先选择一个物品.");
        return;
    }
    if (a == 0 || !mItem::Inst) return;
    // The lowest int has no positive counterpart: remove the most there can be.
    int count = a == INT_MIN ? INT_MAX : (a < 0 ? -a : a);
    bool changed = a < 0 ? mItem::Inst->subItem(_curSelectItem, count, ITEM_CHANGE_REASON::DEBUG)
                         : mItem::Inst->addItem(_curSelectItem, count, ITEM_CHANGE_REASON::DEBUG);
    // A removal beyond the amount held changes nothing: say so instead of the change.
    if (a < 0 && !changed)
        mgrAlert::alertText("数量不足");
    else
        mgrAlert::alertText("改变[" + _curSelectItem + "]数量" + std::to_string(a));
    onSelectType(_curItemType);
}
