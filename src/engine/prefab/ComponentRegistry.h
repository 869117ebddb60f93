#pragma once
// Component classes by name: a factory and the class's FieldList, so templates can create components and
// fill their fields, and clones can copy them. Register at start-up through plain functions
// (registerEngineComponents(), the game's own), never from static initialisers:
//   ComponentRegistry::instance().add<GameGate>("GameGate").field("value", &GameGate::value)
//       .field("label", &GameGate::label);   // WeakRef<TextMesh> label: {"ref": "label"}
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/prefab/FieldList.h"
#include "engine/prefab/RefCodecs.h"
#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
  public:
    using Json = nlohmann::ordered_json;
    struct Entry {
        std::string name;
        std::type_index type{typeid(void)};
        std::function<std::unique_ptr<Component>()> create;
        std::function<int(Component&, const Json&, std::vector<std::string>*, const FieldContext*)> apply;
        std::function<void(const Component&, Component&, const FieldContext*)> copy;
        std::function<Json(const Component&)> toJson;
        std::function<bool(const std::string&)> hasField;
    };

    static ComponentRegistry& instance();

    // Registers (or replaces) a class; fill the returned list with its fields.
    template <class C>
    FieldList<C>& add(std::string name) {
        static_assert(std::is_base_of_v<Component, C> && std::is_default_constructible_v<C>);
        auto fields = std::make_shared<FieldList<C>>();
        Entry e;
        e.name = name;
        e.type = std::type_index(typeid(C));
        e.create = [] { return std::make_unique<C>(); };
        e.apply = [fields](Component& c, const Json& j, std::vector<std::string>* errors,
                           const FieldContext* ctx) {
            return fields->apply(static_cast<C&>(c), j, errors, ctx);
        };
        e.copy = [fields](const Component& from, Component& to, const FieldContext* ctx) {
            fields->copy(static_cast<const C&>(from), static_cast<C&>(to), ctx);
        };
        e.toJson = [fields, name](const Component& c) {
            Json j = fields->toJson(static_cast<const C&>(c));
            j["type"] = name;
            return j;
        };
        e.hasField = [fields](const std::string& f) { return fields->has(f); };
        fieldLists_[std::type_index(typeid(C))] = fields;
        put(std::move(e));
        return *fields;
    }

    // The field list of a registered class (null when not registered), for include() in derived classes.
    template <class C>
    const FieldList<C>* fieldsOf() const {
        auto it = fieldLists_.find(std::type_index(typeid(C)));
        return it == fieldLists_.end() ? nullptr : static_cast<const FieldList<C>*>(it->second.get());
    }

    const Entry* find(const std::string& name) const;
    // The entry of a component's exact class.
    const Entry* findFor(const Component& c) const;
    bool has(const std::string& name) const { return find(name) != nullptr; }
    std::unique_ptr<Component> create(const std::string& name) const;
    // Drops every class (tests).
    void clear();

  private:
    void put(Entry e);
    std::vector<Entry> entries_;
    std::map<std::type_index, std::shared_ptr<void>> fieldLists_;
};

// The engine's own components: BoxCollider, SphereCollider, RigidBody, Animator, ParticleSystem, BlobShadow,
// MeshRenderer, TextMesh, DigitSprites, SpriteRenderer, Light, Camera.
void registerEngineComponents();

}  // namespace engine
