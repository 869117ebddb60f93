/*
 * Turns a JSON layout source into a checked, normalised package and its binary form, and reads
 * that form back. The source is parsed strictly, the kinds of all items are collected, each item
 * is compiled recursively, and the finished items are searched for cycles. Checks add messages to
 * one shared error list and mostly carry on, so a single run can report many mistakes; bytes are
 * produced only when that list is empty. Within a node the order matters: controllers come before
 * children, whose gears look them up, and transitions come last because they target child names.
 */
#include "engine/ui/LayoutCompiler.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/BoundedJson.h"
#include "engine/ui/Color.h"

namespace engine::ui {
namespace {

const char kMagic[] = "UIPK1\n";

// Properties each kind accepts (as written in the source, flat on the node).
const std::set<std::string> kCommon = {
    "xy",    "x",        "y",     "size",    "width",     "height", "pivot",      "anchor",
    "scale", "rotation", "alpha", "visible", "touchable", "grayed", "clickSound", "clickDeltaTime"};
const std::set<std::string> kComponent = {"fill", "radius", "lineSize", "lineColor", "clip", "opaque"};
const std::set<std::string> kText = {"text",     "fontSize",   "color", "bold",   "align",      "valign",
                                     "autoSize", "singleLine", "font",  "stroke", "strokeColor"};

// Builds the union of the sets that apply, so a combobox gets the common, component, title and
// item-list properties, while a group gets only the common ones. Both plain properties and gear
// overrides are checked against this set, so a new property must be added here before a layout may
// use it.
std::set<std::string> propsOf(const std::string& kind) {
    std::set<std::string> s = kCommon;
    auto add = [&](const std::set<std::string>& more) { s.insert(more.begin(), more.end()); };
    if (kind == "component" || kind == "button" || kind == "list" || kind == "progress" || kind == "slider" ||
        kind == "combobox" || kind == "loader")
        add(kComponent);
    if (kind == "button" || kind == "combobox")
        add({"title", "titleColor", "fontSize", "bold", "icon", "mode", "selected", "controller", "page"});
    if (kind == "combobox") add({"items", "values", "selectedIndex", "visibleItemCount"});
    if (kind == "text" || kind == "richtext" || kind == "input") add(kText);
    if (kind == "input") add({"prompt", "maxLength", "editable"});
    if (kind == "image") add({"src", "color", "flipX", "flipY"});
    if (kind == "graph") add({"shape", "fill", "radius", "lineSize", "lineColor"});
    if (kind == "loader") add({"url", "fillMode", "autoSize", "color"});
    if (kind == "list") add({"item", "layout", "lineGap", "columnGap", "columns", "scroll", "numItems"});
    if (kind == "progress" || kind == "slider") add({"value", "min", "max", "barColor", "titleType"});
    if (kind == "slider") add({"gripColor"});
    return s;
}

const std::set<std::string> kKinds = {"component", "button", "text",    "richtext", "input",
                                      "image",     "graph",  "loader",  "list",     "group",
                                      "progress",  "slider", "combobox"};
// Kinds that may hold children, controllers and transitions. A loader takes the component
// properties but is not among them.
const std::set<std::string> kContainerKinds = {"component", "button", "list",
                                               "progress",  "slider", "combobox"};
// Kinds an entry of "items" may have; the remaining kinds can only appear as nodes inside an item.
const std::set<std::string> kItemKinds = {"component", "button", "progress", "slider", "combobox", "image"};
// Keys that have their own handling in the node compiler. compileProps passes over them, so they
// neither land in "props" nor count as unknown.
const std::set<std::string> kStructural = {"requires",    "name",        "kind",  "src",  "children",
                                           "controllers", "transitions", "gears", "group"};
// The empty name is listed because a transition item without "ease" is given "".
const std::set<std::string> kEases = {"",         "linear", "quadIn",  "quadOut",   "quadInOut", "cubicOut",
                                      "quartOut", "sineIn", "sineOut", "sineInOut", "backIn",    "backOut"};
const std::set<std::string> kTweenProps = {"x",     "y",        "xy",      "size", "width", "height", "scale",
                                           "alpha", "rotation", "visible", "fill", "color", "text"};

// State shared by one compile run. The errors pointer is borrowed from the result being built and
// must be set before the first check. itemKinds is filled for the whole package before any node is
// compiled; item, exported and kindOf belong to the current item and are renewed for each one.
struct Ctx {
    std::string file, pkg;
    std::vector<std::string>* errors = nullptr;
    std::set<std::string> itemNames;
    std::map<std::string, std::string> itemKinds;
    std::string item;
    std::set<std::string> exported;             // "CC_"/"cc_" names seen in the current item
    std::map<std::string, std::string> kindOf;  // first node of each name in the current item

