/*
 * Checks effects that a panel plays inside a Graph holder: where the instance is placed, when it
 * goes, and what the caller is told if there is none. The fixture packs a small template and
 * serves it through the background loader, so addEffect may answer some frames later. An instance
 * is reached through its holder and counted in the panel's effs, keyed by template path. The tests
 * follow it with weak references, because it dies with its time, its removal or its panel.
 */
#include <unistd.h>

#include <filesystem>

#include "engine/res/BundleLoader.h"
#include "engine/res/ContentPacker.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graph.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/ResLoader.h"
#include "framework/assets/mgrDownload.h"
#include "engine/render/MeshRenderer.h"
#include "framework/assets/AssetsFixture.h"
#include "framework/core/PanelFixture.h"

namespace {

const std::string kFx = "Assets/Artist/effect/prefab/fx_ui_test.prefab";

// Panels with packed effect templates behind the background loader.
struct PanelEffects : PanelFixture {
    std::string dir;
    engine::ui::Graph* holder = nullptr;
    TestPanel<PANEL_STYLE::DIALOG>* panel = nullptr;

    void SetUp() override {
        AssetsFixture::resetAll();
        PanelFixture::SetUp();
        engine::Scene::instance().reset();  // its hooks again, after the engine's reset
        std::map<std::string, std::string> assets = {
            {kFx, R"({"name":"fx","children":[{"name":"ring","components":[{"type":"MeshRenderer",
                   "mesh":"sphere","color":"#06D6A0"}]}]})"}};
        ASSERT_TRUE(AssetsFixture::servePacked(assets, "gr_effects", dir));
        panel = Director::openPanel<TestPanel<PANEL_STYLE::DIALOG>>();
        holder = panel->resNode->add(std::make_unique<engine::ui::Graph>());
        holder->setSize(120, 60);
    }
    void TearDown() override {
        // The loaders are reset before the directory with the packed content is deleted.
        AssetsFixture::resetAll();
        engine::BundleLoader::setContentRoot("");
        std::filesystem::remove_all(dir);
        PanelFixture::TearDown();
    }
    // Adds the effect and waits for it; the instance, or null.
    engine::SceneObject* add(float duration, float scale = 1, const std::string& url = kFx) {
        bool answered = false;
        engine::SceneObject* got = nullptr;
        panel->addEffect(url, holder, duration, scale, [&](engine::SceneObject* o) {
            answered = true;
            got = o;
        });
        // Polls for up to 120 frames (2 s) and stops at the first answer. Null is a valid answer,
        // so answered is checked apart from the pointer.
        for (int i = 0; i < 120 && !answered; ++i) frames(1);
        EXPECT_TRUE(answered);
        return got;
    }
};

TEST_F(PanelEffects, AnEffectIsCentredInItsHolderOnTheUiLayerAndGoesAfterItsTime) {
    engine::SceneObject* fx = add(0.5f, 2);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(holder->nativeSceneObject(), fx);
    // The holder is 120 by 60, so its centre is at 60, 30.
    EXPECT_EQ(fx->localPosition(), glm::vec3(60, 30, 100));
    EXPECT_EQ(fx->localScale(), glm::vec3(2));
    // The camera does not draw it: it and its parts are on the UI layer.
    EXPECT_EQ(fx->layer(), engine::Layers::nameToLayer("UI"));
    EXPECT_EQ(fx->child(0)->layer(), engine::Layers::nameToLayer("UI"));
    ASSERT_EQ(panel->effs[kFx].size(), 1u);
    engine::WeakRef<engine::SceneObject> ref(fx);
    // 24 frames are 0.4 s, short of the 0.5 s asked for; the 12 after them make 0.6 s, past it.
    frames(24);  // 0.4 s
    EXPECT_TRUE(ref);
    frames(12);
    EXPECT_FALSE(ref);
    EXPECT_EQ(holder->nativeSceneObject(), nullptr);
    EXPECT_TRUE(panel->effs[kFx].empty());
}

TEST_F(PanelEffects, AKeptEffectStaysUntilRemovedOrTheScreenCloses) {
    engine::WeakRef<engine::SceneObject> first(add(0));
    ASSERT_TRUE(first);
    // A duration of 0 sets no time limit: two seconds on, the effect is still there.
    frames(120);
    EXPECT_TRUE(first);
    // Another holder's effects are not touched by removing this one's.
    engine::ui::Graph* other = panel->resNode->add(std::make_unique<engine::ui::Graph>());
    panel->addEffect(kFx, other, 0, 1);
    frames(5);
    ASSERT_EQ(panel->effs[kFx].size(), 2u);
    // Removal goes by path and holder together: both effects share the path, and the other
    // holder's stays.
    panel->removeEffect(kFx, holder);
    frames(1);
    EXPECT_FALSE(first);
    ASSERT_EQ(panel->effs[kFx].size(), 1u);
    engine::WeakRef<engine::SceneObject> second(other->nativeSceneObject());
    ASSERT_TRUE(second);
    panel->close(true);
    frames(1);
    EXPECT_FALSE(second);
}

TEST_F(PanelEffects, AMissingTemplateOrAClosedScreenAnswersNull) {
    EXPECT_EQ(add(0, 1, "Assets/Artist/effect/prefab/none.prefab"), nullptr);
    EXPECT_EQ(holder->nativeSceneObject(), nullptr);
    bool answered = false;
    // Non-null at the start, so the null at the end shows that the callback wrote it.
    engine::SceneObject* got = reinterpret_cast<engine::SceneObject*>(1);
    panel->addEffect(kFx, holder, 0, 1, [&](engine::SceneObject* o) {
        answered = true;
        got = o;
    });
    // Closed before a frame has passed since the request. The callback must still come, with null,
    // and the last check finds no renderer left in the scene.
    panel->close(true);
    for (int i = 0; i < 120 && !answered; ++i) frames(1);
    EXPECT_TRUE(answered);
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(engine::Scene::instance().findComponents<engine::MeshRenderer>(true).empty());
}

}  // namespace
