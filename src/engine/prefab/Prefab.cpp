/*
 * Turns JSON templates into live scene objects and deep-copies live subtrees. Both jobs run in two
 * passes: the first creates the objects and components, the second fills the component fields, so
 * a reference can point at an object that stands later in the tree. The new root is held back from
 * awaking from its creation until both passes are done. Template values that do not fit are
 * reported and skipped, and the rest of the tree is still built.
 */
#include "engine/prefab/Prefab.h"

#include <exception>
#include <functional>
#include <map>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/prefab/ComponentRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/res/TemplateAsset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Built on the first call and shared afterwards. Template keys that are not listed here are
// ignored without a report, because build() calls apply without reportUnknown.
const FieldList<RenderSettings>& renderSettingsFields() {
    using R = RenderSettings;
    static const FieldList<R> f = FieldList<R>()
                                      .field("fog", &R::fog)
                                      .enumField("fogMode", &R::fogMode,
                                                 {{"Linear", R::FogMode::Linear},
                                                  {"Exponential", R::FogMode::Exponential},
                                                  {"ExponentialSquared", R::FogMode::ExponentialSquared}})
                                      .field("fogColor", &R::fogColor)
                                      .field("fogDensity", &R::fogDensity)
                                      .field("fogStart", &R::fogStart)
                                      .field("fogEnd", &R::fogEnd)
                                      .field("ambientColor", &R::ambientColor)
                                      .field("ambientIntensity", &R::ambientIntensity)
                                      .field("skyEnabled", &R::skyEnabled)
                                      .field("skyTopColor", &R::skyTopColor)
                                      .field("skyHorizonColor", &R::skyHorizonColor);
    return f;
}

// The working state of one instantiation. build() creates the tree and queues each component in
// pending; applyFields() then works through that queue. root must be set before applyFields(),
// since reference paths are looked up from it.
struct Builder {
    std::string templateName;
    std::vector<std::string>* problems;
    SceneObject* root = nullptr;
    struct Pending {
        Component* component;
        const ComponentRegistry::Entry* entry;
        // Points into the template itself, so the template has to stay alive and unchanged until
        // applyFields() is done.
        const Json* json;
        std::string where;
    };
    // Parents come before their children, and the components of one object keep their list order.
    std::vector<Pending> pending;

    // Logs the problem and also hands it to the caller's list when there is one. With template
    // "Enemy" and where "Body/Arm" the line starts "template Enemy: Body/Arm: "; an empty where
    // stands for the root.
    void problem(const std::string& where, const std::string& what) {
        std::string line =
            "template " + templateName + ": " + (where.empty() ? "<root>" : where) + ": " + what;
        Log::warn(line);
        if (problems) problems->push_back(line);
    }

    // A missing or null key leaves out as the caller set it, so callers put the default there
    // first. No context is passed, which is enough for plain values but not for references.
    template <class V>
    void readValue(const Json& node, const char* key, V& out, const std::string& where) {
        auto it = node.find(key);
        if (it == node.end() || it->is_null()) return;
        if (!FieldCodec<V>::read(*it, out, nullptr))
            problem(where, std::string("bad ") + key + " " + it->dump());
    }