    void error(const std::string& child, const std::string& msg) {
        // Gives messages such as: Main.json: item "Shop": child "panel/ok": unknown kind "btn".
        // The child part is left out when the path is empty, as it is for the item itself.
        std::string m = file + ": item \"" + item + "\"";
        if (!child.empty()) m += ": child \"" + child + "\"";
        errors->push_back(m + ": " + msg);
    }
};

bool isPair(const Json& v) { return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(); }

// Checks the value types that would otherwise fail quietly at run time.
void checkValue(Ctx& c, const std::string& child, const std::string& key, const Json& v) {
    // The rules go by property name alone, whatever the node's kind, so a name must mean the same
    // type wherever it is used. Names in none of these sets, such as "text", pass unchecked. A bad
    // value is only reported; the caller still keeps it.
    static const std::set<std::string> pairs = {"xy", "size", "pivot"};
    static const std::set<std::string> colours = {"fill",     "lineColor", "color",      "titleColor",
                                                  "barColor", "gripColor", "strokeColor"};
    static const std::set<std::string> numbers = {
        "x",      "y",        "width",   "height",    "rotation",       "alpha",        "fontSize",
        "radius", "lineSize", "lineGap", "columnGap", "columns",        "value",        "min",
        "max",    "numItems", "stroke",  "maxLength", "clickDeltaTime", "selectedIndex"};
    if (pairs.count(key) && !isPair(v)) c.error(child, "\"" + key + "\" must be [a, b]");
    if (key == "scale" && !isPair(v) && !v.is_number())
        c.error(child, "\"scale\" must be a number or [sx, sy]");
    if (numbers.count(key) && !v.is_number()) c.error(child, "\"" + key + "\" must be a number");
    // The string test must come first, since reading a non-string value as a string throws.
    if (colours.count(key) && (!v.is_string() || !Color::parse(v.get<std::string>())))
        c.error(child, "\"" + key + "\" must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
}

std::string fullUrl(const Ctx& c, const std::string& ref) {
    return ref.rfind("ui://", 0) == 0 ? ref : "ui://" + c.pkg + "/" + ref;
}

// The kind of the package item a reference names, or empty when it is in another package.
std::string refKind(Ctx& c, const std::string& child, const std::string& ref) {
    std::string url = fullUrl(c, ref);
    std::string prefix = "ui://" + c.pkg + "/";
    // The empty result has two sources: another package, whose items are not known here and so
    // raise no error, and a missing local item, which is reported below. Callers treat empty as
    // "kind unknown" and skip their own kind checks, which avoids a second message for the same
    // mistake.
    if (url.rfind(prefix, 0) != 0) return "";
    std::string name = url.substr(prefix.size());
    auto it = c.itemKinds.find(name);
    if (it == c.itemKinds.end()) {
        c.error(child, "no item \"" + name + "\" in package \"" + c.pkg + "\"");
        return "";
    }
    return it->second;
}

// Names visible at one level of the node tree. Each compiled node makes its own on the stack and
// links it to its parent's, so the pointers hold only while the enclosing compileNode calls run.
// Controllers are looked up outward through the links, while names are copied outward once a
// container is finished.
struct Scope {
    const Scope* up = nullptr;
    std::map<std::string, std::vector<std::string>> controllers;
    std::set<std::string> names;  // every descendant name (for transition targets)
};

Json compileNode(Ctx& c, const Json& src, const std::string& path, Scope* scope, bool isItem);

Json compileControllers(Ctx& c, const Json& src, const std::string& path, Scope& scope) {
    Json out = Json::array();
    if (!src.contains("controllers")) return out;
    const Json& cs = src["controllers"];
    if (!cs.is_object()) {
        c.error(path, "\"controllers\" must be an object of name: [pages]");
        return out;
    }
    for (auto it = cs.begin(); it != cs.end(); ++it) {
        // Two forms are accepted: "tab": ["a", "b"], which starts on page 0, and "tab": {"pages":
        // ["a", "b"], "selected": 1}.
        Json pages = it.value().is_object() ? it.value().value("pages", Json()) : it.value();
        int selected = it.value().is_object() ? it.value().value("selected", 0) : 0;
        if (!pages.is_array() || pages.empty() ||
            !std::all_of(pages.begin(), pages.end(), [](auto& p) { return p.is_string(); })) {
            c.error(path, "controller \"" + it.key() + "\" needs a list of page names");
            continue;
        }
        if (selected < 0 || selected >= static_cast<int>(pages.size())) {
            c.error(path, "controller \"" + it.key() + "\" selects a page it does not have");
            // The error already fails the compile; falling back to page 0 lets the remaining
            // checks go on with a valid index.
            selected = 0;
        }
        std::vector<std::string> names;
        for (auto& p : pages) names.push_back(p.get<std::string>());
        // Registered in the scope as well as written out, because gears of the nodes inside turn
        // page names into indices with this list. A controller rejected above is not registered,
        // so gears that use it are reported too.
        scope.controllers[it.key()] = names;
        out.push_back({{"name", it.key()}, {"pages", pages}, {"selected", selected}});
    }
    return out;
}

// Searches from the nearest container outward, so an inner controller hides an outer one of the
// same name. Returns null when no level has it; the pointer refers into the scope's own map.
const std::vector<std::string>* findController(const Scope* s, const std::string& name) {
    for (; s; s = s->up) {
        auto it = s->controllers.find(name);
        if (it != s->controllers.end()) return &it->second;
    }
    return nullptr;
}

// Rewrites gears from page names to page indices. With pages ["a", "b"], "tab": {"b": {"alpha":
// 0.5}} becomes {"controller": "tab", "pages": [[1, {"alpha": 0.5}]]}. The caller must have
// checked that "gears" is present, and passes the property set of the node's own kind.
Json compileGears(Ctx& c, const Json& src, const std::string& path, const Scope* scope,
                  const std::set<std::string>& allowed) {
    Json out = Json::array();
    const Json& gs = src["gears"];
    if (!gs.is_object()) {
        c.error(path, "\"gears\" must be an object of controller: {page: {properties}}");
        return out;
    }
    for (auto it = gs.begin(); it != gs.end(); ++it) {
        const auto* pages = findController(scope, it.key());
        if (!pages) {
            c.error(path, "gear names unknown controller \"" + it.key() + "\"");
            continue;
        }
        if (!it.value().is_object()) {
            c.error(path, "gear \"" + it.key() + "\" must map pages to properties");
            continue;
        }
        Json entries = Json::array();
        for (auto p = it.value().begin(); p != it.value().end(); ++p) {
            int index = -1;
            for (size_t i = 0; i < pages->size(); ++i)
                if ((*pages)[i] == p.key()) index = static_cast<int>(i);
            // A key that matches no page name may be a plain index: with pages ["a", "b"], "1"
            // selects "b". Names come first, so with pages ["1", "0"] the key "1" means index 0. A
            // key with a sign or a letter is not read as a number.
            if (index < 0 && !p.key().empty() &&
                std::all_of(p.key().begin(), p.key().end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
                index = std::stoi(p.key());
            if (index < 0 || index >= static_cast<int>(pages->size())) {
                c.error(path, "gear \"" + it.key() + "\" names unknown page \"" + p.key() + "\"");
                continue;
            }
            if (!p.value().is_object()) {
                c.error(path, "gear page \"" + p.key() + "\" must hold properties");
                continue;
            }
            for (auto q = p.value().begin(); q != p.value().end(); ++q) {
                if (!allowed.count(q.key())) c.error(path, "gear sets unknown property \"" + q.key() + "\"");
                checkValue(c, path, q.key(), q.value());
            }
            entries.push_back(Json::array({index, p.value()}));
        }
        out.push_back({{"controller", it.key()}, {"pages", entries}});
    }
    return out;
}

// Checks each animation step and fills in its defaults. It must run after the container's children
// are compiled, since targets are looked up among the names they left in the scope. The caller has
// checked that "transitions" is present.
Json compileTransitions(Ctx& c, const Json& src, const std::string& path, const Scope& scope) {
    Json out = Json::array();
    const Json& ts = src["transitions"];
    if (!ts.is_object()) {
        c.error(path, "\"transitions\" must be an object of name: [items]");
        return out;
    }
    for (auto it = ts.begin(); it != ts.end(); ++it) {
        const Json& t = it.value();
        // A transition is either a bare list of steps or an object with "items" and optional
        // settings.
        Json items = t.is_array() ? t : t.value("items", Json());
        if (!items.is_array()) {
            c.error(path, "transition \"" + it.key() + "\" needs a list of items");
            continue;
        }
        Json outItems = Json::array();
        for (auto& i : items) {
            std::string where = "transition \"" + it.key() + "\": ";
            if (!i.is_object() || !i.contains("prop") || !i.contains("to")) {
                c.error(path, where + "each item needs \"prop\" and \"to\"");
                continue;
            }
            std::string target = i.value("target", "");
            std::string prop = i["prop"].is_string() ? i["prop"].get<std::string>() : "";
            std::string ease = i.value("ease", "");
            // A step without a target skips the name lookup. A named target may sit at any depth
            // below this container, because nested containers hand their names up.
            if (!target.empty() && !scope.names.count(target))
                c.error(path, where + "no child \"" + target + "\" to animate");
            if (!kTweenProps.count(prop)) c.error(path, where + "cannot animate \"" + prop + "\"");
            if (!kEases.count(ease)) c.error(path, where + "unknown ease \"" + ease + "\"");
            Json o = {{"target", target},
                      {"prop", prop},
                      {"time", i.value("time", 0.0)},
                      {"duration", i.value("duration", 0.0)},
                      {"to", i["to"]},
                      {"ease", ease}};
            // Written only when given, so a step without a start value stays distinguishable from
            // one that sets it.
            if (i.contains("from")) o["from"] = i["from"];
            outItems.push_back(o);
        }
        // Only the object form can carry these; a bare list gets false and 1.
        bool autoPlay = t.is_object() && t.value("autoPlay", false);
        int times = t.is_object() ? t.value("times", 1) : 1;
        out.push_back({{"name", it.key()}, {"autoPlay", autoPlay}, {"times", times}, {"items", outItems}});
    }
    return out;
}

// The node's kind: its own, or, for an instance of another item, the item's (its "src" URL put in out);
// "" after an error.
std::string nodeKind(Ctx& c, const Json& src, const std::string& path, bool isItem, Json& out) {
    std::string kind = src.contains("kind") && src["kind"].is_string() ? src["kind"].get<std::string>() : "";
    std::string ref;
    if (src.contains("src")) {
        if (!src["src"].is_string())
            c.error(path, "\"src\" must be an item name or \"ui://\" URL");
        else
            ref = src["src"].get<std::string>();
    }
    if (!isItem && !ref.empty() && kind != "image") {
        // An instance of another item: its kind comes from the item.
        std::string k = refKind(c, path, ref);
        if (!k.empty() && !kind.empty() && k != kind)
            c.error(path, "kind \"" + kind + "\" differs from item kind \"" + k + "\"");
        if (!k.empty()) kind = k;
        // Reached when the node gives no kind and the item's is unknown, as for an item in another
        // package.
        if (kind.empty()) kind = "component";
        if (kind == "image") {
            c.error(path, "use kind \"image\" with \"src\" to show an image item");
        }
        // compileNode later takes a non-empty "src" in the output as the mark of an instance,
        // which may not bring its own children.
        out["src"] = fullUrl(c, ref);
    } else if (kind.empty()) {
        c.error(path, "has no \"kind\"");
        return "";
    }
    if (!kKinds.count(kind)) {
        c.error(path, "unknown kind \"" + kind + "\"");
        return "";
    }
    return kind;
}

// The node's properties of its kind, references to items made full URLs (an image's "src" too).
Json compileProps(Ctx& c, const Json& src, const std::string& path, const std::string& kind, bool isItem,
                  const std::set<std::string>& allowed, Json& out) {
    Json props = Json::object();
    for (auto it = src.begin(); it != src.end(); ++it) {
        // "file" is let through on an item without being copied into its properties.
        if (kStructural.count(it.key()) || (isItem && it.key() == "file")) continue;
        if (!allowed.count(it.key())) {
            c.error(path, "unknown property \"" + it.key() + "\" for kind \"" + kind + "\"");
            continue;
        }
        checkValue(c, path, it.key(), it.value());
        Json v = it.value();
        if (it.key() == "src" || it.key() == "url" || it.key() == "item" || it.key() == "icon") {
            if (!v.is_string()) {
                c.error(path, "\"" + it.key() + "\" must be text");
                continue;
            }
            std::string s = v.get<std::string>();
            // Empty text, web addresses and asset paths are kept as written; anything else must be
            // a reference to a package item.
            bool external = s.empty() || s.rfind("http", 0) == 0 || s.rfind("Assets/", 0) == 0;
            if (!external) {
                std::string k = refKind(c, path, s);
                if (it.key() == "src" && !k.empty() && k != "image")
                    c.error(path, "\"src\" of an image must name an image item");
                // For an item in another package k is empty, so the reference is accepted without
                // a kind check.
                if (it.key() == "item" && k == "image")
                    c.error(path, "list \"item\" must name a component item");
                v = fullUrl(c, s);
            }
        }
        props[it.key()] = v;
    }
    if (kind == "image" && src.contains("src")) {
        Json v = src["src"];
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            if (!isItem && s.rfind("Assets/", 0) != 0) {
                std::string k = refKind(c, path, s);
                if (!k.empty() && k != "image") c.error(path, "\"src\" of an image must name an image item");
                s = fullUrl(c, s);
            }
            props["src"] = s;
        }
        // Removes the URL that nodeKind stores when a node without a kind refers to an image item,
        // so an image never looks like an instance.
        out.erase("src");
    }
    return props;
}

// A container's children, each compiled in the container's scope; a child's group must stand beside it.
Json compileChildren(Ctx& c, const Json& src, const std::string& path, Scope& mine) {
    Json children = Json::array();
    if (!src.contains("children")) return children;
    if (!src["children"].is_array()) {
        c.error(path, "\"children\" must be a list");
        return children;
    }
    // Group names are gathered before any child is compiled, so a member may stand earlier in the
    // list than its group.
    std::set<std::string> groups;
    for (auto& ch : src["children"])
        if (ch.is_object() && ch.value("kind", "") == "group" && ch.contains("name"))
            groups.insert(ch.value("name", ""));
    int index = 0;
    for (auto& ch : src["children"]) {
        // An unnamed child is called by its position in messages: the third child of "panel"
        // appears as "panel/#2".
        std::string chName = ch.is_object() && ch.contains("name") && ch["name"].is_string()
                                 ? ch["name"].get<std::string>()
                                 : "#" + std::to_string(index);
        std::string chPath = path.empty() ? chName : path + "/" + chName;
        Json compiled = compileNode(c, ch, chPath, &mine, false);
        if (compiled.contains("group") && !groups.count(compiled["group"].get<std::string>()))
            c.error(chPath, "no group \"" + compiled["group"].get<std::string>() + "\" beside it");
        // The generated "#2" style name of a child without a "name" is not recorded, so
        // transitions cannot target it.
        if (ch.is_object() && ch.contains("name")) mine.names.insert(chName);
        children.push_back(std::move(compiled));
        ++index;
    }
    return children;
}

// Compiles one node and, through compileChildren, everything below it. An item root comes with a
// null scope and an empty path. After an error in the node's form or kind it returns what it has,
// since properties cannot be judged without a kind; later errors are only recorded.
Json compileNode(Ctx& c, const Json& src, const std::string& path, Scope* scope, bool isItem) {
    Json out = Json::object();
    if (!src.is_object()) {
        c.error(path, "must be an object");
        return out;
    }
    std::string name = src.contains("name") && src["name"].is_string() ? src["name"].get<std::string>() : "";
    std::string kind = nodeKind(c, src, path, isItem, out);
    if (kind.empty()) return out;
    if (!isItem) out["name"] = name;
    out["kind"] = kind;
    // emplace keeps the first entry, so when a name occurs twice in an item checkRequires sees the
    // kind of the node met first.
    if (!isItem && !name.empty()) c.kindOf.emplace(name, kind);
    if (!isItem && src.contains("requires")) c.error(path, "\"requires\" belongs on the item");
    if (!isItem && (name.rfind("CC_", 0) == 0 || name.rfind("cc_", 0) == 0)) {
        // The set is emptied per item, not per container, so two such names collide even when they
        // sit in different branches of the same item.
        if (!c.exported.insert(name).second) c.error(path, "duplicate exported name \"" + name + "\"");
    }

    std::set<std::string> allowed = propsOf(kind);
    out["props"] = compileProps(c, src, path, kind, isItem, allowed, out);
    if (src.contains("group")) {
        if (!src["group"].is_string())
            c.error(path, "\"group\" must be a group name");
        else
            out["group"] = src["group"];
    }

    Scope mine;
    mine.up = scope;
    // An instance gets its contents from the item it refers to. It therefore takes the other
    // branch, where children, controllers or transitions of its own are errors, as they are for
    // kinds that hold nothing.
    if (kContainerKinds.count(kind) && out.value("src", "").empty()) {
        out["controllers"] = compileControllers(c, src, path, mine);
        out["children"] = compileChildren(c, src, path, mine);
        if (src.contains("transitions")) out["transitions"] = compileTransitions(c, src, path, mine);
        // Hands all names below this node to the enclosing container, so an outer transition can
        // target a nested child. An item root has no one to hand them to.
        if (scope)
            for (auto& n : mine.names) scope->names.insert(n);
    } else {
        for (const char* k : {"children", "controllers", "transitions"})
            if (src.contains(k))
                c.error(path, std::string("kind \"") + kind + "\" cannot hold \"" + k + "\"");
    }
    // The lookup starts at the parent's scope, not at this node's, so a container's gears cannot
    // follow a controller it declares itself. An item root has no parent scope, so any gear on it
    // is reported as naming an unknown controller.
    if (src.contains("gears")) {
        // Gears refer to controllers of the components around the node.
        out["gears"] = compileGears(c, src, path, scope, allowed);
    }
    return out;
}

// The children the screen's code binds: "requires": {"CC_buttonOk": "button", "CC_any": "any"}.
void checkRequires(Ctx& c, const Json& def) {
    if (!def.contains("requires")) return;
    const Json& req = def["requires"];
    if (!req.is_object()) {
        c.error("", "\"requires\" must map child names to kinds");
        return;
    }
    for (auto it = req.begin(); it != req.end(); ++it) {
        // A requirement that is not text becomes "", which is no known kind, and is reported as
        // such.
        std::string want = it.value().is_string() ? it.value().get<std::string>() : "";
        if (want != "any" && !kKinds.count(want)) {
            c.error(it.key(), "required with unknown kind \"" + want + "\"");
            continue;
        }
        auto found = c.kindOf.find(it.key());
        if (found == c.kindOf.end())
            c.error(it.key(), "required child is missing");
        else if (want != "any" && found->second != want)
            c.error(it.key(), "required as \"" + want + "\" but is \"" + found->second + "\"");
    }
}

// The items of this package a compiled node builds while it is built: placed instances, loader
// contents and the items a list makes at once.
void placedItems(const Json& node, const std::string& prefix, std::set<std::string>& out) {
    auto local = [&](const std::string& url) {
        if (url.rfind(prefix, 0) == 0) out.insert(url.substr(prefix.size()));
    };
    if (node.contains("src") && node["src"].is_string() && node.value("kind", "") != "image")
        local(node["src"].get<std::string>());
    if (node.contains("props") && node["props"].is_object()) {
        const Json& p = node["props"];
        if (node.value("kind", "") == "loader" && p.contains("url") && p["url"].is_string())
            local(p["url"].get<std::string>());
        auto num = p.find("numItems");
        // A list builds rows at once only when numItems is above zero. Without that, a list may
        // name the item that contains it, as a tree row does, and not count as a cycle.
        if (node.value("kind", "") == "list" && p.contains("item") && p["item"].is_string() && num != p.end() &&
            num->is_number() && num->get<double>() > 0)
            local(p["item"].get<std::string>());
    }
    if (node.contains("children") && node["children"].is_array())
        for (const auto& ch : node["children"]) placedItems(ch, prefix, out);
}

// An item that places itself, directly or through others, would be built for ever.
void checkCycles(Ctx& c, const Json& items) {
    std::map<std::string, std::set<std::string>> edges;
    std::string prefix = "ui://" + c.pkg + "/";
    // Indexing edges creates an entry even for an item that places nothing, so every item that is
    // not an image becomes a node of the search.
    for (const auto& item : items)
        if (item.value("kind", "") != "image") placedItems(item, prefix, edges[item.value("name", "")]);
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::set<std::string> reported;
    std::function<void(const std::string&)> visit = [&](const std::string& name) {
        state[name] = 1;
        path.push_back(name);
        for (const auto& next : edges[name]) {
            // State 1 means the item is still on the current path, so this edge closes a loop. An
            // item in state 2 was reached by another route and is finished; sharing an item
            // between two parents is no cycle.
            if (state[next] == 1) {
                std::string chain;
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                    chain += *it + " -> ";
                if (reported.insert(next).second) {
                    // The context still names the item compiled last, so it is pointed at the
                    // repeated one before reporting. The reported set allows one message for each
                    // such item.
                    c.item = next;
                    c.error("", "places itself: " + chain + next);
                }
            } else if (state[next] == 0 && edges.count(next)) {
                visit(next);
            }
        }
        path.pop_back();
        state[name] = 2;
    };
    for (const auto& [name, _] : edges)
        if (state[name] == 0) visit(name);
}

// Rejects repeated keys (nlohmann keeps only one of them silently) and nesting too deep to build.
bool parseStrict(const std::string& text, Json& out, std::string& err) {
    // One key set for each object that is open, the innermost last. {"a": {"x": 1}, "b": {"x": 2}}
    // passes because each "x" goes into a set of its own, while {"x": 1, "x": 2} is a duplicate.
    std::vector<std::set<std::string>> keys;
    std::string dup;
    try {
        out = Json::parse(text, [&](int depth, Json::parse_event_t ev, Json& parsed) {
            // Checked as a container opens, with the outermost at depth 0, so parsing stops before
            // it descends further.
            if ((ev == Json::parse_event_t::object_start || ev == Json::parse_event_t::array_start) &&
                depth >= BoundedJson::kMaxDepth)
                throw std::runtime_error(BoundedJson::tooDeep(BoundedJson::kMaxDepth));
            if (ev == Json::parse_event_t::object_start)
                keys.emplace_back();
            else if (ev == Json::parse_event_t::object_end && !keys.empty())
                keys.pop_back();
            else if (ev == Json::parse_event_t::key && !keys.empty() && dup.empty()) {
                std::string k = parsed.get<std::string>();
                // Only the first duplicate is remembered; parsing continues, so malformed text
                // further on is reported in its place.
                if (!keys.back().insert(k).second) dup = k;
            }
            return true;
        });
    } catch (const std::runtime_error& e) {
        // The depth error thrown in the callback lands here and keeps its own wording. The
        // library's parse errors do not derive from runtime_error, so they reach the next handler
        // and get the "malformed JSON" prefix.
        err = e.what();
        return false;
    } catch (const std::exception& e) {
        err = std::string("malformed JSON: ") + e.what();
        return false;
    }
    if (!dup.empty()) {
        err = "duplicate key \"" + dup + "\"";
        return false;
    }
    return true;
}

}  // namespace

LayoutCompiler::Result LayoutCompiler::compileSource(const std::string& text, const std::string& file,
                                                     const std::string& pkg) {
    Result r;
    Json src;
    std::string err;
    if (!parseStrict(text, src, err)) {
        r.errors.push_back(file + ": " + err);
        return r;
    }
    if (!src.is_object() || !src.contains("items") || !src["items"].is_object()) {
        r.errors.push_back(file + ": needs an object \"items\" of item name: item");
        return r;
    }
    // Naming the package in the source is optional, but a name that is given must match, because
    // local references are built from pkg.
    if (src.contains("package") && src["package"] != pkg) {
        r.errors.push_back(file + ": package \"" + src["package"].dump() + "\" must equal its folder \"" +
                           pkg + "\"");
        return r;
    }
    Ctx c;
    c.file = file;
    c.pkg = pkg;
    c.errors = &r.errors;
    // A first pass over all items, so that one item can refer to another that comes later in the
    // source. An entry that is not an object gets an empty kind and is rejected in the second
    // pass.
    for (auto it = src["items"].begin(); it != src["items"].end(); ++it) {
        c.itemNames.insert(it.key());
        c.itemKinds[it.key()] = it.value().is_object() ? it.value().value("kind", "component") : "";
    }
    Json items = Json::array();
    for (auto it = src["items"].begin(); it != src["items"].end(); ++it) {
        c.item = it.key();
        c.exported.clear();
        c.kindOf.clear();
        const Json& def = it.value();
        std::string kind = def.is_object() ? def.value("kind", "component") : "";
        if (!kItemKinds.count(kind)) {
            c.error("", "unknown item kind \"" + kind + "\"");
            continue;
        }
        Json item;
        // Image items are flat descriptions with their own short list of keys, so they bypass the
        // node compiler.
        if (kind == "image") {
            item = {{"kind", "image"}};
            for (auto k = def.begin(); k != def.end(); ++k) {
                if (k.key() == "kind") continue;
                if (k.key() != "file" && k.key() != "size" && k.key() != "color" && k.key() != "radius") {
                    c.error("", "unknown property \"" + k.key() + "\" for an image item");
                    continue;
                }
                checkValue(c, "", k.key(), k.value());
                item[k.key()] = k.value();
            }
            if (!item.contains("file") && !item.contains("color"))
                c.error("", "an image item needs \"file\" or \"color\"");
        } else {
            // The default kind is written into a copy because nodeKind reports a node without one.
            Json copy = def;
            copy["kind"] = kind;
            item = compileNode(c, copy, "", nullptr, true);
            checkRequires(c, def);
        }
        // Set here because compileNode writes a name only for child nodes; checkCycles uses it to
        // identify the item.
        item["name"] = it.key();
        items.push_back(std::move(item));
    }
    checkCycles(c, items);
    // The package is filled in even after errors, so check ok before using it; bytes stays empty
    // in that case.
    r.package = {{"format", 1}, {"package", pkg}, {"items", items}};
    r.ok = r.errors.empty();
    if (r.ok) r.bytes = encode(r.package);
    return r;
}

LayoutCompiler::Result LayoutCompiler::compileFolder(const std::filesystem::path& folder) {
    std::string pkg = folder.filename().string();
    // A path with a trailing separator has an empty last part: "ui/Main/" takes "Main" from its
    // parent path and reads "ui/Main/Main.json", just as "ui/Main" does.
    if (pkg.empty()) pkg = folder.parent_path().filename().string();
    std::filesystem::path file = folder / (pkg + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Result r;
        r.errors.push_back(file.string() + ": cannot read the layout source");
        return r;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return compileSource(ss.str(), file.string(), pkg);
}

std::vector<uint8_t> LayoutCompiler::encode(const Json& normalised) {
    // The minus one leaves out the string's closing zero byte, so exactly six marker bytes precede
    // the CBOR body. decode() counts them the same way, and the two must change together.
    std::vector<uint8_t> out(kMagic, kMagic + sizeof(kMagic) - 1);
    auto body = Json::to_cbor(normalised);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

bool LayoutCompiler::decode(const std::vector<uint8_t>& bytes, Json& out, std::string& error) {
    size_t n = sizeof(kMagic) - 1;
    // The length is tested first, since comparing a shorter buffer would read past its end.
    if (bytes.size() < n || !std::equal(kMagic, kMagic + n, bytes.begin())) {
        error = "not a UI package description";
        return false;
    }
    std::string why;
    auto parsed = BoundedJson::fromCbor(bytes.data() + n, bytes.data() + bytes.size(), &why);
    if (!parsed) {
        error = "damaged UI package description: " + why;
        return false;
    }
    // From here on out is overwritten even if the form check below fails, so its contents count
    // only when the result is true.
    out = std::move(*parsed);
    auto format = out.is_object() ? out.find("format") : out.end();
    // The object test comes first because the key lookups after it need an object. Only the outer
    // frame is checked: format 1, a list of items and a package name; the items themselves are not
    // examined.
    if (!out.is_object() || format == out.end() || *format != 1 || !out.contains("items") ||
        !out["items"].is_array() || !out.contains("package") || !out["package"].is_string()) {
        error = "UI package description of an unknown form";
        return false;
    }
    return true;
}

}  // namespace engine::ui
