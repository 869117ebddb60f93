#pragma once
// One global store of reusable objects: a stack per key (a text, or a type for the typed forms).
// The pool never resets objects: the user resets before put or after get, and disposes in onClear.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

class Pool {
  public:
    static Pool& Inst();

    template <typename T>
    std::shared_ptr<T> getByKey(const std::string& key, bool autoCreate = true) {
        auto it = _pools.find(key);
        if (it != _pools.end() && !it->second.empty()) {
            if (it->second.back().type != std::type_index(typeid(T))) {
                // Left in place for its own kind of caller.
                engine::Log::error(engine::str("Pool.getByKey: object of another type under key ", key));
            } else {
                Item item = std::move(it->second.back());
                it->second.pop_back();
                return std::static_pointer_cast<T>(item.obj);
            }
        }
        if constexpr (std::is_default_constructible_v<T>) {
            if (autoCreate) return std::make_shared<T>();
        }
        return nullptr;
    }

    template <typename T>
    void putByKey(const std::string& key, std::shared_ptr<T> obj) {
        if (!obj) return;
        auto& stack = _pools[key];
        // The same object twice would later be handed to two owners at once.
        for (auto& item : stack) {
            if (item.obj.get() == static_cast<const void*>(obj.get())) return;
        }
        stack.push_back(Item{std::static_pointer_cast<void>(obj), std::type_index(typeid(T))});
    }

    template <typename T>
    void clearByKey(const std::string& key, const std::function<void(std::shared_ptr<T>)>& onClear) {
        auto it = _pools.find(key);
        if (it == _pools.end()) return;
        size_t n = it->second.size();
        for (size_t i = 0; i < n && !it->second.empty(); ++i) {
            auto obj = getByKey<T>(key, false);
            if (obj && onClear) onClear(obj);
        }
    }

    template <typename T>
    std::shared_ptr<T> get(bool autoCreate = true) {
        return getByKey<T>(typeKey<T>(), autoCreate);
    }
    template <typename T>
    void put(std::shared_ptr<T> obj) {
        putByKey<T>(typeKey<T>(), std::move(obj));
    }
    template <typename T>
    void clear(const std::function<void(std::shared_ptr<T>)>& onClear) {
        clearByKey<T>(typeKey<T>(), onClear);
    }

    // Objects held under key now.
    size_t count(const std::string& key) const {
        auto it = _pools.find(key);
        return it == _pools.end() ? 0 : it->second.size();
    }

    void debugInfo() {}
    // Drops every stack (tests).
    void reset() { _pools.clear(); }

  private:
    struct Item {
        std::shared_ptr<void> obj;
        std::type_index type;
    };
    template <typename T>
    static std::string typeKey() {
        return std::string("#type:") + typeid(T).name();
    }
    std::unordered_map<std::string, std::vector<Item>> _pools;
};
