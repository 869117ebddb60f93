/*
 * Checks what panels and widgets do on focus, touches and changed values: duration reports, the
 * touch adapter, the scaling button and the row of digits. Reports go from the panel through
 * KVSdkMiddleware to RecordingBridge, which appends them to the fixture's sent list for counting.
 * The configuration is loaded before a panel opens, as a report needs a row for that panel. The
 * other tests drive nodes directly and read the result, some after a few frames.
 */
#include <map>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "framework/core/PanelFixture.h"
#include "framework/data/CfgLoader.h"
#include "framework/services/KVSdkMiddleware.h"
#include "ui/base/ScaleButton.h"
#include "ui/base/ToolsUI.h"
#include "ui/common/CustomNumberScript.h"

namespace {

// Keeps every command the game sends.
struct RecordingBridge : KVSDKBridge {
    // Not owned: the list belongs to the fixture, and TearDown resets the middleware holding this
    // bridge before the list is destroyed.
    std::vector<std::string>* sent;
    explicit RecordingBridge(std::vector<std::string>* s) : sent(s) {}
    void initSDK(StartCallback onStart, TextCallback) override { onStart(true); }
    void request(const std::string& c, TextCallback) override { sent->push_back(c); }
    void readFile(const std::string&, TextCallback cb) override { cb(""); }
    bool writeFile(const std::string&, const std::string&) override { return true; }
    void deleteFile(const std::string&) override {}
};

// A screen the duration statistics know ("PanelMain" has a ui_statis_duration_db row).
struct Counted : TestPanel<PANEL_STYLE::DIALOG> {
    Counted() { url = "ui://ptest/PanelMain"; }
};

struct PanelHooksTest : PanelFixture {
    void SetUp() override {
        PanelFixture::SetUp();
        engine::Scene::instance().reset();
        ASSERT_TRUE(CfgLoader::loadFromSource());
        KVSdkMiddleware::setBridge(std::make_unique<RecordingBridge>(&sent));
    }
    void TearDown() override {
        KVSdkMiddleware::reset();
        CfgLoader::reset();
        engine::Scene::instance().reset();
        PanelFixture::TearDown();
    }
    // Counts the commands that contain the text, each once however often the text occurs in it.
    int count(const std::string& what) const {
        int n = 0;
        for (auto& s : sent) n += s.find(what) != std::string::npos;
        return n;
    }
    std::vector<std::string> sent;
};

TEST_F(PanelHooksTest, FocusGainAndLossPostOneStageStartAndEnd) {
    Counted* c = Director::openPanel<Counted>();
    EXPECT_EQ(count("levelStart"), 1);
    EXPECT_EQ(count("10001"), 1);
    c->close(true);
    EXPECT_EQ(count("levelComplete"), 1);
    // The start and the end each carry 10001, so the total goes from 1 to 2.
    EXPECT_EQ(count("10001"), 2);
    // A screen without a row reports nothing.
    sent.clear();
    Director::openPanel<TestPanel<PANEL_STYLE::DIALOG>>()->close(true);
    EXPECT_EQ(count("level"), 0);
}

TEST_F(PanelHooksTest, TouchAdapterReportsBeginEndClickAndCancel) {
    auto* layer = Director::getLayer(PANEL_LAYER::UI);
    auto node = std::make_unique<engine::ui::Component>();
    node->setSize(100, 100);
    node->setXY(100, 100);
    node->setOpaque(true);
    auto* n = layer->add(std::move(node));
    std::vector<std::string> seen;
    ToolsUI::registerTouch(n, [&](KVTouchEventContext& t) {
        if (t.bBegin) seen.push_back("begin");
        if (t.bEnd) seen.push_back("end");
        if (t.bCancel) seen.push_back("cancel");
        if (t.bClick) seen.push_back("click");
    });
    auto& root = engine::ui::Root::instance();
    // The node is laid out in UI units while touches come in screen pixels, hence the factor. The
    // point 150, 150 is the middle of the node; 400, 400 is outside it.
    float s = root.contentScale();
    root.touchBegin(0, glm::vec2(150, 150) * s);
    root.touchEnd(0, glm::vec2(150, 150) * s);
    root.touchBegin(0, glm::vec2(150, 150) * s);
    root.touchMove(0, glm::vec2(400, 400) * s);
    root.touchEnd(0, glm::vec2(400, 400) * s);  // captured: the end still arrives, outside
    // The tap gives begin, end and click, the slide begin and cancel: five at least. A release
    // outside is reported as a cancel and not as an end, which is why end occurs once.
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen[0], "begin");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "click"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "end"), 1);
    EXPECT_EQ(seen.back(), "cancel");
}

TEST_F(PanelHooksTest, ScaleButtonSlidingOffReturnsOnce) {
    auto* layer = Director::getLayer(PANEL_LAYER::UI);
    auto* b = layer->add(std::make_unique<engine::ui::Button>());
    b->setSize(100, 100);
    auto sb = std::make_shared<ScaleButton>();
    sb->setGuiNode(b);
    engine::ui::Event e;
    b->onTouchBegin().call(e);
    frames(10);
    EXPECT_NEAR(b->scaleX(), 1.1f, 1e-3);
    b->onRollOut().call(e);
    frames(10);
    EXPECT_NEAR(b->scaleX(), 1.0f, 1e-3);
    EXPECT_FALSE(sb->bTouchBegin);
    // A scale that neither the press nor the return leaves behind: had the late release started
    // the return again, the button would have moved off 0.5.
    b->setScale(0.5f, 0.5f);
    b->onTouchEnd().call(e);  // the release after sliding off does nothing more
    frames(10);
    EXPECT_FLOAT_EQ(b->scaleX(), 0.5f);
}

TEST_F(PanelHooksTest, NumberRowIsCentredAndRedrawsOnlyOnChange) {
    auto& scene = engine::Scene::instance();
    engine::SceneObject* obj = scene.createObject("hp");
    engine::SceneObject* origin = obj->createChild("originNumber");
    // The ten digits are the templates for the shown row, kept inactive so that they do not appear
    // themselves.
    for (char c = '0'; c <= '9'; ++c) origin->createChild(std::string(1, c))->setActive(false);
    engine::SceneObject* row = obj->createChild("showNumber");
    auto* num = obj->addComponent<CustomNumberScript>();
    frames(1);
    num->numberValue = "120";
    frames(1);
    ASSERT_EQ(row->childCount(), 3);
    // Digits stand 0.25 apart with the middle of the row at 0, so of three, digit i sits at (i -
    // 1) * 0.25.
    EXPECT_NEAR(row->child(0)->localPosition().x, -0.25f, 1e-5);
    EXPECT_NEAR(row->child(1)->localPosition().x, 0.0f, 1e-5);
    EXPECT_NEAR(row->child(2)->localPosition().x, 0.25f, 1e-5);
    engine::SceneObject* first = row->child(0);
    frames(1);
    EXPECT_EQ(row->child(0), first);  // same value: nothing rebuilt
}

}  // namespace
