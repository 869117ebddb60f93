#pragma once
// Scene objects kept in the global pool by key: stored hidden and detached, handed out again while they
// still exist. The scene keeps owning them; the pool holds weak handles.
#include <string>

namespace engine {
class SceneObject;
}

class ScenePool {
  public:
    // Hides obj, detaches it to the top level and stores it under key (callers put an object once).
    static void put(const std::string& key, engine::SceneObject* obj);
    // A stored object that still exists (inactive, top level), or null.
    static engine::SceneObject* take(const std::string& key);
    static size_t count(const std::string& key);
    // Destroys every object stored under key.
    static void clear(const std::string& key);
};
