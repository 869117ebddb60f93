/*
 * Checks that layout sources compile into package bytes that decode to the same data, and that bad
 * input is refused with a message locating the fault. Most tests feed small JSON sources to
 * compileSource and search the first reported error for an expected fragment. Others decode
 * damaged or oddly typed bytes, or probe the limits on items that contain themselves and on
 * nesting depth. Only the first test reads files from disk, so the rest run without any assets.
 */
#include <gtest/gtest.h>

#include "engine/ui/LayoutCompiler.h"

using engine::ui::LayoutCompiler;

namespace {
// Puts the given children into item "PanelA", which has a "state" controller with pages "on" and
// "off" for the gear cases. The argument is the inside of the array: comma-separated objects
// without the brackets.
std::string wrap(const std::string& children) {
    return R"({"items": {"PanelA": {"size": [100, 100], "controllers": {"state": ["on", "off"]},
              "children": [)" +
           children + "]}, \"Row\": {\"size\": [10, 10]}}}";
}
}  // namespace

TEST(LayoutCompiler, ShippedTestPackageCompilesAndRoundTrips) {
    auto r = LayoutCompiler::compileFolder(GR_SOURCE_DIR "/assets/Game/fgui/test");
    // The message guards errors[0] because a failed result with an empty error list would
    // otherwise be indexed out of range.
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    engine::ui::Json back;
    std::string err;
    ASSERT_TRUE(LayoutCompiler::decode(r.bytes, back, err)) << err;
    // Compares the whole decoded tree, so a value lost or changed by the encoding fails here even
    // if nothing else looks at it.
    EXPECT_EQ(back, r.package);
    EXPECT_EQ(back["package"], "test");
}

TEST(LayoutCompiler, ErrorsNameFileItemAndChild) {
    struct Case {
        const char* what;
        std::string source;
        std::string expect;  // part of the first error
    };
    // Each source carries one fault, since only the first error is compared. Locations read from
    // the outside in: file, item, then the child's path, so a CC_a inside box is reported as
    // "box/CC_a". That case also shows that exported names must be unique across the nested
    // children of an item, not just among siblings.
    const Case cases[] = {
        {"malformed", "{\"items\": {\"PanelA\": {", "pkg.json: malformed JSON"},
        {"unknown kind", wrap(R"({"name": "CC_a", "kind": "widget"})"),
         "pkg.json: item \"PanelA\": child \"CC_a\": unknown kind \"widget\""},
        {"duplicate export", wrap(R"({"name": "CC_a", "kind": "text"}, {"name": "box", "kind": "component",
              "children": [{"name": "CC_a", "kind": "graph"}]})"),
         "item \"PanelA\": child \"box/CC_a\": duplicate exported name \"CC_a\""},
        {"unknown property", wrap(R"({"name": "CC_t", "kind": "text", "colour": "#FFFFFF"})"),
         "child \"CC_t\": unknown property \"colour\""},
        {"bad colour", wrap(R"({"name": "CC_t", "kind": "text", "color": "white"})"),
         "child \"CC_t\": \"color\""},
        {"bad pair", wrap(R"({"name": "CC_t", "kind": "graph", "xy": [1]})"),
         "child \"CC_t\": \"xy\" must be"},
        {"missing item", wrap(R"({"name": "CC_w", "src": "Nope"})"), "child \"CC_w\": no item \"Nope\""},
        {"no kind", wrap(R"({"name": "CC_n"})"), "child \"CC_n\": has no \"kind\""},
        {"gear controller", wrap(R"({"name": "g", "kind": "graph", "gears": {"mode": {"0": {"alpha": 0}}}})"),
         "child \"g\": gear names unknown controller \"mode\""},
        {"gear page", wrap(R"({"name": "g", "kind": "graph", "gears": {"state": {"middle": {"alpha": 0}}}})"),
         "unknown page \"middle\""},
        {"duplicate key", R"({"items": {"A": {"size": [1, 1]}, "A": {"size": [2, 2]}}})",
         "pkg.json: duplicate key \"A\""},
        {"text with children", wrap(R"({"name": "t", "kind": "text", "children": []})"),
         "child \"t\": kind \"text\" cannot hold \"children\""},
        {"list of images", R"({"items": {"img": {"kind": "image", "color": "#FFFFFF"},
              "A": {"children": [{"name": "l", "kind": "list", "item": "img"}]}}})",
         "child \"l\": list \"item\" must name a component item"},
        {"bad transition", R"({"items": {"A": {"children": [{"name": "a", "kind": "graph"}],
              "transitions": {"in": [{"target": "b", "prop": "alpha", "to": 1}]}}}})",
         "item \"A\": transition \"in\": no child \"b\""},
        {"required missing", R"({"items": {"A": {"requires": {"CC_ok": "button"}, "children": []}}})",
         "item \"A\": child \"CC_ok\": required child is missing"},
        {"required mistyped", R"({"items": {"A": {"requires": {"CC_ok": "button"},
              "children": [{"name": "CC_ok", "kind": "graph"}]}}})",
         "child \"CC_ok\": required as \"button\" but is \"graph\""},
    };
    for (const Case& c : cases) {
        auto r = LayoutCompiler::compileSource(c.source, "pkg.json", "pkg");
        EXPECT_FALSE(r.ok) << c.what;
        // A failed compile must yield no bytes, so a caller cannot load a half-built package by
        // accident.
        EXPECT_TRUE(r.bytes.empty()) << c.what;
        // This has to be an ASSERT because the next line reads errors[0]. It also ends the test,
        // so later cases do not run after it fails.
        ASSERT_FALSE(r.errors.empty()) << c.what;
        EXPECT_NE(r.errors[0].find(c.expect), std::string::npos) << c.what << ": " << r.errors[0];
    }
}