    void build(const Json& node, SceneObject* obj, const std::string& where) {
        // Starts from the name the object was created with, so a node without "name" keeps it.
        std::string name = obj->name();
        readValue(node, "name", name, where);
        obj->setName(name);
        bool active = true;
        readValue(node, "active", active, where);
        obj->setActive(active);
        std::string tag;
        readValue(node, "tag", tag, where);
        if (!tag.empty()) obj->setTag(tag);
        // A string goes through getOrAdd and an integer is taken as the index. Other types, null
        // included, leave -1 and so end up in the range check as a problem.
        if (auto it = node.find("layer"); it != node.end()) {
            int layer = -1;
            if (it->is_string())
                layer = Layers::getOrAdd(it->get<std::string>());
            else if (it->is_number_integer())
                layer = it->get<int>();
            if (layer < 0 || layer >= Layers::kCount)
                problem(where, "bad layer " + it->dump());
            else
                obj->setLayer(layer);
        }
        // A node without a transform gets the identity: origin, unit scale, and a quaternion whose
        // first argument is w.
        glm::vec3 pos(0), scale(1);
        glm::quat rot(1, 0, 0, 0);
        readValue(node, "position", pos, where);
        readValue(node, "rotation", rot, where);
        readValue(node, "scale", scale, where);
        obj->setLocalPosition(pos);
        obj->setLocalRotation(rot);
        obj->setLocalScale(scale);

        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) {
                problem(where, "components is not a list");
            } else {
                for (const Json& cj : *it) addComponent(cj, obj, where);
            }
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) {
                problem(where, "children is not a list");
                return;
            }
            // Depth first, each child completed before its next sibling. A child that is not an
            // object is skipped without losing the others. The path grows as it descends: "Body"
            // under the root, then "Body/Arm" below it.
            for (const Json& child : *it) {
                if (!child.is_object()) {
                    problem(where, "child is not an object");
                    continue;
                }
                std::string childName = child.value("name", std::string("Object"));
                SceneObject* c = obj->createChild(childName);
                build(child, c, where.empty() ? childName : where + "/" + childName);
            }
        }
    }

    // Creates the component and sets its enabled flag only; the other keys wait for applyFields(),
    // when the objects they may refer to exist.
    void addComponent(const Json& cj, SceneObject* obj, const std::string& where) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            problem(where, "component without a type");
            return;
        }
        std::string type = cj["type"].get<std::string>();
        const ComponentRegistry::Entry* entry = ComponentRegistry::instance().find(type);
        if (!entry) {
            problem(where, "unknown component " + type);
            return;
        }
        Component* c = obj->addComponent(entry->create());
        bool enabled = true;
        readValue(cj, "enabled", enabled, where);
        c->setEnabled(enabled);
        // Stores the address of cj, so the argument must be the element inside the template and
        // not a temporary copy.
        pending.push_back({c, entry, &cj, where});
    }

    // Must run after build() has returned for the root: a path to a later sibling could not be
    // found any sooner.
    void applyFields() {
        FieldContext ctx;
        ctx.resolvePath = [this](const std::string& path) { return root->findPath(path); };
        for (auto& p : pending) {
            std::vector<std::string> errors;
            // The keys are filtered into a new object: "type" and "enabled" were used in
            // addComponent, and unknown ones are reported here so that apply gets declared fields
            // only.
            Json fields = Json::object();
            for (auto it = p.json->begin(); it != p.json->end(); ++it) {
                if (it.key() == "type" || it.key() == "enabled") continue;
                if (!p.entry->hasField(it.key())) {
                    errors.push_back("unknown field " + it.key());
                    continue;
                }
                fields[it.key()] = it.value();
            }
            // Caught per component, so one that throws does not keep the rest of the queue from
            // being filled.
            try {
                p.entry->apply(*p.component, fields, &errors, &ctx);
            } catch (const std::exception& e) {
                errors.push_back(e.what());
            }
            // Prefixes the component name: an unknown key "siz" on an entry named BoxCollider
            // reads "BoxCollider.unknown field siz".
            for (auto& e : errors) problem(p.where, p.entry->name + "." + e);
        }
    }
};

}  // namespace

namespace {
// The common path of the instantiate forms. The two refusals return null before anything is
// created. Once the root exists, an exception while filling it becomes a problem and the root is
// still returned with what was built so far.
SceneObject* build(const Json& tmpl, SceneObject* parent, std::vector<std::string>* problems,
                   const std::function<void(SceneObject*)>& place) {
    if (!tmpl.is_object()) {
        Log::error("Prefab::instantiate: the template is not a JSON object");
        if (problems) problems->push_back("the template is not a JSON object");
        return nullptr;
    }
    // Building walks the children recursively: deeper input is refused before it starts.
    if (BoundedJson::depth(tmpl) > BoundedJson::kMaxDepth) {
        auto name = tmpl.find("name");
        std::string line = "template " + (name != tmpl.end() && name->is_string() ? name->get<std::string>() : "?") + ": " +
                           BoundedJson::tooDeep(BoundedJson::kMaxDepth) + ", not built";
        Log::error("Prefab::instantiate: " + line);
        if (problems) problems->push_back(line);
        return nullptr;
    }
    // The engine's own classes are always there, even when nobody registered them yet.
    if (!ComponentRegistry::instance().has("BoxCollider")) registerEngineComponents();
    Builder b;
    b.problems = problems;
    b.templateName = tmpl.value("name", std::string("?"));
    SceneObject* root = Scene::instance().createObject(b.templateName, parent);
    b.root = root;
    // Has to come before the first component is added; releaseAwake() below is its counterpart.
    root->holdAwake();
    try {
        b.build(tmpl, root, "");
        b.applyFields();
        // Writes to the one shared RenderSettings, not to the new objects, so the change reaches
        // beyond this copy. Settings the template leaves out keep their current values.
        if (auto it = tmpl.find("renderSettings"); it != tmpl.end()) {
            std::vector<std::string> errors;
            renderSettingsFields().apply(RenderSettings::instance(), *it, &errors);
            for (auto& e : errors) b.problem("", "renderSettings." + e);
        }
    } catch (const std::exception& e) {
        b.problem("", std::string("failed: ") + e.what());
    }
    // After the template's own transform, which it overrides, and before the release, so that
    // components awake at their final place.
    if (place) place(root);
    root->releaseAwake();
    return root;
}
}  // namespace

