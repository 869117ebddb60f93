// Renders a small scene and layout in a real (hidden) window and checks pixels that prove the drawing.
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/FrameRenderer.h"
#include "app/Window.h"
#include "app/XvfbDisplay.h"
#include "app/render/Gl.h"
#include "app/render/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Component.h"
#include "engine/ui/Graph.h"
#include "engine/ui/LayoutCompiler.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Package.h"
#include "engine/ui/Root.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// One read-back pixel without its alpha byte; channels run 0 to 255, held as int so that two
// pixels can be subtracted and compared by absolute difference.
struct Pixel {
    int r, g, b;
};

// Fixture for pixel checks. The suite opens one display, window and renderer, and the first step
// to fail leaves its reason in skipWhy_, which makes SetUp skip the tests. A test fills the Scene,
// RenderSettings and ui::Root singletons, calls frame() to draw them and read the picture back,
// then looks up points with at(). The singletons are reset before and after each test, while the
// renderer carries over from one to the next.
class RenderTest : public ::testing::Test {
  protected:
    // The one size shared by the window, the UI root, the draw and the read-back, so a UI
    // coordinate in these tests is also a pixel coordinate.
    static constexpr int W = 576, H = 1024;
    // One display, window and renderer for the whole suite: X connections outlive windows.
    static void SetUpTestSuite() {
#ifdef __SANITIZE_ADDRESS__
        // The leak checker stops every thread at exit and can crash on the GL driver's: check now,
        // before the driver starts them (the check then does not run again at exit).
        __lsan_do_leak_check();
#endif
        // The order matters: the window needs a display to open on, and the renderer needs the
        // window's GL context. An early return leaves the later pointers null, which
        // TearDownTestSuite allows for.
        display_ = std::make_unique<XvfbDisplay>();
        if (!display_->start(skipWhy_)) return;
        window_ = std::make_unique<Window>();
        std::string err;
        if (!window_->open(W, H, true, err)) {
            skipWhy_ = "no GL window: " + err;
            return;
        }
        renderer_ = std::make_unique<FrameRenderer>();
        // Here renderer_ is already non-null though unusable; it is skipWhy_, not the pointer,
        // that keeps the tests from drawing with it.
        if (!renderer_->init()) skipWhy_ = "renderer failed to start";
    }
    // The X connection stays until the process ends (the GL driver stays loaded, so its own
    // allocations are recognised at exit); the private Xvfb ends with its last client. The context
    // goes now: its rasteriser threads are joined before the leak checker stops the process.
    static void TearDownTestSuite() {
        // The renderer goes first, while the context in which its GL objects live still exists.
        // reset() does nothing on a null pointer, but window_ has to be tested because a failed
        // display start returns before it is made.
        renderer_.reset();
        if (window_) window_->close();
    }
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and the test body does not run. TearDown still does, so
        // that one may touch the singletons but not renderer_, which can be null.
        if (!skipWhy_.empty()) GTEST_SKIP() << skipWhy_;
        Engine::instance().reset();
        Scene::instance().reset();
        ui::Root::reset();
        RenderSettings::instance().reset();
        // Set after Root::reset(), so that the size lands on the root the test will fill.
        ui::Root::instance().setScreenSize(W, H);
    }
    void TearDown() override {
        Scene::instance().reset();
        ui::Root::reset();
        RenderSettings::instance().reset();
    }
    // Draws the current scene and UI, saves a screenshot and returns W * H * 4 bytes of RGBA, with
    // the bottom row first as OpenGL delivers it. Each call draws anew, so a test can change
    // something and compare two frames.
    std::vector<unsigned char> frame() {
        renderer_->draw(W, H);
        glFinish();
        // Kept for looking at: build/<preset>/screenshots/<test>.png
        std::string dir = std::string(GR_BUILD_DIR) + "/screenshots";
        // The result is ignored because the directory already exists from the second frame on.
        // Only the last path component is created, so GR_BUILD_DIR itself must exist.
        mkdir(dir.c_str(), 0755);
        std::string err;
        // The file is named after the test alone, so several frames of one test share a path. The
        // result and err are not looked at: a picture that can't be written does not fail the
        // test.
        saveScreenshot(dir + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                       W, H, err);
        std::vector<unsigned char> px(W * H * 4);
        // Rows follow each other without padding, which is the layout that at() computes its index
        // for and the buffer is sized for.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    // (x, y) with the origin top-left, like the screen.
    static Pixel at(const std::vector<unsigned char>& px, int x, int y) {
        // Flips the row, since the buffer starts at the bottom: (5, 5) is row 1018 of the buffer,
        // so its red byte is at (1018 * 576 + 5) * 4 = 2345492. x and y must lie within the
        // screen, as nothing checks them.
        size_t i = (static_cast<size_t>(H - 1 - y) * W + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    // Adds a coloured object to the scene, which keeps ownership; the pointer is good until the
    // next Scene reset. The mesh stays MeshRenderer's default, and the tests count on that being a
    // box of side 1.
    SceneObject* box(glm::vec3 pos, glm::vec4 color) {
        SceneObject* o = Scene::instance().createObject("box");
        o->setPosition(pos);
        auto* mr = o->addComponent<MeshRenderer>();
        mr->material().color = color;
        return o;
    }
    // The tag lets Camera::main() find this camera. It is left at its default pose, and the tests
    // rely on that being the origin with the view along +z: objects at positive z are in front,
    // those at negative z behind.
    Camera* camera() {
        SceneObject* c = Scene::instance().createObject("cam");
        c->setTag("MainCamera");
        return c->addComponent<Camera>();
    }
    // Static members are destroyed in reverse order at exit, so the display, declared first,
    // outlives the window and the renderer.
    static inline std::unique_ptr<XvfbDisplay> display_;
    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<FrameRenderer> renderer_;
    static inline std::string skipWhy_;
};
}  // namespace

TEST_F(RenderTest, BoxColourAtItsProjectedCentreAndSkyAround) {
    Camera* cam = camera();
    RenderSettings::instance().ambientColor = glm::vec4(1, 1, 1, 1);  // full ambient: colour as given
    SceneObject* b = box(glm::vec3(0, 0, 5), glm::vec4(1, 0, 0, 1));
    auto px = frame();
    glm::vec3 s = cam->worldToScreenPoint(b->position());
    // worldToScreenPoint measures y from the bottom, at() from the top, hence the flip: a screen y
    // of 512 becomes row 511. The same conversion recurs in the tests below.
    Pixel c = at(px, static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 60);
    EXPECT_LT(c.b, 60);
    Pixel corner = at(px, 5, 5);  // sky
    // The sky is near red 91 and blue 248, so a red box spreading into the corner, or a missing
    // sky, falls outside the tolerance of 12.
    EXPECT_NEAR(corner.r, 0x5B, 12);
    EXPECT_NEAR(corner.b, 0xF8, 12);
}

TEST_F(RenderTest, FogTintsFarObjectsTowardsTheFogColour) {
    camera();
    auto& rs = RenderSettings::instance();
    rs.ambientColor = glm::vec4(1, 1, 1, 1);
    rs.fog = true;
    rs.fogColor = glm::vec4(1, 1, 1, 1);
    rs.fogStart = 5;
    rs.fogEnd = 40;
    box(glm::vec3(-1.2f, 0, 4), glm::vec4(0, 0, 1, 1));                            // near: blue
    // White fog over a pure blue box makes the red channel a gauge of the fog. Scaled by 6, this
    // box has its front face at depth 33, which is 28 of the 35 units from fogStart to fogEnd: a
    // linear blend gives 0.8, or red about 204, well above the 150 asked for. The near box lies
    // wholly before fogStart.
    box(glm::vec3(8, 0, 36), glm::vec4(0, 0, 1, 1))->setLocalScale(glm::vec3(6));  // far: washed out
    auto px = frame();
    Camera* cam = Camera::main();
    glm::vec3 sn = cam->worldToScreenPoint(glm::vec3(-1.2f, 0, 4));
    glm::vec3 sf = cam->worldToScreenPoint(glm::vec3(8, 0, 36));
    Pixel near = at(px, static_cast<int>(sn.x), H - 1 - static_cast<int>(sn.y));
    Pixel far = at(px, static_cast<int>(sf.x), H - 1 - static_cast<int>(sf.y));
    EXPECT_LT(near.r, 60);
    EXPECT_GT(near.b, 200);
    EXPECT_GT(far.r, 150) << "far box should be mostly fog";
}

// Each of the three scales has an odd number of negative factors, so its determinant is negative
// and the triangles' winding turns round on screen. Culling that ignored this would drop the outer
// faces and show the inner ones.
TEST_F(RenderTest, MirroredBoxesShowTheirOuterFacesLitAsTheUnmirroredOne) {
    camera();
    SceneObject* sun = Scene::instance().createObject("sun");
    sun->setEulerAngles(glm::vec3(40, 30, 0));
    sun->addComponent<Light>();
    SceneObject* b = box(glm::vec3(0.5f, 0, 5), glm::vec4(0.9f, 0.5f, 0.2f, 1));
    b->setEulerAngles(glm::vec3(20, 35, 0));
    auto plain = frame();
    // A box is symmetric: mirrored, it covers the same pixels with the same faces, lit the same.
    for (glm::vec3 m : {glm::vec3(-1, 1, 1), glm::vec3(1, -1, 1), glm::vec3(-1, -1, -1)}) {
        SCOPED_TRACE(::testing::Message() << m.x << " " << m.y << " " << m.z);
        b->setLocalScale(m);
        auto px = frame();
        int differ = 0, lit = 0;
        // Every fourth pixel both ways gives 144 * 256 = 36864 samples, of which 8 may differ.
        for (int y = 0; y < H; y += 4) {
            for (int x = 0; x < W; x += 4) {
                Pixel p = at(px, x, y), q = at(plain, x, y);
                if (std::abs(p.r - q.r) > 3 || std::abs(p.g - q.g) > 3 || std::abs(p.b - q.b) > 3) ++differ;
                // Counts the bright orange of the lit faces; the sky's high blue keeps it out.
                // Without this count, a box missing from both frames would pass as no difference.
                if (p.r > 200 && p.b < 100) ++lit;
            }
        }
        EXPECT_LE(differ, 8) << "only edge pixels may differ";
        EXPECT_GT(lit, 50) << "the lit faces are missing";
    }
}

TEST_F(RenderTest, AMeshIsDrawnWhileAnyOfItIsInViewAndLeftOutPastTheFogOfTheSkysColour) {
    Camera* cam = camera();
    auto& rs = RenderSettings::instance();
    rs.ambientColor = glm::vec4(1, 1, 1, 1);
    // A road: its centre far behind the camera, its far end ahead.
    box(glm::vec3(0, -2, -60), glm::vec4(0, 1, 0, 1))->setLocalScale(glm::vec3(4, 0.5f, 140));
    auto px = frame();
    // The road runs from z = -130 to 10 and its top is at -2 + 0.25 = -1.75, so this point lies on
    // its surface in front of the camera. Culling by the centre alone would lose it.
    glm::vec3 s = cam->worldToScreenPoint(glm::vec3(0, -1.75f, 6));
    Pixel road = at(px, static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
    EXPECT_GT(road.g, 200);
    EXPECT_LT(road.r, 60);
    int calls = renderer_->lastDrawCalls();
    // One mesh makes one call, so the sky behind it is not part of the count.
    EXPECT_EQ(calls, 1);
    box(glm::vec3(0, 0, -5), glm::vec4(1, 0, 0, 1));  // behind the camera
    frame();
    EXPECT_EQ(renderer_->lastDrawCalls(), calls) << "a box behind the camera still costs a draw";

    // This destroys the first camera along with the boxes, so cam must not be used from here on
    // and a new camera is needed. The render settings are not part of the scene: the full ambient
    // set above stays.
    Scene::instance().reset();
    camera();
    rs.fog = true;
    rs.fogStart = 5;
    rs.fogEnd = 30;
    box(glm::vec3(0, 0, 50), glm::vec4(1, 0, 0, 1))->setLocalScale(glm::vec3(10));  // wholly past the fog
    struct Case {
        glm::vec4 fog;
        int calls;
    };
    // The box's front face is at z = 45, past fogEnd at 30, so it can show nothing but fog. With
    // the fog in the sky's colour it can't be told from the sky and costs no draw; with white fog
    // it stands out against the sky and must still be drawn.
    for (const Case& c : {Case{rs.skyTopColor, 0}, Case{glm::vec4(1, 1, 1, 1), 1}}) {
        rs.fogColor = c.fog;
        px = frame();
        EXPECT_EQ(renderer_->lastDrawCalls(), c.calls);
        Pixel mid = at(px, W / 2, H / 2);
        EXPECT_NEAR(mid.r, c.fog.r * 255, 3) << "past the fog's end only the fog colour shows";
        EXPECT_NEAR(mid.b, c.fog.b * 255, 3);
    }
}

// Round meshes are drawn as light as their size on screen allows: by how far a lighter mesh's outline
// would stray, seen as it is (foreshortened, from its nearest part); what is out of view is not drawn.
TEST_F(RenderTest, RoundMeshesSeenSmallTakeLighterMeshesAndNearOnesTheFine) {
    struct Case {
        const char* what;
        Primitive mesh;
        glm::vec3 position, scale, euler;
        long triangles;  // of the level drawn: sphere 480/224/120/64, capsule 520/252/140/80, cylinder
                         // 80/56/40/32
    };
    // Size on screen goes with scale over depth: a ball of scale 1 at depth 35 shows about 25 px,
    // so one of 0.3 at depth 60 shows 25 * 35 * 0.3 / 60, about 4 px. The two bullets differ only
    // in their turn about x, which points the long axis along the view and lets a lighter level
    // do. The last ball is 50 to the side at depth 10, about 79 degrees off the view's axis.
    const Case cases[] = {
        {"near ball, ~300 px", Primitive::Sphere, {0, 0, 6}, glm::vec3(2), {0, 0, 0}, 480},
        {"ball ~25 px", Primitive::Sphere, {0, 0, 35}, glm::vec3(1), {0, 0, 0}, 224},
        {"far ball ~4 px", Primitive::Sphere, {0, 0, 60}, glm::vec3(0.3f), {0, 0, 0}, 64},
        // 18 px wide, 66 px long if seen from the side; flying away, it shows end-on.
        {"bullet flying away", Primitive::Capsule, {0, 0, 12}, {0.25f, 0.75f, 0.25f}, {90, 0, 0}, 252},
        {"bullet seen from the side", Primitive::Capsule, {0, 0, 12}, {0.25f, 0.75f, 0.25f}, {0, 0, 0}, 520},
        {"thin pillar", Primitive::Cylinder, {0, 0, 30}, {0.2f, 10, 0.2f}, {0, 0, 0}, 32},
        {"ball out of view", Primitive::Sphere, {50, 0, 10}, glm::vec3(1), {0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each row, so that the statistics count this one object. The camera
        // goes with the old scene and has to be made again.
        Scene::instance().reset();
        camera();
        SceneObject* o = Scene::instance().createObject("round");
        o->setPosition(c.position);
        o->setEulerAngles(c.euler);
        o->setLocalScale(c.scale);
        o->addComponent<MeshRenderer>()->mesh = c.mesh;
        frame();
        EXPECT_EQ(renderer_->lastSceneStats().triangles, c.triangles);
        EXPECT_EQ(renderer_->lastSceneStats().instances, c.triangles ? 1 : 0);
    }
}

TEST_F(RenderTest, TextPixelsInsideTheTextAndAHiddenNodeAbsent) {
    auto& root = ui::Root::instance();
    auto bg = std::make_unique<ui::Graph>();
    bg->setXY(0, 0);
    bg->setSize(576, 1024);
    bg->drawRect(0, {0, 0, 0, 1}, {1, 1, 1, 1});
    // White over the whole screen, so that a dark pixel can come only from the text and a node
    // that isn't drawn shows as white.
    root.addChild(std::move(bg));
    auto text = std::make_unique<ui::Text>();
    text->setFontSize(40);
    text->setColor({0, 0, 0, 1});
    text->setText("GATE 123");
    text->setXY(100, 200);
    // The root takes ownership and hands back a plain pointer, kept because the text's measured
    // width and height bound the search below.
    auto* t = static_cast<ui::Text*>(root.addChild(std::move(text)));
    auto hidden = std::make_unique<ui::Graph>();
    hidden->setXY(300, 600);
    hidden->setSize(100, 100);
    hidden->drawRect(0, {0, 0, 0, 1}, {1, 0, 0, 1});
    hidden->setVisible(false);
    root.addChild(std::move(hidden));
    auto shown = std::make_unique<ui::Graph>();
    shown->setXY(300, 800);
    shown->setSize(100, 100);
    shown->drawRect(0, {0, 0, 0, 1}, {0, 1, 0, 1}, 20);
    root.addChild(std::move(shown));
    auto px = frame();
    int dark = 0, outside = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            Pixel p = at(px, x, y);
            bool isDark = p.r < 100 && p.g < 100 && p.b < 100;
            // The text's rectangle with two pixels to spare on the right and bottom, for glyph
            // edges that round outward.
            bool inside = x >= 100 && x < 100 + t->width() + 2 && y >= 200 && y < 200 + t->height() + 2;
            if (isDark && inside) ++dark;
            if (isDark && !inside) ++outside;
        }
    }
    EXPECT_GT(dark, 150) << "text drew no pixels";
    EXPECT_EQ(outside, 0);
    Pixel hiddenPx = at(px, 350, 650);
    EXPECT_GT(hiddenPx.r, 240);
    // Green is the channel that tells: the hidden node is red on white, and red is high in both.
    EXPECT_GT(hiddenPx.g, 240) << "hidden node was drawn";
    Pixel greenPx = at(px, 350, 850);
    EXPECT_LT(greenPx.r, 40);
    EXPECT_GT(greenPx.g, 200);
    // One pixel in from the corner: the corner arc's centre is (320, 820), and 19 * sqrt(2) = 26.9
    // is more than the radius of 20, so the white background shows. A square corner would have red
    // 0 here.
    Pixel roundedCorner = at(px, 301, 801);
    EXPECT_GT(roundedCorner.r, 200) << "corner radius not applied";
}

// A node painted into a texture: its own rectangle only, at the scale asked, children included and
// rows top-down; the screen's framebuffer is left as it was.
TEST_F(RenderTest, NodePaintsIntoATextureOfItsSizeTimesTheScale) {
    auto& root = ui::Root::instance();
    auto box = std::make_unique<ui::Component>();
    box->setXY(200, 300);
    box->setSize(40, 20);
    box->setFillColor(ui::Color{1, 0, 0, 1});
    auto half = std::make_unique<ui::Graph>();
    half->setXY(0, 10);
    half->setSize(40, 10);
    half->drawRect(0, {0, 0, 0, 1}, {0, 0, 1, 1});
    box->addChild(std::move(half));
    auto* b = root.addChild(std::move(box));
    // The node sits at (200, 300) in the root, yet its own top-left corner becomes texel (0, 0).
    // At scale 2 its 40 x 20 units give 80 x 40 texels.
    auto tex = renderer_->paintNode(b, 2.0f);
    ASSERT_TRUE(tex);
    ASSERT_EQ(tex->width(), 80);
    ASSERT_EQ(tex->height(), 40);
    auto texel = [&](int x, int y) {
        const auto& p = tex->pixels();
        size_t i = (static_cast<size_t>(y) * 80 + x) * 4;
        return Pixel{p[i], p[i + 1], p[i + 2]};
    };
    // Texel row 5 is 2.5 units down, in the red fill; row 35 is 17.5 units down, in the blue child
    // that starts at 10. Swapped colours would mean the rows came out upside down.
    Pixel top = texel(40, 5), bottom = texel(40, 35);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 40);
    EXPECT_LT(bottom.r, 40);
    EXPECT_GT(bottom.b, 200);
    EXPECT_EQ(renderer_->paintNode(nullptr, 1.0f), nullptr);
    // The screen still draws in full afterwards.
    auto px = frame();
    // Five units below the box's top, above the blue child. The sky's red is only about 91, so
    // this fails if the screen is no longer the draw target after paintNode.
    Pixel onScreen = at(px, 210, 305);
    EXPECT_GT(onScreen.r, 200);
}

TEST_F(RenderTest, LoaderOfAPictureLessImageDrawsItsColourRoundedByItsRadius) {
    auto r = ui::LayoutCompiler::compileSource(
        R"({"package": "rt", "items": {"coin": {"kind": "image", "color": "#FF0000", "size": [64, 64], "radius": 32},
                                        "tile": {"kind": "image", "color": "#0000FF", "size": [64, 64]}}})",
        "rt.json", "rt");
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    ASSERT_NE(ui::Package::addPackage(r.bytes), nullptr);
    auto& root = ui::Root::instance();
    auto bg = std::make_unique<ui::Graph>();
    bg->setSize(576, 1024);
    bg->drawRect(0, {0, 0, 0, 1}, {1, 1, 1, 1});
    root.addChild(std::move(bg));
    // Shown at 100 instead of 64, the coin's radius grows to 32 * 100 / 64 = 50, a full circle
    // round (250, 250). The point (210, 210) is 40 * sqrt(2) = 56.6 from that centre and so shows
    // the white background, while the tile, which has no radius, is filled right to its corners.
    for (auto [url, y] : {std::pair{"ui://rt/coin", 200.0f}, std::pair{"ui://rt/tile", 400.0f}}) {
        auto loader = std::make_unique<ui::Loader>();
        loader->setXY(200, y);
        loader->setSize(100, 100);  // larger than the item: the radius scales with it
        loader->setUrl(url);
        root.addChild(std::move(loader));
    }
    auto px = frame();
    Pixel coin = at(px, 250, 250);
    EXPECT_GT(coin.r, 200);
    EXPECT_LT(coin.g, 40) << "the icon drew nothing";
    EXPECT_GT(at(px, 210, 210).g, 200) << "the icon is not round";
    Pixel tileCorner = at(px, 202, 402);
    EXPECT_GT(tileCorner.b, 200);
    EXPECT_LT(tileCorner.r, 40) << "a square item lost its corners";
    // Packages are registered globally and neither SetUp nor TearDown removes them, so the test
    // takes its own away.
    ui::Package::removeAllPackages();
}

