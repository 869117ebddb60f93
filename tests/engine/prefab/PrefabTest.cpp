/*
 * Builds object trees from JSON templates and checks the live objects that come out, then does the
 * same for plain records filled through a FieldList. The fixture empties and refills the
 * process-wide component registry before each test, because a template can only name registered
 * types and fields. Three tests share one template, whose components record what they saw in awake
 * and the order in which their start ran. The remaining tests feed in malformed, very deep or
 * ill-fitting input and expect a null result or a reported problem rather than a crash.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BoundedJson.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefab/ComponentRegistry.h"
#include "engine/prefab/Prefab.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/res/TextAsset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneFixture.h"

using namespace engine;
using Json = nlohmann::ordered_json;

namespace {
// Object names in the order their start() ran. It outlives a test, so SetUp clears it.
std::vector<std::string> g_starts;

// Has one registered field for each kind of value a template can fill: number, string, list,
// reference to an object, reference to a component, list of references and asset. The last two
// members are not registered; they only record what awake() found.
struct Gate : Component {
    int value = 0;
    std::string label;
    std::vector<float> steps;
    WeakRef<SceneObject> panel;
    WeakRef<TextMesh> text;
    std::vector<WeakRef<SceneObject>> points;
    AssetRef<TextAsset> sound;
    // Starts at -1 so that an awake() that never ran differs from one that saw the default value
    // of 0.
    int seenValueAtAwake = -1;
    bool panelSetAtAwake = false;
    void awake() override {
        seenValueAtAwake = value;
        panelSetAtAwake = static_cast<bool>(panel);
    }
    void start() override { g_starts.push_back(object()->name()); }
};

// Has no fields; it only puts its object's name into the start order.
struct Marker : Component {
    void start() override { g_starts.push_back(object()->name()); }
};

class Templates : public SceneFixture {
  protected:
    // Clearing first drops whatever an earlier test registered. The engine's own components go
    // back in because the shared template also uses colliders and renderers. The strings given to
    // field() are the JSON keys a template must use.
    void SetUp() override {
        SceneFixture::SetUp();
        g_starts.clear();
        ComponentRegistry::instance().clear();
        registerEngineComponents();
        ComponentRegistry::instance()
            .add<Gate>("Gate")
            .field("value", &Gate::value)
            .field("label", &Gate::label)
            .field("steps", &Gate::steps)
            .field("panel", &Gate::panel)
            .field("text", &Gate::text)
            .field("points", &Gate::points)
            .field("sound", &Gate::sound);
        ComponentRegistry::instance().add<Marker>("Marker");
    }
    // The resolver one test installs captures a local variable by reference, which is gone by now,
    // so it must be removed here. The render settings are global too, and the shared template
    // changes them.
    void TearDown() override {
        AssetResolver::install(nullptr);
        RenderSettings::instance().reset();
        SceneFixture::TearDown();
    }
};

// Some values have the wrong JSON type on purpose: "5" goes into an int and 12 into a string.
// References are paths from the template's root, so "panel/label" is a grandchild and the empty
// path is the root itself.
const char* kGate = R"({
  "name": "gate", "layer": "Prop", "tag": "Door", "position": [1, 2, 3], "rotation": [0, 90, 0],
  "components": [
    {"type": "Gate", "value": "5", "label": 12, "steps": [1, 2.5], "panel": {"ref": "panel"},
     "text": {"ref": "panel/label"}, "points": [{"ref": ""}, {"ref": "panel"}],
     "sound": "Assets/Game/sound/hit.wav"},
    {"type": "BoxCollider", "size": [2, 2, 0.2], "center": [0, 1, 0], "isTrigger": true}
  ],
  "children": [
    {"name": "panel", "scale": [2, 1, 1],
     "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#2E86FF80"}, {"type": "Marker"}],
     "children": [{"name": "label", "components": [{"type": "TextMesh", "text": "+5", "fontSize": 48},
                                                   {"type": "Marker"}]}]},
    {"name": "post", "active": false, "components": [{"type": "Marker"}]},
    {"name": "side", "components": [{"type": "Marker"}]}
  ],
  "renderSettings": {"fog": true, "fogColor": "#FFFFFF", "fogMode": "Exponential"}
})";
}  // namespace

// Two copies of one template are built so that a reference leaking from one into the other would
// show.
TEST_F(Templates, InstancesGetTheirFieldsAndReferencesPointIntoEachCopy) {
    auto shared = std::make_shared<TextAsset>("bytes");
    AssetResolver::install([&](const std::string& key) -> AssetPtr {
        return key == "Assets/Game/sound/hit.wav" ? shared : nullptr;
    });
    Json tmpl = Json::parse(kGate);
    std::vector<std::string> problems;
    SceneObject* a = Prefab::instantiate(tmpl, nullptr, &problems);
    SceneObject* b = Prefab::instantiate(tmpl);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_TRUE(a && b);

    auto* ga = a->getComponent<Gate>();
    auto* gb = b->getComponent<Gate>();
    ASSERT_TRUE(ga && gb);
    EXPECT_EQ(ga->value, 5);
    EXPECT_EQ(ga->label, "12");
    EXPECT_EQ(ga->steps, (std::vector<float>{1, 2.5f}));
    // Fields and references were in place before awake.
    EXPECT_EQ(ga->seenValueAtAwake, 5);
    EXPECT_TRUE(ga->panelSetAtAwake);
    EXPECT_EQ(ga->panel.get(), a->findChild("panel"));
    EXPECT_EQ(gb->panel.get(), b->findChild("panel"));
    EXPECT_EQ(ga->text.get(), a->findPath("panel/label")->getComponent<TextMesh>());
    ASSERT_EQ(gb->points.size(), 2u);
    // The empty path resolves to this copy's own root, not to the first copy's.
    EXPECT_EQ(gb->points[0].get(), b);
    EXPECT_EQ(gb->points[1].get(), b->findChild("panel"));
    EXPECT_EQ(ga->sound.key, "Assets/Game/sound/hit.wav");
    EXPECT_EQ(ga->sound.asset, shared);

    EXPECT_EQ(a->layer(), Layers::nameToLayer("Prop"));
    EXPECT_EQ(a->tag(), "Door");
    EXPECT_NEAR(a->eulerAngles().y, 90, 1e-3);
    auto* box = a->getComponent<BoxCollider>();
    EXPECT_EQ(box->size(), glm::vec3(2, 2, 0.2f));
    auto* mesh = a->findChild("panel")->getComponent<MeshRenderer>();
    // The last two digits of #2E86FF80 are the alpha: 0x80 is 128, so about 0.502 after dividing
    // by 255.
    EXPECT_NEAR(mesh->material().color.a, 128 / 255.0f, 1e-4);
    EXPECT_FALSE(a->findChild("post")->activeSelf());
    EXPECT_TRUE(RenderSettings::instance().fog);
    EXPECT_EQ(RenderSettings::instance().fogMode, RenderSettings::FogMode::Exponential);

    // Destroying one copy leaves the other's references intact.
    WeakRef<Gate> wa(ga);
    // Destroys at once instead of at a later step, so the weak reference can be checked on the
    // next line.
    a->destroyImmediate();
    EXPECT_FALSE(wa);
    EXPECT_TRUE(gb->panel);
    EXPECT_TRUE(gb->text);
}

// The order is depth first: "label" comes before "side" because it sits under "panel". "post" is
// inactive, so its Marker adds nothing.
TEST_F(Templates, StartsRunParentsFirstInTemplateOrderAndSkipInactive) {
    Prefab::instantiate(Json::parse(kGate));
    step();
    EXPECT_EQ(g_starts, (std::vector<std::string>{"gate", "panel", "label", "side"}));
}

TEST_F(Templates, CloneCopiesFieldsAndRemapsInternalReferencesOnly) {
    SceneObject* outside = scene().createObject("outside");
    SceneObject* src = Prefab::instantiate(Json::parse(kGate));
    auto* g = src->getComponent<Gate>();
    // The template already gave two points, so this one lands at index 2.
    g->points.push_back(WeakRef<SceneObject>(outside));
    // Changed after the build, as is the panel's position below, so the clone passes only if it
    // copies the live state and not the template's values.
    g->value = 9;
    src->findChild("panel")->setLocalPosition({0, 4, 0});
    SceneObject* copy = Prefab::clone(*src);
    auto* gc = copy->getComponent<Gate>();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->value, 9);
    EXPECT_EQ(gc->panel.get(), copy->findChild("panel"));
    EXPECT_EQ(gc->text.get(), copy->findPath("panel/label")->getComponent<TextMesh>());
    EXPECT_EQ(gc->points[0].get(), copy);
    EXPECT_EQ(gc->points[2].get(), outside);  // outside the copy: kept
    EXPECT_EQ(copy->findChild("panel")->localPosition(), glm::vec3(0, 4, 0));
    EXPECT_EQ(copy->findPath("panel/label")->getComponent<TextMesh>()->text, "+5");
    EXPECT_FALSE(copy->findChild("post")->activeSelf());
    EXPECT_EQ(copy->getComponent<BoxCollider>()->center(), glm::vec3(0, 1, 0));
}

// Only a template that is not an object is refused with null. In the other cases the object is
// still built, and the bad part is reported.
TEST_F(Templates, BadTemplatesAreReportedAndNeverCrash) {
    struct Case {
        const char* json;
        const char* problem;  // part of the expected report, "" when the build is refused
    } cases[] = {
        {R"([1, 2])", ""},
        {R"({"name": "x", "components": [{"type": "Nope"}]})", "unknown component Nope"},
        {R"({"name": "x", "components": [{"type": "Gate", "value": "abc"}]})", "Gate.field value"},
        {R"({"name": "x", "components": [{"type": "Gate", "panel": {"ref": "missing"}}]})",
         "Gate.field panel"},
        {R"({"name": "x", "components": [{"type": "Gate", "colour": 1}]})", "unknown field colour"},
        {R"({"name": "x", "position": "up"})", "bad position"},
        {R"({"name": "x", "children": 5})", "children is not a list"},
        {R"({"name": "x", "components": [{"value": 1}]})", "component without a type"},
    };
    for (auto& k : cases) {
        std::vector<std::string> problems;
        SceneObject* o = Prefab::instantiate(Json::parse(k.json), nullptr, &problems);
        if (std::string(k.problem).empty()) {
            EXPECT_EQ(o, nullptr) << k.json;
            continue;
        }
        ASSERT_NE(o, nullptr) << k.json;
        ASSERT_FALSE(problems.empty()) << k.json;
        // Looks for a part of the first problem only, so the full wording may change without
        // breaking the test.
        EXPECT_NE(problems.front().find(k.problem), std::string::npos) << problems.front();
    }
}

// A 16,000-deep template is refused with a clear error instead of overflowing the stack, both as a
// parsed value and when its asset text is read.
TEST_F(Templates, DeepTemplatesAreRefused) {
    // Each level adds an object and the list inside it, so the nesting grows by two per level, on
    // top of two for the outer object and its list.
    auto nested = [](int depth) {
        std::string open, close;
        for (int i = 0; i < depth; ++i) {
            open += R"({"name": "n", "children": [)";
            close += "]}";
        }
        return R"({"name": "deep", "children": [)" + open + close + "]}";
    };
    std::string deep = nested(16000);
    std::vector<std::string> problems;
    // The value is already parsed here, so the refusal has to come from instantiate() itself. The
    // message names the template by its "name".
    EXPECT_EQ(Prefab::instantiate(Json::parse(deep), nullptr, &problems), nullptr);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("template deep: nested deeper than"), std::string::npos) << problems[0];
    std::string why;
    EXPECT_FALSE(BoundedJson::parse(deep, &why).has_value());
    EXPECT_EQ(why, BoundedJson::tooDeep(BoundedJson::kMaxDepth));
    EXPECT_FALSE(BoundedJson::parse("{\"a\": [1, 2", &why).has_value());
    EXPECT_FALSE(why.empty());
    // Within the bound both read and build.
    auto ok = BoundedJson::parse(nested(40), &why);
    ASSERT_TRUE(ok.has_value()) << why;
    // 40 levels of two, plus the outer object and its list: 40 * 2 + 2 = 82.
    EXPECT_EQ(BoundedJson::depth(*ok), 82);
    EXPECT_NE(Prefab::instantiate(*ok, nullptr, nullptr), nullptr);
}

namespace {
// A plain record and not a Component: FieldList needs neither a scene nor the registry.
struct Row {
    std::string id;
    int hp = 0;
    float speed = 0;
    bool boss = false;
    std::vector<int> drops;
    static int sharedLimit;
};
int Row::sharedLimit = 0;
}  // namespace

TEST(FieldListTest, FillsRecordsLenientlyByNameAndReadsThemBack) {
    // The address of a static member is an ordinary pointer, not a pointer to member, so "limit"
    // covers a separate form of field(). Its value is shared by all rows.
    FieldList<Row> fields;
    fields.field("id", &Row::id)
        .field("hp", &Row::hp)
        .field("speed", &Row::speed)
        .field("boss", &Row::boss)
        .field("drops", &Row::drops)
        .field("limit", &Row::sharedLimit);
    Row r;
    std::vector<std::string> errors;
    int n = fields.apply(r, Json::parse(R"({"id": 10002, "hp": "250", "speed": 1.5, "boss": "1",
                                            "drops": [1, "2"], "limit": 7, "extra": 1})"),
                         &errors);
    // Counts the fields that were set. "extra" matches none, so it is neither counted nor
    // reported, unlike an unknown field in a template.
    EXPECT_EQ(n, 6);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(r.id, "10002");
    EXPECT_EQ(r.hp, 250);
    EXPECT_FLOAT_EQ(r.speed, 1.5f);
    EXPECT_TRUE(r.boss);
    EXPECT_EQ(r.drops, (std::vector<int>{1, 2}));
    EXPECT_EQ(Row::sharedLimit, 7);

    // A value that does not fit is refused and the field keeps its value.
    std::string err;
    EXPECT_FALSE(fields.set(r, "hp", "lots", &err));
    EXPECT_EQ(r.hp, 250);
    // 1e12 is far above the largest 32-bit int, 2147483647; it is refused rather than cut down to
    // fit.
    EXPECT_FALSE(fields.set(r, "hp", 1e12, &err));
    EXPECT_FALSE(fields.set(r, "nope", 1, &err));
    EXPECT_NE(err.find("unknown field"), std::string::npos);
    // Reads back as a number although it was given as the string "250", and the refused values
    // have left no trace.
    EXPECT_EQ(fields.get(r, "hp"), Json(250));
    EXPECT_EQ(fields.toJson(r)["drops"], Json::parse("[1, 2]"));
}