SceneObject* Prefab::instantiate(const Json& tmpl, SceneObject* parent, std::vector<std::string>* problems) {
    return build(tmpl, parent, problems, nullptr);
}

// No problem list here: whatever goes wrong shows up in the log only.
SceneObject* Prefab::instantiateAsset(const TemplateAsset& asset, SceneObject* parent) {
    return build(asset.json(), parent, nullptr, nullptr);
}

SceneObject* Prefab::instantiate(const Json& tmpl, const glm::vec3& position, const glm::quat& rotation,
                                 SceneObject* parent) {
    // Replaces the root's position and rotation but keeps the template's scale. Capturing by
    // reference is fine because build() calls this before it returns.
    return build(tmpl, parent, nullptr, [&](SceneObject* o) {
        o->setPosition(position);
        o->setRotation(rotation);
    });
}

// Copies the tree first and notes which copy belongs to which original, then copies the fields
// with those notes at hand. The root takes over the source's local transform, so under a different
// parent its world placement can differ.
SceneObject* Prefab::clone(const SceneObject& source, SceneObject* parent) {
    std::map<const SceneObject*, SceneObject*> objects;
    std::map<const Component*, Component*> components;
    // Keeps the order of creation for the second pass; the maps are sorted by address and serve
    // lookups only.
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto& reg = ComponentRegistry::instance();

    // A std::function because the lambda calls itself by name for the children.
    std::function<void(const SceneObject&, SceneObject*)> copyNode = [&](const SceneObject& from,
                                                                         SceneObject* to) {
        objects[&from] = to;
        to->setActive(from.activeSelf());
        to->setLayer(from.layer());
        to->setTag(from.tag());
        to->setLocalPosition(from.localPosition());
        to->setLocalRotation(from.localRotation());
        to->setLocalScale(from.localScale());
        for (auto& c : from.components()) {
            if (!c->isAlive()) continue;
            const ComponentRegistry::Entry* e = reg.findFor(*c);
            if (!e) {
                Log::warn(
                    str("clone of ", source.name(), ": ", from.name(), " has an unregistered component"));
                continue;
            }
            Component* copy = to->addComponent(e->create());
            copy->setEnabled(c->enabled());
            components[c.get()] = copy;
            pairs.emplace_back(c.get(), copy);
        }
        for (int i = 0; i < from.childCount(); ++i) {
            const SceneObject* ch = from.child(i);
            if (!ch->isAlive()) continue;
            copyNode(*ch, to->createChild(ch->name()));
        }
    };

    SceneObject* root = Scene::instance().createObject(source.name(), parent);
    root->holdAwake();
    copyNode(source, root);
    FieldContext ctx;
    // Pointers not in the map lead outside the subtree and come back unchanged. A turret's
    // reference to its own barrel moves to the new barrel, while one to a player elsewhere still
    // means that player.
    ctx.remapObject = [&](SceneObject* o) -> SceneObject* {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    };
    ctx.remapComponent = [&](Component* c) -> Component* {
        auto it = components.find(c);
        return it == components.end() ? c : it->second;
    };
    // Starts only when the maps are complete, so a reference from the first child to the last one
    // is remapped too.
    for (auto& [from, to] : pairs) {
        try {
            // findFor already succeeded for each source in pairs, as components without an entry
            // were left out above.
            reg.findFor(*from)->copy(*from, *to, &ctx);
        } catch (const std::exception& e) {
            Log::error(str("clone of ", source.name(), " failed to copy a component: ", e.what()));
        }
    }
    root->releaseAwake();
    return root;
}

}  // namespace engine
