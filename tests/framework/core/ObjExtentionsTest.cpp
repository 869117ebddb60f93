/*
 * Checks the ObjExtentions helpers that anchor UI nodes to screen edges, detach nodes, search the
 * scene tree and query containers. The anchoring test runs the same two nodes through several
 * screen sizes and compares their shift with a table. Nodes hang under the shared UI root, which
 * is reset around each test.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/Graph.h"
#include "engine/ui/Root.h"
#include "framework/core/ObjExtentions.h"

using engine::ui::Graph;
using engine::ui::Root;

namespace {
struct ObjExtentionsTest : ::testing::Test {
    void SetUp() override { Root::reset(); }
    void TearDown() override { Root::reset(); }
    // The root takes ownership of the node; the returned pointer is only a view of it.
    Graph* node(float x, float y) {
        auto g = std::make_unique<Graph>();
        g->setXY(x, y);
        return static_cast<Graph*>(Root::instance().addChild(std::move(g)));
    }
};
}  // namespace

TEST_F(ObjExtentionsTest, AnchoringKeepsTheDistanceToTheEdgeAndTheVerticalOffsetStopsAt64) {
    // Root sizes in design units: 576 x 1200 (tall phone), 576 x 1152, and 768 x 1024 (wide).
    struct Case {
        float screenW, screenH, dx, dy;
    };
    // The shifts are half of what exceeds 576 x 1024. A height of 1088 gives (1088 - 1024) / 2 =
    // 32, 1152 gives 64, and 1200 would give 88 but is held at 64. A width of 768 gives (768 -
    // 576) / 2 = 96.
    const Case cases[] = {{576, 1200, 0, 64}, {576, 1152, 0, 64}, {576, 1088, 0, 32}, {768, 1024, 96, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenH);
        // A fresh root and fresh nodes for each case, so no origin recorded for an earlier screen
        // size is reused.
        Root::reset();
        Root::instance().setScreenSize(c.screenW, c.screenH);
        Graph* bottom = node(100, 900);
        Graph* rightTop = node(500, 20);
        ObjExtentions::WidgetBottom(bottom);
        ObjExtentions::WidgetRightTop(rightTop);
        EXPECT_FLOAT_EQ(bottom->x(), 100);
        EXPECT_FLOAT_EQ(bottom->y(), 900 + c.dy);
        EXPECT_FLOAT_EQ(rightTop->x(), 500 + c.dx);
        EXPECT_FLOAT_EQ(rightTop->y(), 20 - c.dy);
        // anchoring again works from the design position, never moving twice
        ObjExtentions::WidgetBottom(bottom);
        EXPECT_FLOAT_EQ(bottom->y(), 900 + c.dy);
        EXPECT_TRUE(bottom->hasOriginPos);
        EXPECT_FLOAT_EQ(bottom->originY, 900);
    }
}

TEST_F(ObjExtentionsTest, NodeAndSceneHelpers) {
    Root::instance().setScreenSize(576, 1024);
    Graph* g = node(30, 40);
    EXPECT_FLOAT_EQ(ObjExtentions::GetGlobalPosition(g).x, 30);
    // Ownership passes to the caller, so the node outlives its removal from the root.
    auto taken = ObjExtentions::RemoveSelf(g);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_FALSE(taken->isDisposed());
    // Already detached: there is no parent to take it from, so the result is null.
    EXPECT_EQ(ObjExtentions::RemoveSelf(taken.get()), nullptr);

    engine::SceneObject root("root");
    auto* a = root.createChild("a");
    auto* hit = a->createChild("x");
    root.createChild("x");
    // The search goes down into "a" before trying the next sibling, so the nested "x" wins over
    // the direct child.
    EXPECT_EQ(ObjExtentions::FindChild(&root, "x"), hit);
    EXPECT_EQ(ObjExtentions::FindChild(&root, "root"), nullptr);  // the object itself is excluded

    std::vector<int> v{3, 1, 3};
    EXPECT_EQ(ObjExtentions::IndexOf(v, 3), 0);
    EXPECT_EQ(ObjExtentions::IndexOf(v, 7), -1);
    EXPECT_TRUE(ObjExtentions::Contains(v, 1));
    std::map<std::string, int> m{{"a", 1}, {"b", 2}};
    EXPECT_EQ(ObjExtentions::GetKeys(m), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ObjExtentions::GetValues(m), (std::vector<int>{1, 2}));
}
