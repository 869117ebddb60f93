// Every shipped piece cell with a "typeState" controller: its pages are in slot order (1 hat, 2 weapon,
// 3 cloth), so page equipType - 1 shows the slot's tag.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/Component.h"
#include "engine/ui/Controller.h"
#include "engine/ui/LayoutCompiler.h"
#include "engine/ui/Package.h"
#include "engine/ui/Root.h"
#include "engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;
using engine::ui::Package;

// The texts of a component and its descendants.
void texts(engine::ui::Node* n, std::vector<std::string>& out) {
    // Walks depth first and takes a node's own text before its children's. Visibility is not
    // looked at here.
    if (auto* t = dynamic_cast<engine::ui::Text*>(n)) out.push_back(t->text());
    if (auto* c = dynamic_cast<engine::ui::Component*>(n))
        for (int i = 0; i < c->numChildren(); ++i) texts(c->getChildAt(i), out);
}
// Compares whole strings, so a longer text that merely contains the tag does not count.
bool has(const std::vector<std::string>& v, const char* s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(SlotTags, EveryPieceCellShowsTheTagOfTheSlotItsPageNames) {
    engine::ui::Root::reset();
    engine::ui::Root::install();
    // Loads the packages in a pass of their own, before objects are created, so that an item which
    // uses another package can find it whatever the folder order.
    for (const auto& dir : fs::directory_iterator(fs::path(GR_SOURCE_DIR) / "assets/Game/fgui")) {
        if (!dir.is_directory()) continue;
        auto r = engine::ui::LayoutCompiler::compileFolder(dir.path().string());
        ASSERT_TRUE(r.ok) << dir.path();
        ASSERT_NE(Package::addPackage(r.bytes), nullptr) << dir.path();
    }
    int cells = 0;
    for (const auto& dir : fs::directory_iterator(fs::path(GR_SOURCE_DIR) / "assets/Game/fgui")) {
        Package* pkg = Package::getByName(dir.path().filename().string());
        // This pass does not test for folders, so an entry without a package of its name is
        // skipped here.
        if (!pkg) continue;
        for (const auto& item : pkg->items()) {
            if (item.kind == "image") continue;
            // obj owns the created tree, and cell and type point into it. They are valid just for
            // this round of the loop.
            auto obj = Package::createObjectFromUrl(item.url());
            auto* cell = dynamic_cast<engine::ui::Component*>(obj.get());
            engine::ui::Controller* type = cell ? cell->getController("typeState") : nullptr;
            if (!type) continue;
            ++cells;
            SCOPED_TRACE(item.url());
            for (int slot = 1; slot <= 3; ++slot) {
                type->setSelectedIndex(slot - 1);
                std::vector<std::string> shown;
                texts(cell, shown);
                // Slot 1 expects neither tag, slot 2 the first and slot 3 the second. Comparing
                // both ways also catches a tag that stays on a wrong page.
                EXPECT_EQ(has(shown, "武"), slot == 2) << "slot " << slot;
                EXPECT_EQ(has(shown, "衣"), slot == 3) << "slot " << slot;
            }
        }
    }
    // Without this lower bound the test would pass when no cell was found, for example after a
    // rename of the controller.
    EXPECT_GE(cells, 4);
    Package::removeAllPackages();
    engine::ui::Root::reset();
}

}  // namespace
