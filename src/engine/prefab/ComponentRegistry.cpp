/*
 * Keeps one entry per class name in a list searched from the front.
 */
#include "engine/prefab/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::put(Entry e) {
    for (auto& existing : entries_) {
        if (existing.name == e.name) {
            existing = std::move(e);
            return;
        }
    }
    // Growing the vector may move the entries, so pointers from find() must not be held across a
    // registration.
    entries_.push_back(std::move(e));
}

const ComponentRegistry::Entry* ComponentRegistry::find(const std::string& name) const {
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::findFor(const Component& c) const {
    // typeid sees the object's real class, so an unregistered subclass finds nothing, not its
    // base's entry.
    std::type_index t(typeid(c));
    for (auto& e : entries_)
        if (e.type == t) return &e;
    return nullptr;
}

std::unique_ptr<Component> ComponentRegistry::create(const std::string& name) const {
    const Entry* e = find(name);
    return e ? e->create() : nullptr;
}

void ComponentRegistry::clear() {
    entries_.clear();
    fieldLists_.clear();
}

}  // namespace engine
