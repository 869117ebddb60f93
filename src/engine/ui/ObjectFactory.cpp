/*
 * Turns a package item's compiled JSON description into a live node tree. createItem chooses the
 * class, and build then adds controllers, properties, children and transitions; a child that names
 * another item goes back through createItem. Gears are gathered on the way and resolved once the
 * item's own tree stands, and constructFromResource runs last. The extension map, the loader
 * creator and the stack of open items are statics shared by all calls.
 */
#include "engine/ui/ObjectFactory.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComboBox.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Group.h"
#include "engine/ui/Image.h"
#include "engine/ui/List.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Package.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Transition.h"

namespace engine::ui {
namespace {
struct Registry {
    std::map<std::string, ObjectFactory::Creator> extensions;
    ObjectFactory::LoaderCreator loader;
};
// Created on first use and never deleted, so it can be used during static initialisation and
// shutdown.
Registry& reg() {
    static auto* r = new Registry;
    return *r;
}

// Overrides wait until the whole item exists, since they may use controllers of outer components.
using Pending = std::vector<std::pair<Node*, const Json*>>;
void build(Component* c, const Json& d, Pending& gears);

// A child with a src is built by createItem with its own gear list, while an inline component
// shares the caller's list, so its gears can reach controllers further out.
std::unique_ptr<Node> buildChild(const Json& d, Pending& gears) {
    std::unique_ptr<Node> n;
    std::string src = d.value("src", "");
    if (!src.empty()) {
        if (const PackageItem* item = Package::getItemByUrl(src))
            n = ObjectFactory::createItem(*item);
        else
            Log::warn(str("ui: child \"", d.value("name", ""), "\" refers to missing item ", src));
    }
    // Also reached when src was given but gave no node. The child then becomes an empty node of
    // its kind, still named and given its props, so siblings and lookups by name keep working.
    if (!n) {
        n = ObjectFactory::newNode(d.value("kind", "component"));
        if (!n) return nullptr;
        if (auto* c = dynamic_cast<Component*>(n.get()); c && src.empty()) build(c, d, gears);
    }
    n->setName(d.value("name", ""));
    // Placement props come after the item's own, so they override them. An inline component has
    // already had these props once in build, before its children existed.
    if (d.contains("props")) ObjectFactory::applyProps(n.get(), d["props"]);
    return n;
}

// Children, controllers, groups, overrides and transitions of a compiled component description.
void build(Component* c, const Json& d, Pending& gears) {
    if (d.contains("controllers"))
        for (auto& cd : d["controllers"]) {
            // Pages go in with the constructor so that a selected index has something to refer to.
            // Index 0 or less leaves the controller's initial selection alone.
            std::vector<std::string> pages;
            for (auto& p : cd.value("pages", Json::array())) pages.push_back(p.get<std::string>());
            Controller* ctrl = c->addController(std::make_unique<Controller>(cd.value("name", ""), pages));
            int sel = cd.value("selected", 0);
            if (sel > 0) ctrl->setSelectedIndex(sel);
        }
    if (d.contains("props")) ObjectFactory::applyProps(c, d["props"]);
    std::vector<std::pair<Node*, const Json*>> made;
    if (d.contains("children"))
        for (auto& cd : d["children"])
            if (auto child = buildChild(cd, gears)) made.emplace_back(c->addChild(std::move(child)), &cd);
    // A second pass, because a child may name a group that comes later in the list. Children that
    // could not be built are absent from made, so their group and gears are skipped too.
    for (auto& [n, cd] : made) {
        if (cd->contains("group"))
            n->setGroup(dynamic_cast<Group*>(c->getDirectChild((*cd)["group"].get<std::string>())));
        if (cd->contains("gears")) gears.emplace_back(n, cd);
    }
    if (d.contains("transitions"))
        for (auto& td : d["transitions"]) {
            auto t = std::make_unique<Transition>(td.value("name", ""));
            t->autoPlay = td.value("autoPlay", false);
            t->autoPlayTimes = td.value("times", 1);
            for (auto& id : td.value("items", Json::array())) {
                Transition::Item item;
                item.target = id.value("target", "");
                item.prop = id.value("prop", "");
                item.time = id.value("time", 0.f);
                item.duration = id.value("duration", 0.f);
                if (id.contains("from")) item.from = id["from"];
                item.to = id.value("to", Json());
                item.ease = id.value("ease", "");
                t->addItem(std::move(item));
            }
            Transition* added = c->addTransition(std::move(t));
            // Playback starts while the tree is still being built, before gears are resolved and
            // before constructFromResource runs.
            if (added->autoPlay) added->play(nullptr, added->autoPlayTimes);
        }
}
void resolveGears(const Pending& gears) {
    for (auto& [n, cd] : gears)
        for (auto& g : (*cd)["gears"]) {
            // The search starts at the parent, so a component's gear does not pick up a controller
            // of that component itself.
            Controller* ctrl =
                n->parent() ? n->parent()->findControllerUpward(g.value("controller", "")) : nullptr;
            std::vector<std::pair<int, Json>> pages;
            // Each page is a pair of page index and properties: [1, {"alpha": 0.5}] becomes page 1
            // with alpha 0.5.
            for (auto& p : g.value("pages", Json::array())) pages.emplace_back(p[0].get<int>(), p[1]);
            n->addGear(ctrl, std::move(pages));
        }
}
}  // namespace

void ObjectFactory::setExtension(const std::string& url, Creator creator) {
    reg().extensions[url] = std::move(creator);
}
bool ObjectFactory::hasExtension(const std::string& url) { return reg().extensions.count(url) > 0; }
void ObjectFactory::clearExtensions() { reg().extensions.clear(); }
void ObjectFactory::setLoaderCreator(LoaderCreator creator) { reg().loader = std::move(creator); }

// A creator that returns null falls back to the plain Loader, so the result is never null.
std::unique_ptr<Loader> ObjectFactory::newLoader() {
    if (reg().loader)
        if (auto l = reg().loader()) return l;
    return std::make_unique<Loader>();
}

std::unique_ptr<Node> ObjectFactory::newNode(std::string_view k) {
    if (k == "component") return std::make_unique<Component>();
    if (k == "button") return std::make_unique<Button>();
    if (k == "text") return std::make_unique<Text>();
    if (k == "richtext") return std::make_unique<RichText>();
    if (k == "input") return std::make_unique<TextInput>();
    if (k == "image") return std::make_unique<Image>();
    if (k == "graph") return std::make_unique<Graph>();
    if (k == "loader") return newLoader();
    if (k == "list") return std::make_unique<List>();
    if (k == "group") return std::make_unique<Group>();
    if (k == "progress") return std::make_unique<ProgressBar>();
    if (k == "slider") return std::make_unique<Slider>();
    if (k == "combobox") return std::make_unique<ComboBox>();
    Log::warn(str("ui: unknown node kind ", k));
    return nullptr;
}

// Auto-size is switched off before the loop, so it is already off when the size is set: {"width":
// 120} triggers this, {"height": 20} alone does not. Json keeps key order, so properties are
// applied as the description lists them. An unknown key is logged and the rest still apply.
void ObjectFactory::applyProps(Node* n, const Json& props) {
    if (!props.is_object()) return;
    // A text given a size keeps it unless the layout says how it sizes.
    if (auto* t = dynamic_cast<Text*>(n);
        t && !props.contains("autoSize") && (props.contains("size") || props.contains("width")))
        t->setAutoSize(TextAutoSize::None);
    for (auto it = props.begin(); it != props.end(); ++it)
        if (!n->setProperty(it.key(), it.value()))
            Log::warn(str("ui: node \"", n->name(), "\" has no property ", it.key()));
}

namespace {
// The items being built, outermost first: an item met again is a cycle, never built.
constexpr size_t kMaxItemNesting = 64;
std::vector<std::string>& building() {
    static std::vector<std::string> b;
    return b;
}
// Keeps one URL on the stack for the length of a scope, so early returns and exceptions also take
// it off.
struct Building {
    Building(const std::string& url) { building().push_back(url); }
    ~Building() { building().pop_back(); }
};
}  // namespace

std::unique_ptr<Node> ObjectFactory::createItem(const PackageItem& item) {
    std::string url = item.url();
    auto& open = building();
    // Checked before the item is pushed, so a refused item leaves the stack unchanged. If A places
    // B and B places A, the stack holds A and B when A comes up again, and the log shows "A -> B
    // -> A". With 64 items open, the next one is refused even without a cycle.
    if (std::find(open.begin(), open.end(), url) != open.end() || open.size() >= kMaxItemNesting) {
        std::string chain;
        for (const auto& u : open) chain += u + " -> ";
        Log::error(str("ui: item ", url, open.size() >= kMaxItemNesting ? " nests too deep: " : " places itself: ",
                       chain, url, "; not built"));
        return nullptr;
    }
    Building guard(url);
    std::unique_ptr<Node> n;
    if (item.kind == "image") {
        auto img = std::make_unique<Image>();
        img->setSrc(url);
        n = std::move(img);
    } else {
        std::unique_ptr<Component> c;
        auto ext = reg().extensions.find(url);
        if (ext != reg().extensions.end()) {
            // A creator that throws or returns null does not lose the item: it is built below as
            // the plain class of its kind.
            try {
                c = ext->second();
            } catch (const std::exception& e) {
                Log::error(str("ui: extension for ", url, " failed: ", e.what()));
            }
        }
        if (!c) {
            auto plain = newNode(item.kind);
            c.reset(dynamic_cast<Component*>(plain.release()));
        }
        if (!c) return nullptr;
        try {
            // The list points into item.desc, so the item must stay loaded until resolveGears
            // returns.
            Pending gears;
            build(c.get(), item.desc, gears);
            resolveGears(gears);
        } catch (const std::exception& e) {
            // A description that decoded but does not have the compiled shape.
            Log::error(str("ui: item ", url, " is damaged: ", e.what()));
            return nullptr;
        }
        // Set before constructFromResource so that an override can read its own name and URL.
        c->setName(item.name);
        c->setResourceUrl(url);
        Component* raw = c.get();
        // Unlike a damaged description, a failure here is only logged: the tree is complete, so
        // the object is still returned.
        try {
            raw->constructFromResource();
        } catch (const std::exception& e) {
            Log::error(str("ui: constructing ", url, " failed: ", e.what()));
        }
        n = std::move(c);
    }
    n->setResourceUrl(url);
    // Gives images their name. A child placed by buildChild is then renamed to the name in its
    // placement, even when that is empty.
    if (n->name().empty()) n->setName(item.name);
    return n;
}

}  // namespace engine::ui
