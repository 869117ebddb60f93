/*
 * Exercises UI helpers and small widgets: hit testing, snapshots, paths, flying icons, amount tips
 * and a few text and geometry rules. Nodes that need a stage are added to a Director layer, and
 * frames() moves time on where a result comes later; plain calculations are called directly. The
 * snapshot test also sets static state, the painter and Main's instance, and clears it before it
 * ends.
 */
#include <glm/geometric.hpp>

#include "engine/res/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Main.h"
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
    // The node is 100 x 50 at (200, 300). With a centred anchor its rectangle runs from (150, 275)
    // to (250, 325), so (160, 280) is inside and (260, 310) is not. With the same pivot but no
    // anchor it still runs from (200, 300) to (300, 350), which leaves (190, 310) outside.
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
    // The cases are written in layout units and the hit test takes scaled positions, so each point
    // is multiplied by the content scale.
    float s = engine::ui::Root::instance().contentScale();
    for (const auto& c : cases) {
        n->setPivot(c.pivot.x, c.pivot.y, c.anchor);
        EXPECT_EQ(ToolsUI::isContainGPosFgui(n, c.point * s), c.inside)
            << c.pivot.x << " anchor " << c.anchor << " at " << c.point.x << "," << c.point.y;
    }
}

// The snapshot runs a frame later on the entry component; without it, or with nothing that can
// paint, the callback gets null.
TEST_F(UiToolsTest, DrawToTexturePaintsOnTheNextFrameThroughThePainter) {
    auto* layer = Director::getLayer(PANEL_LAYER::UI);
    auto* n = layer->add(std::make_unique<engine::ui::Component>());
    n->setSize(30, 10);
    int nulls = 0;
    std::vector<std::shared_ptr<engine::Texture>> got;
    // Sorts the answers into textures and nulls, so each step below can tell which kind came and
    // how many.
    auto keep = [&](std::shared_ptr<engine::Texture> t) {
        if (t)
            got.push_back(t);
        else
            ++nulls;
    };
    ToolsUI::drawToTexture(n, 1.0f, keep);
    EXPECT_EQ(nulls, 1);  // no entry component: at once
    auto* holder = engine::Scene::instance().createObject("Main");
    holder->setActive(false);  // holds the component without starting the game
    Main::Inst = holder->addComponent<Main>();
    std::vector<std::pair<engine::ui::Node*, float>> asked;
    ToolsUI::painter = [&](engine::ui::Node* node, float scale) {
        asked.emplace_back(node, scale);
        // Four bytes for each pixel: the 30 x 10 node at scale 2 gives a 60 x 20 texture and a
        // buffer of 4800 bytes.
        return std::make_shared<engine::Texture>(
            static_cast<int>(node->width() * scale), static_cast<int>(node->height() * scale),
            std::vector<uint8_t>(static_cast<size_t>(node->width() * scale * node->height() * scale * 4)));
    };
    ToolsUI::drawToTexture(n, 2.0f, keep);
    // The call has only noted the request; the painter must not run before the next frame.
    EXPECT_TRUE(asked.empty());
    frames(2);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, n);
    EXPECT_EQ(asked[0].second, 2.0f);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->width(), 60);
    // A node gone before its frame, or no painter, gives null.
    ToolsUI::drawToTexture(n, 1.0f, keep);
    n->dispose();
    frames(2);
    EXPECT_EQ(nulls, 2);
    ToolsUI::painter = nullptr;
    auto* m = layer->add(std::make_unique<engine::ui::Component>());
    ToolsUI::drawToTexture(m, 1.0f, keep);
    frames(2);
    EXPECT_EQ(nulls, 3);
    // Still one painter call: the disposed node never reached the painter, and the last request
    // had none to ask.
    EXPECT_EQ(asked.size(), 1u);
    // Main lets go first, because the scene reset removes the object that holds the component
    // Main::Inst points to.
    Main::reset();
    engine::Scene::instance().reset();
}

TEST_F(UiToolsTest, BezierPathAndLerp) {
    auto path = BezierUtil::GetBezier2Path({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 4);
    // Four steps give the points at t = 0.25, 0.5, 0.75 and 1. The start point is left out, and
    // zero steps give an empty path.
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path.back(), glm::vec3(2, 0, 0));  // ends at the end, starts a quarter along
    EXPECT_NEAR(glm::distance(path[0], BezierUtil::Bezier2({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 0.25f)), 0, 1e-6);
    EXPECT_TRUE(BezierUtil::GetBezier2Path({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 0).empty());
    std::vector<glm::vec3> line = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    // An empty path gives the origin, and positions outside 0 to 1 stop at the ends. Both legs of
    // this line are 10 long, so 0.75 lies halfway up the second one, at (10, 5).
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
    // No frame runs between the two launches and this reading, so it serves as the start of both
    // flights. The end times begin at -1, so a flight that never calls back fails the checks.
    double start = now();
    frames(80);
    EXPECT_NEAR(endA - start, 0.1 + 0.5, 0.05);  // the 0.5 s move outlasts the scale change
    // The curved flight is held to a range, 0.6 to 1.0 s with 0.05 s of slack, and then to its
    // exact target and final scale.
    EXPECT_GE(endB - start, 0.6 - 0.05);
    EXPECT_LE(endB - start, 1.0 + 0.05);
    EXPECT_NEAR(b->x(), 300, 1e-3);
    EXPECT_NEAR(b->y(), 200, 1e-3);
    EXPECT_NEAR(b->scaleX(), 0.5f, 1e-3);
    IconAnim::detachAndPool(a);
    // With an icon just given back to the pool, take must still hand out a usable one.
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
        // Earlier tips may still be on the layer, so the last child is taken as the newest one.
        auto* icon = dynamic_cast<ViewTipIcon*>(layer->getChildAt(layer->numChildren() - 1));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->labelAmount->text(), c.text);
        EXPECT_NEAR(icon->x(), ToolsUI::stageCenter().x, 1e-3);
    }
}

TEST_F(UiToolsTest, SmallWidgetRules) {
    // 247 s is 4 x 60 + 7, hence 04:07. A true second argument, or no time left, gives an empty
    // text.
    EXPECT_EQ(CustomSourceBar::leftTimeText(247, false), "04:07");
    EXPECT_EQ(CustomSourceBar::leftTimeText(247, true), "");
    EXPECT_EQ(CustomSourceBar::leftTimeText(0, false), "");

    // The bar is built without a layout, so the test supplies the cursor itself and then calls
    // onCreate by hand.
    CustomRaidBar raid;
    auto cursor = std::make_unique<engine::ui::Image>();
    raid.spriteCuser = raid.add(std::move(cursor));
    raid.onCreate();
    raid.spriteCuser->setX(130);
    EXPECT_EQ(raid.stop(), 2);
    EXPECT_TRUE(raid.isStoped());
    raid.spriteCuser->setX(400);
    // The section is worked out from the cursor's x on each call, even though the bar has already
    // stopped once.
    EXPECT_EQ(raid.stop(), 4);

    CustomDrawPanel pad;
    EXPECT_TRUE(pad.draw({0, 0}));
    EXPECT_TRUE(pad.draw({100, 0}));
    EXPECT_EQ(pad.pointList.size(), 4u);  // 100 / 32 rounds to 3 more points
    // This point lies too close to the last one, well under the spacing of 32, so it is refused.
    EXPECT_FALSE(pad.addPoint({105, 0}));
}

}  // namespace