TEST_F(RenderTest, AParticleBurstIsDrawnAsSoftQuadsAroundItsOrigin) {
    Camera* cam = camera();
    SceneObject* fx = Scene::instance().createObject("fx");
    fx->setPosition(glm::vec3(0, 0, 6));
    auto* ps = fx->addComponent<ParticleSystem>();
    // Stopped and cleared before the settings change, so that the particles counted below come
    // from play() with these settings and not from an earlier start.
    ps->stop(true);
    ps->burstCount = 20;
    ps->emissionRate = 0;
    ps->startSpeed = 0;
    ps->startSize = 1.5f;
    ps->startLifetime = 5;
    ps->startColor = glm::vec4(1, 0.1f, 0.1f, 1);
    ps->endColor = glm::vec4(1, 0.1f, 0.1f, 1);
    ps->play();
    // play() emits the burst at once, without an engine step. With zero speed all 20 stay on the
    // origin, where their soft quads overlap into a solid colour.
    ASSERT_EQ(ps->particles().size(), 20u);
    auto px = frame();
    glm::vec3 s = cam->worldToScreenPoint(fx->position());
    Pixel c = at(px, static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 80);
    EXPECT_LT(c.b, 80);
    // Well outside the quad's radius: sky.
    glm::vec3 side = cam->worldToScreenPoint(fx->position() + glm::vec3(2, 0, 0));
    Pixel out = at(px, static_cast<int>(side.x), H - 1 - static_cast<int>(side.y));
    EXPECT_NEAR(out.r, 0x5B, 12);
    ps->stop(true);
    px = frame();
    c = at(px, static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
    EXPECT_NEAR(c.r, 0x5B, 12) << "a cleared system draws nothing";
}

TEST_F(RenderTest, ParticleSystemsShareOneDrawAndTheNearerShowsOverTheFarther) {
    Camera* cam = camera();
    // Two systems on one line of sight, the near one created first: drawn far to near whatever the
    // scene order, all in one draw.
    auto burst = [](glm::vec3 at, glm::vec4 color) {
        SceneObject* fx = Scene::instance().createObject("fx");
        fx->setPosition(at);
        auto* ps = fx->addComponent<ParticleSystem>();
        ps->stop(true);
        ps->burstCount = 10;
        ps->emissionRate = 0;
        ps->startSpeed = 0;
        ps->startSize = 1.5f;
        ps->startLifetime = 5;
        ps->startColor = color;
        ps->endColor = color;
        ps->play();
        return fx;
    };
    // Drawn in creation order, the far blue burst would cover this red one. Red at the shared
    // centre therefore shows the sorting, and 20 sprites in one call show that both bursts are
    // there.
    SceneObject* nearFx = burst(glm::vec3(0, 0, 5), glm::vec4(1, 0.1f, 0.1f, 1));
    burst(glm::vec3(0, 0, 9), glm::vec4(0.1f, 0.1f, 1, 1));
    auto px = frame();
    glm::vec3 s = cam->worldToScreenPoint(nearFx->position());
    Pixel c = at(px, static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.b, 80);
    EXPECT_EQ(renderer_->lastSceneStats().sprites, 20);
    EXPECT_EQ(renderer_->lastDrawCalls(), 1) << "both systems in one draw (nothing else in the scene)";
}

TEST_F(RenderTest, BlobShadowsDarkenTheGroundOnlyWhileTheLightCastsShadows) {
    Camera* cam = camera();
    RenderSettings::instance().ambientColor = glm::vec4(1, 1, 1, 1);
    box(glm::vec3(0, -1.5f, 6), glm::vec4(1, 1, 1, 1))->setLocalScale(glm::vec3(8, 1, 8));  // top at y -1
    SceneObject* sun = Scene::instance().createObject("sun");
    sun->setEulerAngles(glm::vec3(60, 0, 0));
    auto* light = sun->addComponent<Light>();
    // No direct light: the white ground is lit by the full ambient alone, and a darker spot can
    // only come from the blob. The light still matters for its shadows setting.
    light->intensity = 0;
    SceneObject* figure = Scene::instance().createObject("figure");
    figure->setPosition(glm::vec3(0, -1, 6));
    figure->addComponent<BlobShadow>()->radius = 1;
    glm::vec3 under = cam->worldToScreenPoint(glm::vec3(0, -1, 6));
    // Still on the ground, which reaches 4 units to each side, but outside the blob's radius of 1.
    // It has to stay bright in both modes, so a darkening of the whole ground can't pass for a
    // shadow.
    glm::vec3 away = cam->worldToScreenPoint(glm::vec3(2.5f, -1, 6));
    for (auto mode : {Light::Shadows::None, Light::Shadows::Soft}) {
        light->shadows = mode;
        auto px = frame();
        Pixel u = at(px, static_cast<int>(under.x), H - 1 - static_cast<int>(under.y));
        Pixel a = at(px, static_cast<int>(away.x), H - 1 - static_cast<int>(away.y));
        EXPECT_GT(a.r, 230);
        if (mode == Light::Shadows::None) {
            EXPECT_GT(u.r, 230) << "no shadow without a shadow-casting light";
        } else {
            EXPECT_LT(u.r, 200) << "the ground under the figure is darker";
        }
    }
}

TEST_F(RenderTest, AGraphDrawsTheObjectItHostsInsideItsRectangleOverTheUi) {
    camera();
    auto& root = ui::Root::instance();
    auto bg = std::make_unique<ui::Graph>();
    bg->setSize(576, 1024);
    bg->drawRect(0, {0, 0, 0, 1}, {1, 1, 1, 1});  // white over the whole scene
    root.addChild(std::move(bg));
    auto holder = std::make_unique<ui::Graph>();
    holder->setXY(100, 300);
    holder->setSize(200, 100);
    // A green box 300 design pixels wide centred in the holder: cut at the holder's edges.
    SceneObject* fx = box(glm::vec3(100, 50, 100), glm::vec4(0, 1, 0, 1));
    // Hosted objects are placed in the holder's own pixels: centred at 100 with width 300, the box
    // runs from -50 to 250 there, or 50 to 350 on screen, while the holder covers only 100 to 300.
    // Hence x = 90 lies in the box's reach but has to stay white.
    fx->setLocalScale(glm::vec3(300, 60, 10));
    // The UI layer keeps the camera from drawing the box as part of the scene, so it shows only
    // through its holder.
    fx->setLayer(Layers::nameToLayer("UI"));
    holder->setNativeObject(fx);
    ui::Graph* h = root.add(std::move(holder));
    auto px = frame();
    Pixel inside = at(px, 200, 350);
    EXPECT_GT(inside.g, 150);
    EXPECT_LT(inside.r, 80) << "the hosted object drew nothing in its holder";
    Pixel beside = at(px, 90, 350);  // the box reaches here, the holder does not
    EXPECT_GT(beside.r, 240);
    EXPECT_GT(beside.b, 240) << "the hosted object drew outside its holder";
    // Not hosted any more: the camera does not draw an object of the UI layer either.
    h->setNativeObject(nullptr);
    px = frame();
    EXPECT_GT(at(px, 200, 350).r, 240);
}
