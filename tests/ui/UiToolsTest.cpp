#include <glm/geometric.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/PanelFixture.h"
#include "ui/base/BezierUtil.h"
#include "ui/base/ToolsUI.h"
#include "ui/common/CustomDrawPanel.h"
#include "ui/common/CustomRaidBar.h"
#include "ui/common/CustomSourceBar.h"
#include "ui/common/IconAnim.h"
#include "ui/common/ViewTipIcon.h"
#include "ui/common/mgrAlert.h"

namespace {

using UiToolsTest = PanelFixture;

TEST_F(UiToolsTest, HitTestUsesTheRealRectangleWhateverThePivot) {
    auto* layer = Director::getLayer(PANEL_LAYER::UI);
    auto node = std::make_unique<engine::ui::Component>();
    node->setSize(100, 50);
    node->setXY(200, 300);
    auto* n = layer->add(std::move(node));
    struct Case {
        glm::vec2 pivot;
        bool anchor;
        glm::vec2 point;
        bool inside;
    };
    // Pivot without anchor: (x, y) stays the top-left corner. With anchor: (x, y) is the pivot.
    const Case cases[] = {
        {{0, 0}, false, {200, 300}, true},        {{0, 0}, false, {300, 350}, true},
        {{0, 0}, false, {301, 320}, false},       {{0.5f, 0.5f}, false, {210, 310}, true},
        {{0.5f, 0.5f}, false, {190, 310}, false}, {{0.5f, 0.5f}, true, {160, 280}, true},
        {{0.5f, 0.5f}, true, {260, 310}, false},
    };
    float s = engine::ui::Root::instance().contentScale();
    for (const auto& c : cases) {
        n->setPivot(c.pivot.x, c.pivot.y, c.anchor);
        EXPECT_EQ(ToolsUI::isContainGPosFgui(n, c.point * s), c.inside)
            << c.pivot.x << " anchor " << c.anchor << " at " << c.point.x << "," << c.point.y;
    }
}

TEST_F(UiToolsTest, BezierPathAndLerp) {
    auto path = BezierUtil::GetBezier2Path({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 4);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path.back(), glm::vec3(2, 0, 0));  // ends at the end, starts a quarter along
    EXPECT_NEAR(glm::distance(path[0], BezierUtil::Bezier2({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 0.25f)), 0, 1e-6);
    EXPECT_TRUE(BezierUtil::GetBezier2Path({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 0).empty());
    std::vector<glm::vec3> line = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    EXPECT_EQ(ToolsUI::lerpPath({}, 0.5f), glm::vec3(0));
    EXPECT_EQ(ToolsUI::lerpPath(line, -1), line[0]);
    EXPECT_EQ(ToolsUI::lerpPath(line, 2), line[2]);
    EXPECT_EQ(ToolsUI::lerpPath(line, 0.75f), glm::vec3(10, 5, 0));
}

TEST_F(UiToolsTest, StraightFlightEndsAfterItsMoveAndCurvedFlightEndsAtTheTarget) {
    auto* layer = Director::getLayer(PANEL_LAYER::UI_TOP);
    IconAnim* a = layer->add(IconAnim::take());
    IconAnim* b = layer->add(IconAnim::take());
    double endA = -1, endB = -1;
    auto now = [] { return engine::Engine::instance().clock().time(); };
    a->burstOutAndJumpTo2(0.1f, 0.2f, {0, 0}, {100, 100}, 1, [&] { endA = now(); });
    b->burstOutAndJumpTo1(0.1f, 0.5f, {0, 0}, {300, 200}, 0.5f, [&] { endB = now(); });
    double start = now();
    frames(80);
    EXPECT_NEAR(endA - start, 0.1 + 0.5, 0.05);  // the 0.5 s move outlasts the scale change
    EXPECT_GE(endB - start, 0.6 - 0.05);
    EXPECT_LE(endB - start, 1.0 + 0.05);
    EXPECT_NEAR(b->x(), 300, 1e-3);
    EXPECT_NEAR(b->y(), 200, 1e-3);
    EXPECT_NEAR(b->scaleX(), 0.5f, 1e-3);
    IconAnim::detachAndPool(a);
    EXPECT_EQ(IconAnim::take().get() == nullptr, false);
}

TEST_F(UiToolsTest, ItemTipIconShowsTheSignedAmount) {
    struct Case {
        int amount;
        const char* text;
    };
    for (const Case& c : {Case{-2, "-2"}, Case{0, "+0"}, Case{5, "+5"}}) {
        mgrAlert::alertItemTipIcon("2", c.amount, {0, 0});
        auto* layer = Director::getLayer(PANEL_LAYER::TOP);
        auto* icon = dynamic_cast<ViewTipIcon*>(layer->getChildAt(layer->numChildren() - 1));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->labelAmount->text(), c.text);
        EXPECT_NEAR(icon->x(), ToolsUI::stageCenter().x, 1e-3);
    }
}

TEST_F(UiToolsTest, SmallWidgetRules) {
    EXPECT_EQ(CustomSourceBar::leftTimeText(247, false), "04:07");
    EXPECT_EQ(CustomSourceBar::leftTimeText(247, true), "");
    EXPECT_EQ(CustomSourceBar::leftTimeText(0, false), "");

    CustomRaidBar raid;
    auto cursor = std::make_unique<engine::ui::Image>();
    raid.spriteCuser = raid.add(std::move(cursor));
    raid.onCreate();
    raid.spriteCuser->setX(130);
    EXPECT_EQ(raid.stop(), 2);
    EXPECT_TRUE(raid.isStoped());
    raid.spriteCuser->setX(400);
    EXPECT_EQ(raid.stop(), 4);

    CustomDrawPanel pad;
    EXPECT_TRUE(pad.draw({0, 0}));
    EXPECT_TRUE(pad.draw({100, 0}));
    EXPECT_EQ(pad.pointList.size(), 4u);  // 100 / 32 rounds to 3 more points
    EXPECT_FALSE(pad.addPoint({105, 0}));
}

}  // namespace