TEST(LayoutCompiler, RequiredChildrenMayBeNestedOrInstances) {
    // CC_t is met by a child nested in "box". CC_w states no kind of its own and takes "button"
    // from item W, and "any" accepts whatever kind CC_x has.
    auto r = LayoutCompiler::compileSource(R"({"items": {"W": {"kind": "button"},
        "A": {"requires": {"CC_t": "text", "CC_w": "button", "CC_x": "any"}, "children": [
          {"name": "box", "kind": "component", "children": [{"name": "CC_t", "kind": "text"}]},
          {"name": "CC_w", "src": "W"}, {"name": "CC_x", "kind": "graph"}]}}})",
                                           "f", "p");
    EXPECT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
}

TEST(LayoutCompiler, DamagedBytesAreRefused) {
    engine::ui::Json out;
    std::string err;
    EXPECT_FALSE(LayoutCompiler::decode({}, out, err));
    auto good = LayoutCompiler::compileSource(R"({"items": {"A": {"size": [1, 1]}}})", "f", "p").bytes;
    // With an empty buffer, size() - 3 below would wrap round to a huge size.
    ASSERT_FALSE(good.empty());
    good.resize(good.size() - 3);
    EXPECT_FALSE(LayoutCompiler::decode(good, out, err));
    EXPECT_NE(err.find("damaged"), std::string::npos);
    // Decoded, but a member of another type than the form needs.
    engine::ui::Json odd = {{"format", "1"}, {"package", "p"}, {"items", engine::ui::Json::array()}};
    // encode() writes the tree without checking it, so the refusal comes from decode(). Here
    // "format" is the string "1", where loadable packages carry the number 1.
    EXPECT_FALSE(LayoutCompiler::decode(LayoutCompiler::encode(odd), out, err));
    EXPECT_NE(err.find("unknown form"), std::string::npos) << err;
}

namespace {
// A component item whose children nest depth levels deep.
std::string deepItem(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "c", "kind": "component", "children": [)";
        close += "]}";
    }
    return R"({"items": {"A": {"children": [)" + open + close + "]}}}";
}
}  // namespace

TEST(LayoutCompiler, AnItemThatPlacesItselfIsRejected) {
    struct Case {
        const char* what;
        std::string source;
        std::string expect;
    };
    // The reported chain lists items only: the inline "box" between B and C does not appear in it.
    // A loader's url and a list with "numItems" count as placements because both create the named
    // item while the layout is being built.
    const Case cases[] = {
        {"directly", R"({"items": {"A": {"children": [{"name": "me", "src": "A"}]}}})",
         "item \"A\": places itself: A -> A"},
        {"through others", R"({"items": {"A": {"children": [{"name": "b", "src": "B"}]},
              "B": {"children": [{"name": "box", "kind": "component", "children": [{"name": "c", "src": "C"}]}]},
              "C": {"children": [{"name": "a", "src": "A"}]}}})",
         "places itself: A -> B -> C -> A"},
        {"through a loader", R"({"items": {"A": {"children": [{"name": "l", "kind": "loader", "url": "A"}]}}})",
         "places itself: A -> A"},
        {"through a filled list", R"({"items": {"A": {"children": [
              {"name": "l", "kind": "list", "item": "A", "numItems": 2}]}}})",
         "places itself: A -> A"},
        {"too deep", deepItem(200), "nested deeper than"},
    };
    for (const Case& c : cases) {
        auto r = LayoutCompiler::compileSource(c.source, "pkg.json", "pkg");
        EXPECT_FALSE(r.ok) << c.what;
        ASSERT_FALSE(r.errors.empty()) << c.what;
        EXPECT_NE(r.errors[0].find(c.expect), std::string::npos) << c.what << ": " << r.errors[0];
    }
    // A list that only names its own item, with no items made at once, is fine.
    auto ok = LayoutCompiler::compileSource(
        R"({"items": {"A": {"children": [{"name": "l", "kind": "list", "item": "A"}]}}})", "pkg.json", "pkg");
    // Without "numItems" the list creates no rows during the build, so naming its own item does
    // not recurse.
    EXPECT_TRUE(ok.ok) << (ok.errors.empty() ? "" : ok.errors[0]);
    // Together with the 200 level case this places the limit somewhere between the two, so moving
    // it within that range breaks neither check.
    EXPECT_TRUE(LayoutCompiler::compileSource(deepItem(40), "pkg.json", "pkg").ok);
}
